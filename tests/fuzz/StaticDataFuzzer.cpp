// The static-data bundles as they come from the download server, compressed or plain, installed as the start-up does
// and then read through the rule models. Each input starts from the same tables: every section holds one empty record.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "static.pb.h"

#include "fuzz/support/FuzzDevice.h"
#include "logic/model/Client.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/rules/ControllersFacade.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/controllers/InvaderController.h"
#include "logic/rules/controllers/ModifierController.h"
#include "logic/rules/models/GeneralModel.h"
#include "logic/rules/models/InvaderModel.h"
#include "logic/rules/models/TypeModels.h"
#include "screens/startup/load/Transfers.h"

namespace {

using pb::statvalue::StatName;

/// Enough to reach every kind of record, and few enough to keep each run short.
constexpr size_t kReadsPerTable = 16;
// The highest level read, not the number of levels: the loops include it, so they read levels 0,
// 1, 2 and 3.
constexpr int kLevels = 3;

// Walks the bundle's top-level fields by reflection, so a section added to the schema is covered
// without a change here. A repeated section gets one element, a single one is marked as present,
// and fields of plain types keep their defaults. It does not go deeper: messages inside the new
// records stay unset.
std::shared_ptr<go::VersionData> emptyRecords() {
    auto data = std::make_shared<go::VersionData>();
    const auto* reflection = data->GetReflection();
    const auto* descriptor = data->GetDescriptor();
    for (int index = 0; index < descriptor->field_count(); ++index) {
        const auto* field = descriptor->field(index);
        if (field->cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE) {
            field->is_repeated() ? reflection->AddMessage(data.get(), field)
                                 : reflection->MutableMessage(data.get(), field);
        }
    }
    return data;
}

/// As the start-up does: the store takes the records over, and the rule models read them from there.
void install(const std::shared_ptr<go::VersionData>& data) {
    // The order matters: this call fills the store and returns the types that the facade needs in
    // the next line. The records may have left the bundle by then, so a caller that needs them
    // whole must copy them before.
    auto types = StaticData::current().setTakingRecords(*data);
    Client::sharedInstance()->getModelsFacade()->updateVersionData(data, std::move(types));
    Game::getModel()->updateStaticData(data);
}

// Copies the first ids in the table's own order, up to the limit: 20 records give 16 ids, 5 give
// 5, and an empty table gives none, which skips the loop over it.
template <class Table>
std::vector<int64_t> someIds(const Table& table) {
    std::vector<int64_t> ids;
    for (const auto& [id, record] : table) {
        if (ids.size() == kReadsPerTable) {
            break;
        }
        ids.push_back(id);
    }
    return ids;
}

// Expects the bundle to be installed already, since nearly all ids come from the store's tables
// and not from the argument. The results are dropped: a run only shows that the reads finish for
// whatever records the input brought, including ids that refer to records that do not exist.
void readBack(const go::VersionData& bundle) {
    const StaticData& data = StaticData::current();
    const ModelsFacade& models = *Client::sharedInstance()->getModelsFacade();
    const ControllersFacade& controllers = *Client::sharedInstance()->getControllersFacade();
    const StatName stats[] = {pb::statvalue::CAPACITY, pb::statvalue::PRODUCTIVITY, pb::statvalue::UPGRADE_TIME,
                              pb::statvalue::DAMAGE};

    // Each building costs 4 levels times 4 stats, 16 stat reads, so a full set of 16 buildings
    // makes 256. This product is what the limit on ids keeps small.
    for (const int64_t id : someIds(data.getBuildingTypes())) {
        for (int level = 0; level <= kLevels; ++level) {
            data.getPictureName(id, level);
            for (const StatName stat : stats) {
                models.getBuildingModel()->getStat(stat, id, level);
            }
        }
    }
    for (const int64_t id : someIds(data.getUnitTypes())) {
        data.getUnitClass(id);
        data.getUnitFraction(id);
        data.getUnitRace(id);
        data.isUnitInvisible(id);
        data.isUnitSingleInStack(id);
        data.isUnitSingleInArmy(id);
        data.isUnitUnique(id);
        data.getUnitFractionIcon(id);
        data.getUnitWarIcon(id);
        data.getUnitRaceIcon(id);
        for (int level = 0; level <= kLevels; ++level) {
            data.getUnitRock(id, level);
            models.getUnitModel()->getStat(pb::statvalue::DAMAGE, id, level);
        }
    }
    for (const int64_t id : someIds(data.getBufTypeMap())) {
        float bonus = 0;
        data.isBufClanHelp(id);
        data.getBufClanHelpBonus(id, bonus);
    }
    for (const int64_t id : someIds(data.getItemTypeMap())) {
        data.getIconForItem(id);
    }
    for (const int64_t id : someIds(data.getStringMap())) {
        data.getLocString(TextId(id));
    }

    const InvaderModel& invaders = *models.getInvaderModel();
    const InvaderController& invaderRules = *controllers.getInvaderController();
    // The ids are taken from the bundle here, without the limit of someIds, so the time grows with
    // the number of invaders in the input.
    for (const auto& type : bundle.invaders()) {
        const int64_t id = type.id();
        invaders.getAggresivePhaseLevel(id);
        invaderRules.getTowerType(id);
        invaderRules.getClaimedResourceNameInvader(id);
        for (int level = 0; level <= kLevels; ++level) {
            invaders.getMaxHealthInvader(id, level);
            invaders.getInvaderHealthRegeneration(id, level);
            invaders.getAtlasIndexInvader(id, level);
            invaderRules.getBaseResourceNameInvader(id, level);
        }
    }

    const GeneralModel& generals = *models.getGeneralModel();
    generals.collectGeneralIdsForSale();
    generals.getPromoGeneralId();
    generals.calculateGeneralDiamondPrice();
    // The model itself supplies these ids, again without the limit.
    for (const int64_t id : generals.collectGeneralStaticIds()) {
        generals.isGeneralOnMaxLevel(id);
        generals.getGeneralPremiumPrice(id);
        generals.calculateRecoveryGeneralCost(id, 0);
        for (int level = 0; level <= kLevels; ++level) {
            generals.calculateExperience(id, level);
        }
        for (const StatName stat : stats) {
            generals.findGeneralStat(id, stat);
            generals.getGeneralModifier(id, stat, {}, {});
        }
    }

    const ModifierController& modifiers = *controllers.getModifierController();
    for (const StatName stat : stats) {
        modifiers.getModifier(stat, {}, {}, BuildingModel::kUnattached, BuildingModel::kUnattached,
                              GeneralModel::kNoGeneral);
    }

    // From here on nothing depends on an id from the tables, so these reads happen even when a
    // bundle leaves every table empty.
    data.getCurrentWinterPhase();
    data.calculateSpeedUpPrice(3600);
    data.getMarchTime(3, -4, 1.5f);
    for (const cm::Resource resource : {cm::DIAMOND, cm::GOLD, cm::ORE, cm::WOOD}) {
        data.getShortagePrice(resource, 1000);
    }
    data.getTimeToNextClickPortal();
    data.getActiveSale();
    data.getStoreProductIds();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzDevice::open(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // Built once, at the first input, and never installed itself: each round installs a copy,
    // because the store takes the records out of what it is given.
    static const std::shared_ptr<go::VersionData> empty = emptyRecords();
    // The same bytes are tried both ways. An input that parses in both encodings is installed and
    // read twice, one that parses in neither leaves the tables as they were.
    for (const NetworkStep::Encoding encoding : {NetworkStep::Encoding::Compressed, NetworkStep::Encoding::Plain}) {
        // Copied anew for each encoding, so that the second attempt starts from the original bytes
        // whatever the first did to its buffer.
        std::vector<char> input(bytes, bytes + size);
        auto data = std::make_shared<go::VersionData>();
        if (!NetworkStep::parseMessage(input, TransferKind::StaticData, encoding, *data)) {
            continue;
        }
        // Has to be copied before the install, which takes records out of the bundle; a copy made
        // afterwards could lack them.
        const go::VersionData overlay = *data;
        // The store and the models live on between inputs. Installing the empty records first
        // replaces what the previous input or encoding left, so a failure does not hang on the
        // inputs run before it.
        install(std::make_shared<go::VersionData>(*empty));
        install(data);
        // Texts and news are merged into what the bundle brought.
        StaticData::current().add(overlay, false);
        readBack(*data);
    }
    return 0;
}
