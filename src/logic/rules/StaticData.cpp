#include "logic/rules/StaticData.h"

#include <functional>
#include <future>

#include "logic/model/Client.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/tournament/TournamentModel.h"
#include "logic/platform/ApplicationMetrics.h"

namespace {

using google::protobuf::RepeatedPtrField;

template <class Map, class Record, class KeyOf, class ValueOf = std::identity>
void merge(Map& table, const RepeatedPtrField<Record>& section, bool replace, KeyOf keyOf, ValueOf valueOf = {}) {
    if (replace && !section.empty()) {
        table.clear();
    }
    for (const Record& record : section) {
        // Bundles mostly list their records by ascending id, and then the hint saves the search.
        table.insert_or_assign(table.end(), std::invoke(keyOf, record), std::invoke(valueOf, record));
    }
}

template <class Record>
void mergeById(StaticData::Table<Record>& table, const RepeatedPtrField<Record>& section, bool replace) {
    merge(table, section, replace, &Record::id);
}

/// Copies of the records of the section from `first` to `last`.
template <class Record>
std::vector<Record> copyRecords(const RepeatedPtrField<Record>& section, int first, int last) {
    return {section.begin() + first, section.begin() + last};
}

}  // namespace

StaticData& StaticData::current() {
    return *Client::sharedInstance()->getStaticData();
}

void StaticData::set(const go::VersionData& data) {
    add(data);
    shopItems_.clear();
    initResourceShopItem();
}

void StaticData::add(const go::VersionData& data, bool replace) {
    // Copying the building types, with all their levels, takes longest. Two threads copy a half each, meanwhile this
    // one fills the other tables, and then the copies move into their table in the bundle's order.
    const auto& buildings = data.buildingtypes();
    const int half = buildings.size() / 2;
    auto firstHalf = std::async(std::launch::async, [&] { return copyRecords(buildings, 0, half); });
    auto secondHalf = std::async(std::launch::async, [&] { return copyRecords(buildings, half, buildings.size()); });
    mergeTypes(data, replace);
    mergeTexts(data, replace);
    mergeGroupLinks(data, replace);
    if (replace && !buildings.empty()) {
        buildingTypes_.clear();
    }
    for (auto* copies : {&firstHalf, &secondHalf}) {
        for (go::BuildingType& type : copies->get()) {
            buildingTypes_.insert_or_assign(buildingTypes_.end(), type.id(), std::move(type));
        }
    }
    mergePlatformItems(data);

    if (!data.globalconstants().empty()) {
        globalConstants_ = data.globalconstants(0);
    }
    if (const auto& tournaments = data.tournamentdescriptions(); !tournaments.empty()) {
        tournamentList_.assign(tournaments.begin(), tournaments.end());
    }
    if (const auto& tabs = data.thief3tabsettings(); !tabs.empty()) {
        if (replace) {
            thiefTabSettings_.clear();
        }
        thiefTabSettings_.insert(thiefTabSettings_.end(), tabs.begin(), tabs.end());
    }

    GameNotificationCenter& notices = *Client::sharedInstance()->getGameNotificationCenter();
    isTabActive(kAdventuresTab) ? notices.addNotice(NT_ADVENTURES) : notices.delNotice(NT_ADVENTURES);

    Client::sharedInstance()->getTournamentModel()->generateIdLeagueToIdTournamentMap();
}

void StaticData::mergeTexts(const go::VersionData& data, bool replace) {
    if (!data.locstrings().empty()) {
        merge(
            strings_, data.locstrings(), replace, [](const auto& text) { return text.locid(); },
            [](const auto& text) -> const std::string& { return text.textdata(); });
        std::erase_if(tipTextIds_, [this](int64_t id) { return !strings_.contains(id); });
    }

    merge(
        errorTextIds_, data.errorcodeslocstrings().errorcodelocstrings(), true,
        [](const auto& error) { return static_cast<uint32_t>(error.code()); },
        [](const auto& error) { return error.locid(); });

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

void StaticData::mergeTypes(const go::VersionData& data, bool replace) {
    merge(statInfo_, data.statinfo(), replace, &pb::statvalue::StatNameInfo::statname);
    merge(guildLevels_, data.guildlevels(), replace, &pb::guild::GuildLevel::level);
    mergeById(cityTypes_, data.citytypes(), replace);
    mergeById(knowledges_, data.knowledges(), replace);
    mergeById(unitTypes_, data.unittypes(), replace);
    mergeById(unitLists_, data.unitlists(), replace);
    mergeById(bufTypes_, data.buftypes(), replace);
    mergeById(spellTypes_, data.spelltypes(), replace);
    mergeById(shieldTypes_, data.shieldtypes(), replace);
    mergeById(walkerTypes_, data.walkertypes(), replace);
    mergeById(groups_, data.groups(), replace);
    mergeById(restrictions_, data.restrictions(), replace);
    mergeById(itemTypes_, data.itemtypes(), replace);
    mergeById(itemTypeTypes_, data.itemtypetypes(), replace);
    mergeById(itemTypeKinds_, data.itemtypekinds(), replace);
    mergeById(itemCommands_, data.itemcommands(), replace);
    mergeById(resourceGroups_, data.resourcegroups(), replace);
    mergeById(craftReceipts_, data.craftreceipts(), replace);
    mergeById(priceReceipts_, data.pricereceipts(), replace);
    mergeById(drop_, data.drop(), replace);
    mergeById(dropBox_, data.dropbox(), replace);
    mergeById(probabilityTitles_, data.probabilitytitles(), replace);
    mergeById(zones_, data.zones(), replace);
    mergeById(tmxData_, data.tmxdata(), replace);
    mergeById(towerType_, data.towertype(), replace);
    mergeById(campDrawData_, data.campdrawdata(), replace);
    mergeById(caveTypes_, data.cavetypes(), replace);
    mergeById(caveDrops_, data.cavedrops(), replace);
    mergeById(morwickTypes_, data.morwicktypes(), replace);
    mergeById(morwickRoomTypes_, data.morwickroomtypes(), replace);
    mergeById(guildSigns_, data.guildsigns(), replace);
    mergeById(colorScheme_, data.colorscheme(), replace);
    mergeById(rankLevels_, data.ranklevels(), replace);
    mergeById(achievements_, data.achievements(), replace);
    mergeById(gloryBotTypes_, data.glorybottypes(), replace);
    mergeById(gloryRewards_, data.gloryrewards(), replace);
    mergeById(ctfEvents_, data.ctfevents(), replace);
    mergeById(tournamentDescriptions_, data.tournamentdescriptions(), replace);
    mergeById(tasks_, data.tasks(), replace);
    mergeById(questDescriptions_, data.questdescriptions(), replace);
    mergeById(newsArticle_, data.newsarticle(), replace);
    mergeById(authProviderData_, data.authproviderdata(), replace);
    mergeById(defaultAvatars_, data.defaultavatars(), replace);
    mergeById(salesInfo_, data.salesinfo(), replace);
    mergeById(boxes_, data.boxes(), replace);
    mergeById(contextActions_, data.contextactions(), replace);
}

void StaticData::mergeGroupLinks(const go::VersionData& data, bool replace) {
    if (replace && !data.grouplinks().empty()) {
        groupLinks_.clear();
        groupLinksByObject_.clear();
    }
    for (const auto& link : data.grouplinks()) {
        const ObjectKey object{link.objecttype(), link.spec()};
        groupLinks_[link.groupid()].push_back(object);
        groupLinksByObject_[object].insert(link.groupid());
    }
}

void StaticData::mergePlatformItems(const go::VersionData& data) {
    const int platform = ApplicationMetrics::getPlatform();
    std::erase_if(boxes_, [platform](const auto& box) { return box.second.platform() != platform; });

    // This platform's own bank items come with the bank reply.
    for (const auto& record : data.bankdata()) {
        if (record.platform() != platform) {
            mclient::ResourceShopItem item;
            item.init(record);
            otherPlatformShopItems_.insert_or_assign(record.id(), std::move(item));
        }
    }
}
