#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "static.pb.h"

#include "engine/base/Signal.h"
#include "logic/core/Revision.h"
#include "logic/core/TextId.h"
#include "logic/model/shop/ResourceShopItem.h"
#include "logic/rules/RuleRecords.h"

class Bill;
class City;
class StatCompositor;

namespace engine {
class Sprite;
}
namespace proto {
class GetBankData_out;
}

/// The game's static data: type lists, texts, global constants and the bank, merged from downloaded bundles.
class StaticData {
public:
    /// Records by id. The order matters: several rules take "the first" record that fits.
    template <class Record>
    using Table = std::map<int64_t, Record>;

    /// A game object's type and its type id.
    using ObjectKey = std::pair<cm::ObjectType, int64_t>;

    /// The client's store.
    static StaticData& current();

    /// The record under `id`, or null.
    template <class Map>
    static const typename Map::mapped_type* find(const Map& table, const typename Map::key_type& id) {
        const auto found = table.find(id);
        return found == table.end() ? nullptr : &found->second;
    }

    /// Merges a bundle. A section that the bundle lacks is left alone; one that it has replaces the stored section, or
    /// without `replace` overwrites only its own ids.
    void add(const go::VersionData& data, bool replace = true);
    /// Merges the main bundle and resets the shop to the built-in resource packs.
    void set(const go::VersionData& data);
    /// Merges as `add` does, but moves the records into the store instead of copying them. `data` keeps the bank items,
    /// group links and tags, which the store reads without keeping them, and what the store does not read.
    void addTakingRecords(go::VersionData& data, bool replace = true);
    /// Merges the main bundle as `set` does, taking its records over, and gives its building, knowledge, buff and unit
    /// types as the rule models read them.
    std::shared_ptr<RuleRecords> setTakingRecords(go::VersionData& data);

    /// Emitted by the language loader once the texts are in.
    engine::Signal<> localizationUpdateSignal;

    const Table<go::CityType>& getCityTypes() const { return cityTypes_; }
    const Table<go::BuildingType>& getBuildingTypes() const { return buildingTypes_.records; }
    /// The building type of `id` as it is now, or null: what holds it reads the same record after the types change.
    std::shared_ptr<const go::BuildingType> shareBuildingType(int64_t id);
    const Table<go::KnowledgeType>& getKnowledgeTypes() const { return knowledges_.records; }
    const Table<pb::unit::UnitType>& getUnitTypes() const { return unitTypes_.records; }
    const Table<pb::unit::UnitList>& getUnitListMap() const { return unitLists_; }
    const Table<pb::buf::BufType>& getBufTypeMap() const { return bufTypes_.records; }
    const Table<pb::spell::SpellType>& getSpellTypesMap() const { return spellTypes_; }
    const Table<go::ShieldType>& getShieldTypes() const { return shieldTypes_; }
    const Table<pb::walker::WalkerType>& getWalkersTypeMap() const { return walkerTypes_; }
    const Table<go::Group>& getGroups() const { return groups_; }
    const Table<go::Restriction>& getRestrictions() const { return restrictions_; }
    const Table<go::ItemType>& getItemTypeMap() const { return itemTypes_; }
    const Table<go::ItemTypeType>& getItemTypeTypeMap() const { return itemTypeTypes_; }
    const Table<go::ItemTypeKind>& getItemTypeKindMap() const { return itemTypeKinds_; }
    const Table<go::ItemCommand>& getItemCommandMap() const { return itemCommands_; }
    const Table<go::ResourceGroup>& getResourceGroupMap() const { return resourceGroups_; }
    const Table<go::CraftReceipt>& getCraftReceiptMap() const { return craftReceipts_; }
    const Table<go::CraftReceipt>& getPriceReceiptsMap() const { return priceReceipts_; }
    const Table<go::Drop>& getDropMap() const { return drop_; }
    const Table<go::DropBox>& getDropBoxMap() const { return dropBox_; }
    const Table<go::ProbabilityTitle>& getProbabilityTitleMap() const { return probabilityTitles_; }
    const Table<go::Zone>& getZoneMap() const { return zones_; }
    const Table<go::TmxData>& getTMXTypeMap() const { return tmxData_; }
    const Table<go::TowerType>& getCampTypeMap() const { return towerType_; }
    const Table<go::CampDrawData>& getCampDrawMap() const { return campDrawData_; }
    const Table<go::CaveType>& getCaveTypeMap() const { return caveTypes_; }
    const Table<go::CaveDrop>& getCaveDropMap() const { return caveDrops_; }
    const Table<pb::morwick::MorwickType>& getMorwickTypeMap() const { return morwickTypes_; }
    const Table<pb::morwick::MorwickRoomType>& getMorwickRoomTypeMap() const { return morwickRoomTypes_; }
    const Table<pb::guild::GuildSignItem>& getGuildSignItemMap() const { return guildSigns_; }
    const Table<pb::guild::GuildColorScheme>& getGuildColorSchemeMap() const { return colorScheme_; }
    const Table<go::RankLevel>& getRankMap() const { return rankLevels_; }
    const Table<go::AchievementType>& getAchievementMap() const { return achievements_; }
    const Table<go::GloryBotType>& getGloryBotTypes() const { return gloryBotTypes_; }
    const Table<go::GloryReward>& getGloryRewardTypes() const { return gloryRewards_; }
    const Table<go::CTFEvent>& getCTFEventTypes() const { return ctfEvents_; }
    const Table<pb::tournament::TournamentDescription>& getTournamentDescriptionsMap() const {
        return tournamentDescriptions_;
    }
    const Table<go::Task>& getTaskMap() const { return tasks_; }
    const Table<pb::quest::QuestDescription>& getQuestMap() const { return questDescriptions_; }
    const Table<go::NewsArticle>& getNewsMap() const { return newsArticle_; }
    const Table<go::AuthProviderData>& getAuthPrividerDataMap() const { return authProviderData_; }
    const Table<go::DefaultAvatar>& getDefaultAvatars() const { return defaultAvatars_; }
    const Table<go::SaleInfo>& getSales() const { return salesInfo_; }
    const Table<pb::bankdata::BankData>& getBoxesMap() const { return boxes_; }
    const Table<pb::contextaction::ContextAction>& getContextActionMap() const { return contextActions_; }

    const Table<std::string>& getStringMap() const { return strings_; }
    /// Text ids by error code.
    const Table<int64_t>& getErrorDescription() const { return errorTextIds_; }
    const std::vector<int64_t>& getTipsLocId() const { return tipTextIds_; }
    const std::map<pb::statvalue::StatName, pb::statvalue::StatNameInfo>& getStatInfo() const { return statInfo_; }
    /// The members of each group.
    const Table<std::vector<ObjectKey>>& getGroupLinks() const { return groupLinks_; }
    /// The groups of each object.
    const std::map<ObjectKey, std::set<int64_t>>& getGroupLinksByObject() const { return groupLinksByObject_; }
    /// By clan level.
    const std::map<int32_t, pb::guild::GuildLevel>& getGuildLevels() const { return guildLevels_; }
    /// By target-search tab.
    const std::vector<go::Thief3TabSettings>& getThiefTabSettings() const { return thiefTabSettings_; }
    const std::vector<pb::tournament::TournamentDescription>& getTournamentDescriptionsList() const {
        return tournamentList_;
    }

    // Global constants and what derives from them (StaticDataConstants.cpp).

    /// The constant with that field number (`GlobalConstants::k...FieldNumber`): from the first active buff that sets
    /// it, else from the static record. An unset constant reads as zero or empty, never as its schema default.
    int64_t getGlobalIntByKey(int key) const;
    /// Changes whenever the global constants are replaced (`nextRevision`).
    uint64_t getConstantsRevision() const { return constantsRevision_; }
    double getGlobalDoubleByKey(int key) const;
    std::string getGlobalStringByKey(int key) const;

    int64_t getWinterPhaseOneTime() const;
    int64_t getWinterPhaseTwoTime() const;
    /// 1 or 2 while the winter event runs, 0 after it.
    int getCurrentWinterPhase() const;

    int calculateSpeedUpPrice(float remainingSeconds) const;
    /// True while more than a quarter of the march remains.
    bool canSpeedupPvpArmy(int64_t startMs, int64_t finishMs) const;
    /// The march time in milliseconds from the current city to a map cell.
    int64_t getArmyPathTime(int x, int y) const;
    /// The time in milliseconds to march across `dx` by `dy` cells.
    int64_t getMarchTime(int dx, int dy, float speed) const;

    /// The diamonds that `amount` of a resource costs at the exchange rates, before rounding. None for a resource that
    /// is not exchanged.
    std::optional<double> getExchangeDiamonds(cm::Resource resource, double amount) const;
    /// The diamonds that replace `shortage` of a resource: at least 1 when anything is missing.
    int getShortagePrice(cm::Resource resource, int64_t shortage) const;
    /// The diamonds that replace what `city` lacks for a building upgrade; 0 when either is null.
    int getDiamondsPrice(StatCompositor* building, City* city) const;
    /// The diamond price of a research, including what `city` lacks for it.
    int getDiamondsPriceTehnology(StatCompositor* technology, City* city) const;
    int getDiamondsPriceForResourceType(int64_t amount, cm::Resource resource, City* city) const;
    /// A bill of the diamonds that replace what the current city lacks of `cost`.
    std::shared_ptr<Bill> getDiamondPriceForMissedResourcesInCity(const std::shared_ptr<Bill>& cost) const;

    // The bank (StaticDataBank.cpp).

    /// The accepted records of the last bank reply, by id.
    const Table<pb::bankdata::BankData>& getAppStoreItems() const { return appStoreItems_; }
    /// Bank items under 0, 1, 2... and the resource packs under 100 to 108. The key is not the item's id.
    const Table<mclient::ResourceShopItem>& getResourceShopItems() const { return shopItems_; }
    const Table<mclient::ResourceShopItem>& getResourceShopItemsForAnotherPlatforms() const {
        return otherPlatformShopItems_;
    }

    /// Rebuilds the shop from the bank reply and asks the store for its prices.
    void updateAppStoreItems(const proto::GetBankData_out& reply);
    void initResourceShopItem();
    /// The products on sale, separated by commas, as the store bridge takes them.
    std::string getStoreProductIds() const;
    const mclient::ResourceShopItem* getShopItem(int64_t id, bool thisPlatformOnly) const;
    const mclient::ResourceShopItem* getShopItemByCode(const std::string& productId, bool thisPlatformOnly) const;
    /// The first-purchase offer that applies to the player now, or null.
    static const mclient::ResourceShopItem* getFirstDonateItem();

    /// Takes the store's price of one product.
    void updateSkuDetail(const std::string& productId, const std::string& currency, const std::string& priceText,
                         const std::string& priceMicrosText);
    /// Caches the price texts, so that the next run can show prices before the store answers.
    void saveSkuDetails() const;
    void loadSkuDetails();

    // Lookups (StaticDataLookups.cpp).

    /// The downloaded text, else the built-in one, else empty.
    std::string getLocString(TextId id) const;
    /// The error table's text of a code, or the reason why there is none, which only a developer may read.
    const std::string& getErrorDecription(cm::ErrorCodes code) const;
    /// What a player is told of a refusal: the error table's text of the code, or the game's general refusal where the
    /// table holds none.
    std::string getRefusalText(cm::ErrorCodes code) const;
    /// The picture of a building at a level: nothing for an unknown type, empty for a type without a picture.
    std::optional<std::string> getPictureName(int64_t buildingTypeId, int level) const;
    std::string getIconForItem(int64_t itemTypeId) const;
    /// Writes the object that a drop line shows; false for a hidden line.
    static bool getIconDrop(const go::DropLine& line, ObjectKey& shown);

    int getUnitClass(int64_t unitTypeId) const;
    int getUnitFraction(int64_t unitTypeId) const;
    int getUnitRace(int64_t unitTypeId) const;
    bool isUnitInvisible(int64_t unitTypeId) const;
    bool isUnitSingleInStack(int64_t unitTypeId) const;
    bool isUnitSingleInArmy(int64_t unitTypeId) const;
    bool isUnitUnique(int64_t unitTypeId) const;
    static bool isUnitUnique(const pb::unit::UnitType& type);
    std::string getUnitFractionIcon(int64_t unitTypeId) const;
    static std::string getUnitFractionIcon(const pb::unit::UnitType& type);
    std::string getUnitWarIcon(int64_t unitTypeId) const;
    static std::string getUnitWarIcon(const pb::unit::UnitType& type);
    std::string getUnitRaceIcon(int64_t unitTypeId) const;
    static std::string getUnitRaceIcon(const pb::unit::UnitType& type);
    /// The unit's `ROCK_NUMBER` at a level, or -1.
    int getUnitRock(int64_t unitTypeId, int64_t level) const;
    static int getUnitRock(const pb::unit::UnitType& type, int64_t level);
    /// Null for an unknown type or one without a picture name.
    engine::Sprite* getUnitPicture(int64_t unitTypeId) const;
    engine::Sprite* getUnitPictureMini(int64_t unitTypeId) const;

    bool isBufClanHelp(int64_t bufTypeId) const;
    /// Writes the helper's bonus in percent, when the buff has one.
    bool getBufClanHelpBonus(int64_t bufTypeId, float& bonus) const;

    int64_t getNextClickPortalTime() const;
    /// Negative once the portal is ready.
    int64_t getTimeToNextClickPortal() const;

    static constexpr int kAdventuresTab = 4;
    /// Whether the player may use a target-search tab.
    static bool isTabActive(int tab);
    /// The milliseconds until a target-search tab next refreshes.
    static int64_t getRemainingTimeToRefreshFor(int tab);

    const go::SaleInfo* getActiveSale() const;

private:
    /// `rules`, when given, receives the rule models' view of the bundle; it asks for `replace`.
    void mergeBundle(go::VersionData& data, bool replace, RuleRecords* rules);
    void resetShop();
    void mergeTexts(go::VersionData& data, bool replace);
    void mergeTypes(go::VersionData& data, bool replace);
    void mergeRuleTypes(go::VersionData& data, bool replace, RuleRecords* rules);
    template <class Record>
    void mergeRuleType(LentTable<Record>& table, google::protobuf::RepeatedPtrField<Record>& section, bool replace,
                       RuleRecords* rules, RecordRefs<Record> RuleRecords::*refs);
    void mergeGroupLinks(const go::VersionData& data, bool replace);
    void mergePlatformItems(const go::VersionData& data);

    Table<go::CityType> cityTypes_;
    LentTable<go::BuildingType> buildingTypes_;
    LentTable<go::KnowledgeType> knowledges_;
    LentTable<pb::unit::UnitType> unitTypes_;
    Table<pb::unit::UnitList> unitLists_;
    LentTable<pb::buf::BufType> bufTypes_;
    Table<pb::spell::SpellType> spellTypes_;
    Table<go::ShieldType> shieldTypes_;
    Table<pb::walker::WalkerType> walkerTypes_;
    Table<go::Group> groups_;
    Table<go::Restriction> restrictions_;
    Table<go::ItemType> itemTypes_;
    Table<go::ItemTypeType> itemTypeTypes_;
    Table<go::ItemTypeKind> itemTypeKinds_;
    Table<go::ItemCommand> itemCommands_;
    Table<go::ResourceGroup> resourceGroups_;
    Table<go::CraftReceipt> craftReceipts_;
    Table<go::CraftReceipt> priceReceipts_;
    Table<go::Drop> drop_;
    Table<go::DropBox> dropBox_;
    Table<go::ProbabilityTitle> probabilityTitles_;
    Table<go::Zone> zones_;
    Table<go::TmxData> tmxData_;
    Table<go::TowerType> towerType_;
    Table<go::CampDrawData> campDrawData_;
    Table<go::CaveType> caveTypes_;
    Table<go::CaveDrop> caveDrops_;
    Table<pb::morwick::MorwickType> morwickTypes_;
    Table<pb::morwick::MorwickRoomType> morwickRoomTypes_;
    Table<pb::guild::GuildSignItem> guildSigns_;
    Table<pb::guild::GuildColorScheme> colorScheme_;
    Table<go::RankLevel> rankLevels_;
    Table<go::AchievementType> achievements_;
    Table<go::GloryBotType> gloryBotTypes_;
    Table<go::GloryReward> gloryRewards_;
    Table<go::CTFEvent> ctfEvents_;
    Table<pb::tournament::TournamentDescription> tournamentDescriptions_;
    Table<go::Task> tasks_;
    Table<pb::quest::QuestDescription> questDescriptions_;
    Table<go::NewsArticle> newsArticle_;
    Table<go::AuthProviderData> authProviderData_;
    Table<go::DefaultAvatar> defaultAvatars_;
    Table<go::SaleInfo> salesInfo_;
    Table<pb::bankdata::BankData> boxes_;
    Table<pb::contextaction::ContextAction> contextActions_;

    Table<std::string> strings_;
    Table<int64_t> errorTextIds_;
    std::vector<int64_t> tipTextIds_;
    std::map<pb::statvalue::StatName, pb::statvalue::StatNameInfo> statInfo_;
    Table<std::vector<ObjectKey>> groupLinks_;
    std::map<ObjectKey, std::set<int64_t>> groupLinksByObject_;
    std::map<int32_t, pb::guild::GuildLevel> guildLevels_;
    std::vector<go::Thief3TabSettings> thiefTabSettings_;
    std::vector<pb::tournament::TournamentDescription> tournamentList_;
    pb::constants::GlobalConstants globalConstants_;
    uint64_t constantsRevision_ = nextRevision();

    Table<pb::bankdata::BankData> appStoreItems_;
    Table<mclient::ResourceShopItem> shopItems_;
    Table<mclient::ResourceShopItem> otherPlatformShopItems_;
    bool skuDetailsChanged_ = false;
};
