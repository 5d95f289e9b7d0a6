/*
 * Merges downloaded bundles into the store's tables, section by section. The public entry points
 * all run through `mergeBundle`, which moves records out of the bundle it gets, so `add` and `set`
 * hand it a copy. Building, knowledge, buff and unit types take a separate path, because the rule
 * models read those records by address: the old ones pass to their readers before the table
 * changes. The main bundle also resets the shop once its sections are in.
 */
#include "logic/rules/StaticData.h"

#include <functional>
#include <utility>

#include "logic/model/Client.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/tournament/TournamentModel.h"
#include "logic/platform/ApplicationMetrics.h"

namespace {

using google::protobuf::RepeatedPtrField;

/// The record itself, to be moved into its table.
struct Whole {
    template <class Record>
    Record&& operator()(Record& record) const {
        return std::move(record);
    }
};

/// Frees what is left of a section once its records have been taken over.
template <class Record>
void dropSection(RepeatedPtrField<Record>& section) {
    // `Clear()` would keep the record objects allocated for reuse; the temporary takes them over
    // and destroys them at once.
    RepeatedPtrField<Record>().Swap(&section);
}

template <class Map, class Record, class KeyOf, class ValueOf = Whole>
void merge(Map& table, RepeatedPtrField<Record>& section, bool replace, KeyOf keyOf, ValueOf valueOf = {}) {
    // Returning before the clear is what leaves a stored section alone when the bundle has nothing
    // for it.
    if (section.empty()) {
        return;
    }
    // With ids 1 and 2 stored and 2 and 3 arriving, replacing leaves 2 and 3; otherwise 1 stays, 2
    // is overwritten and 3 is added.
    if (replace) {
        table.clear();
    }
    // A later record of the same key overwrites an earlier one, so the last in the bundle wins.
    for (Record& record : section) {
        // Bundles mostly list their records by ascending id, and then the hint saves the search.
        table.insert_or_assign(table.end(), std::invoke(keyOf, record), std::invoke(valueOf, record));
    }
    dropSection(section);
}

template <class Record>
void mergeById(StaticData::Table<Record>& table, RepeatedPtrField<Record>& section, bool replace) {
    merge(table, section, replace, &Record::id);
}

}  // namespace

StaticData& StaticData::current() {
    return *Client::sharedInstance()->getStaticData();
}

// The result shares ownership of the table's keeper, not of a single record. Holding it makes the
// next `release` move the whole table's nodes to that keeper, so one held type keeps all the old
// types alive.
std::shared_ptr<const go::BuildingType> StaticData::shareBuildingType(int64_t id) {
    const go::BuildingType* type = find(buildingTypes_.records, id);
    return type ? buildingTypes_.share(*type) : nullptr;
}

void StaticData::add(const go::VersionData& data, bool replace) {
    go::VersionData copy(data);
    mergeBundle(copy, replace, nullptr);
}

void StaticData::set(const go::VersionData& data) {
    go::VersionData copy(data);
    mergeBundle(copy, true, nullptr);
    resetShop();
}

void StaticData::addTakingRecords(go::VersionData& data, bool replace) {
    mergeBundle(data, replace, nullptr);
}

// The returned maps point into this store's tables and keepers, so the result has to live as long
// as its readers. A type list that the bundle lacks leaves its map empty.
std::shared_ptr<RuleRecords> StaticData::setTakingRecords(go::VersionData& data) {
    auto rules = std::make_shared<RuleRecords>();
    mergeBundle(data, true, rules.get());
    resetShop();
    return rules;
}

void StaticData::resetShop() {
    shopItems_.clear();
    initResourceShopItem();
}

void StaticData::mergeBundle(go::VersionData& data, bool replace, RuleRecords* rules) {
    mergeTypes(data, replace);
    mergeRuleTypes(data, replace, rules);
    mergeTexts(data, replace);
    mergeGroupLinks(data, replace);
    // The bank items stay in the bundle: the rule models read them too.
    mergePlatformItems(data);

    // Just the first record counts, and it replaces the stored constants as a whole, whatever
    // `replace` says. The new revision lets holders of derived values notice the change.
    if (!data.globalconstants().empty()) {
        globalConstants_ = std::move(*data.mutable_globalconstants(0));
        constantsRevision_ = nextRevision();
        dropSection(*data.mutable_globalconstants());
    }
    // Tabs carry no key here, so without `replace` the new ones are appended behind the stored
    // ones.
    if (auto& tabs = *data.mutable_thief3tabsettings(); !tabs.empty()) {
        if (replace) {
            thiefTabSettings_.clear();
        }
        thiefTabSettings_.insert(thiefTabSettings_.end(), std::make_move_iterator(tabs.begin()),
                                 std::make_move_iterator(tabs.end()));
        dropSection(tabs);
    }

    GameNotificationCenter& notices = *Client::sharedInstance()->getGameNotificationCenter();
    // Set both ways on each merge, so a notice from an earlier state does not linger once the tab
    // is inactive.
    isTabActive(kAdventuresTab) ? notices.addNotice(NT_ADVENTURES) : notices.delNotice(NT_ADVENTURES);

    Client::sharedInstance()->getTournamentModel()->generateIdLeagueToIdTournamentMap();
}

void StaticData::mergeTexts(go::VersionData& data, bool replace) {
    if (!data.locstrings().empty()) {
        merge(
            strings_, *data.mutable_locstrings(), replace, [](const auto& text) { return text.locid(); },
            [](auto& text) -> std::string&& { return std::move(*text.mutable_textdata()); });
        // A bundle may bring texts without tags; tips tagged earlier then stay only if their text
        // still exists.
        std::erase_if(tipTextIds_, [this](int64_t id) { return !strings_.contains(id); });
    }

    // The error table is replaced by a non-empty list even when the rest of the bundle is merely
    // added.
    if (data.has_errorcodeslocstrings()) {
        merge(
            errorTextIds_, *data.mutable_errorcodeslocstrings()->mutable_errorcodelocstrings(), true,
            [](const auto& error) { return static_cast<uint32_t>(error.code()); },
            [](const auto& error) { return error.locid(); });
        data.clear_errorcodeslocstrings();
    }

    if (!data.tags().empty()) {
        if (replace) {
            tipTextIds_.clear();
        }
        for (const auto& tagged : data.locidtotags()) {
            if (tagged.tags() == "tips") {
                tipTextIds_.push_back(tagged.id());
            }
        }
    }
}

template <class Record>
void StaticData::mergeRuleType(LentTable<Record>& table, RepeatedPtrField<Record>& section, bool replace,
                               RuleRecords* rules, RecordRefs<Record> RuleRecords::*refs) {
    if (section.empty()) {
        return;
    }
    // Must come before any change to the table. Readers of the old records keep the same nodes at
    // the same addresses, and when merging without `replace` the table goes on with a copy of
    // them.
    table.release(!replace);
    // Nobody asked for the models' view, so no duplicates need to be set aside and the plain merge
    // is enough.
    if (!rules) {
        mergeById(table.records, section, replace);
        return;
    }

    auto& records = table.records;
    // `release` empties the table only if it had readers. This clear ignores `replace`, so a
    // caller that passes `rules` must ask for replacement.
    records.clear();
    // The keeper's `firsts` is a deque because appending to it leaves the addresses of earlier
    // elements intact, and the models point at them.
    auto& keeper = table.lend();
    std::map<int64_t, const Record*> firsts;
    for (Record& record : section) {
        const size_t count = records.size();
        // An unchanged size afterwards shows that the id was already there. For three records A,
        // B, C of id 7, A is stored; B moves A into `firsts` and takes its place; C overwrites B,
        // as 7 is already in `firsts`. The store ends with C, the models with A.
        const auto entry = records.try_emplace(records.end(), record.id());
        if (records.size() == count && !firsts.contains(record.id())) {
            // The store keeps the last record of an id, the rule models the first.
            firsts.emplace(record.id(), &keeper.firsts.emplace_back(std::move(entry->second)));
        }
        entry->second = std::move(record);
    }
    // Built once the table is complete. Both maps run in ascending id order, so the end hint
    // always fits.
    RecordRefs<Record>& byId = rules->*refs;
    for (const auto& [id, record] : records) {
        const auto first = firsts.find(id);
        byId.emplace_hint(byId.end(), id, first == firsts.end() ? &record : first->second);
    }
    // This extra owner is what `release` detects through the use count. Until then the keeper
    // holds just the duplicates, and the other records stay in the table.
    rules->keepers.push_back(table.keeper());
    dropSection(section);
}

void StaticData::mergeRuleTypes(go::VersionData& data, bool replace, RuleRecords* rules) {
    mergeRuleType(buildingTypes_, *data.mutable_buildingtypes(), replace, rules, &RuleRecords::buildings);
    mergeRuleType(knowledges_, *data.mutable_knowledges(), replace, rules, &RuleRecords::knowledges);
    mergeRuleType(bufTypes_, *data.mutable_buftypes(), replace, rules, &RuleRecords::buffs);
    mergeRuleType(unitTypes_, *data.mutable_unittypes(), replace, rules, &RuleRecords::units);
}

void StaticData::mergeTypes(go::VersionData& data, bool replace) {
    // These two tables are keyed by stat name and by clan level instead of a record id.
    merge(statInfo_, *data.mutable_statinfo(), replace, &pb::statvalue::StatNameInfo::statname);
    merge(guildLevels_, *data.mutable_guildlevels(), replace, &pb::guild::GuildLevel::level);
    // The list keeps the bundle's order, the table the last record of each id.
    if (const auto& tournaments = data.tournamentdescriptions(); !tournaments.empty()) {
        // Copied before the merge below moves the records away and drops the section. The list is
        // replaced as a whole even without `replace`.
        tournamentList_.assign(tournaments.begin(), tournaments.end());
    }
    mergeById(tournamentDescriptions_, *data.mutable_tournamentdescriptions(), replace);
    mergeById(cityTypes_, *data.mutable_citytypes(), replace);
    mergeById(unitLists_, *data.mutable_unitlists(), replace);
    mergeById(spellTypes_, *data.mutable_spelltypes(), replace);
    mergeById(shieldTypes_, *data.mutable_shieldtypes(), replace);
    mergeById(walkerTypes_, *data.mutable_walkertypes(), replace);
    mergeById(groups_, *data.mutable_groups(), replace);
    mergeById(restrictions_, *data.mutable_restrictions(), replace);
    mergeById(itemTypes_, *data.mutable_itemtypes(), replace);
    mergeById(itemTypeTypes_, *data.mutable_itemtypetypes(), replace);
    mergeById(itemTypeKinds_, *data.mutable_itemtypekinds(), replace);
    mergeById(itemCommands_, *data.mutable_itemcommands(), replace);
    mergeById(resourceGroups_, *data.mutable_resourcegroups(), replace);
    mergeById(craftReceipts_, *data.mutable_craftreceipts(), replace);
    mergeById(priceReceipts_, *data.mutable_pricereceipts(), replace);
    mergeById(drop_, *data.mutable_drop(), replace);
    mergeById(dropBox_, *data.mutable_dropbox(), replace);
    mergeById(probabilityTitles_, *data.mutable_probabilitytitles(), replace);
    mergeById(zones_, *data.mutable_zones(), replace);
    mergeById(tmxData_, *data.mutable_tmxdata(), replace);
    mergeById(towerType_, *data.mutable_towertype(), replace);
    mergeById(campDrawData_, *data.mutable_campdrawdata(), replace);
    mergeById(caveTypes_, *data.mutable_cavetypes(), replace);
    mergeById(caveDrops_, *data.mutable_cavedrops(), replace);
    mergeById(morwickTypes_, *data.mutable_morwicktypes(), replace);
    mergeById(morwickRoomTypes_, *data.mutable_morwickroomtypes(), replace);
    mergeById(guildSigns_, *data.mutable_guildsigns(), replace);
    mergeById(colorScheme_, *data.mutable_colorscheme(), replace);
    mergeById(rankLevels_, *data.mutable_ranklevels(), replace);
    mergeById(achievements_, *data.mutable_achievements(), replace);
    mergeById(gloryBotTypes_, *data.mutable_glorybottypes(), replace);
    mergeById(gloryRewards_, *data.mutable_gloryrewards(), replace);
    mergeById(ctfEvents_, *data.mutable_ctfevents(), replace);
    mergeById(tasks_, *data.mutable_tasks(), replace);
    mergeById(questDescriptions_, *data.mutable_questdescriptions(), replace);
    mergeById(newsArticle_, *data.mutable_newsarticle(), replace);
    mergeById(authProviderData_, *data.mutable_authproviderdata(), replace);
    mergeById(defaultAvatars_, *data.mutable_defaultavatars(), replace);
    mergeById(salesInfo_, *data.mutable_salesinfo(), replace);
    mergeById(boxes_, *data.mutable_boxes(), replace);
    mergeById(contextActions_, *data.mutable_contextactions(), replace);

    const int platform = ApplicationMetrics::getPlatform();
    // Filters the whole table after the merge, so readers of the boxes see this platform's alone.
    std::erase_if(boxes_, [platform](const auto& box) { return box.second.platform() != platform; });
}

void StaticData::mergeGroupLinks(const go::VersionData& data, bool replace) {
    // Both maps describe the same links from opposite sides, so they are cleared and filled
    // together.
    if (replace && !data.grouplinks().empty()) {
        groupLinks_.clear();
        groupLinksByObject_.clear();
    }
    for (const auto& link : data.grouplinks()) {
        const ObjectKey object{link.objecttype(), link.spec()};
        // A link that arrives twice is listed twice among the group's members, but once in the
        // object's set of groups.
        groupLinks_[link.groupid()].push_back(object);
        groupLinksByObject_[object].insert(link.groupid());
    }
}

void StaticData::mergePlatformItems(const go::VersionData& data) {
    // This platform's own bank items come with the bank reply.
    const int platform = ApplicationMetrics::getPlatform();
    for (const auto& record : data.bankdata()) {
        // Items are copied from the record, which stays in the bundle. Nothing is cleared here:
        // items of earlier bundles remain unless the same id arrives again.
        if (record.platform() != platform) {
            mclient::ResourceShopItem item;
            item.init(record);
            otherPlatformShopItems_.insert_or_assign(record.id(), std::move(item));
        }
    }
}
