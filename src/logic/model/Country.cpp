/*
 * Keeps one copy of the player's country in step with the server. A full record rebuilds the child
 * tree and the member containers, while later deltas go to the cities first and then through the
 * common, building and process stages, each relying on what the stage before has stored. City
 * lookups and the rebuild take one process-wide recursive mutex. Beside that, it queues epic and
 * rare drops for their windows and keeps the clan gift notice in line with the gifts left.
 */
#include "logic/model/Country.h"

#include <algorithm>
#include <cinttypes>

#include "engine/base/Random.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/stat/Bufs.h"
#include "logic/model/stat/Technology.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/platform/social/AchievementsPlatform.h"

using mclient::Technology;

namespace {

// A range of milliseconds; the lower end can be drawn, the upper end cannot.
struct Delay {
    int minMs;
    int maxMs;
};
constexpr Delay kFirstEpicDropDelay{3000, 5000};
constexpr Delay kNextEpicDropDelay{4000, 6000};

// The remainder keeps the delay below maxMs: {3000, 5000} has a spread of 2000 and gives 3000 to
// 4999. The spread is at least 1, so equal or reversed ends cannot cause a division by zero and
// simply give minMs.
void showEpicDropAfter(Delay delay) {
    const int spread = std::max(delay.maxMs - delay.minMs, 1);
    WindowManagerOld::current().pushAutoShowStateDelay(WindowManagerOld::EPIC_DROP,
                                                       delay.minMs + engine::Random::next() % spread, false);
}

/// Drops are shown one at a time, and a server may announce them faster: the newest are kept.
constexpr size_t kMaxQueuedDrops = 32;

// Appends first and trims afterwards, so the new item always stays. With 32 waiting, a further one
// makes 33 and the front one is dropped.
template <class Item>
void keepNewest(std::deque<Item>& queue, const Item& item) {
    queue.push_back(item);
    while (queue.size() > kMaxQueuedDrops) {
        queue.pop_front();
    }
}

// On an empty queue it returns false and leaves the caller's object untouched, so the result must
// be checked before that object is read.
template <class Item>
bool takeOldest(std::deque<Item>& queue, Item& oldest) {
    if (queue.empty()) {
        return false;
    }
    oldest = std::move(queue.front());
    queue.pop_front();
    return true;
}

}  // namespace

// Recursive because update() holds it while calling CityByID(), which locks it again on the same
// thread; a plain mutex would deadlock there.
std::recursive_mutex& Country::getCityMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

// The lock ends with the return, so it covers the lookup and not the use of the result. Callers
// that go on to change the city take the mutex themselves first, as update() does.
City* Country::CityByID(int id) const {
    const std::scoped_lock lock(getCityMutex());
    auto* city = static_cast<City*>(getChild(cm::OT_CITY, id));
    return city ? city : City::emptyCity;
}

Technology* Country::TechByID(int64_t typeId) const {
    return static_cast<Technology*>(getChild(cm::OT_TECHNOLOGY, typeId));
}

// Zero stands for "no city", as when the record that rebuilt the tree listed none.
int Country::getDefaultCity() const {
    const std::vector<City*> cities = getChildrenOf<City>();
    return cities.empty() ? 0 : cities.front()->getID();
}

void Country::setDailyCaves(const go::DailyCaves& caves) {
    // Compared before the assignment below, which would make both sides equal. Only the list of
    // caves counts; a change elsewhere in the message is stored without a notice.
    const bool changed = caves.caves() != dailyCaves_.caves();
    dailyCaves_ = caves;
    if (changed) {
        Client::sharedInstance()->getGameNotificationCenter()->addNotice(NT_CAVES);
    }
}

// A part the record does not carry keeps its earlier value, so a delta without caves does not wipe
// them. Both the full rebuild and the deltas come through here.
void Country::updateCavesAndTeleport(const go::Country& record) {
    if (record.has_dailycaves()) {
        setDailyCaves(record.dailycaves());
    }
    if (record.has_teleportdata()) {
        teleportData_ = record.teleportdata();
    }
}

void Country::updateCountry(const go::Country& record, bool rebuild) {
    if (!rebuild) {
        return;
    }
    const std::scoped_lock lock(getCityMutex());
    Client* client = Client::sharedInstance();
    batch([&] {
        // Old children go first, otherwise the record's cities and technologies would be added
        // beside the ones they replace. The lock is held throughout, so nobody who takes it sees
        // the tree half built.
        removeAllChildren();
        for (const go::City& city : record.cities()) {
            addChild(City::create(city));
        }
        // Must follow the loop over the cities, since the default is the first city child. The id
        // is read from the client's current country, which need not be this copy.
        client->setCurCityID(client->getCountry()->getDefaultCity());
        for (const go::Knowledge& knowledge : record.knowledges()) {
            addChild(Technology::create(knowledge.level(), knowledge.id()));
        }
    });

    updateCavesAndTeleport(record);
    if (record.has_guildgiftdata()) {
        guildGiftData_ = record.guildgiftdata();
    }
    // Cleared first so that counters absent from the record do not survive. If an id appears
    // twice, the later entry wins; the spells below are refilled the same way.
    achievements_.clear();
    for (const go::AchievementCounter& counter : record.achievementcounters()) {
        achievements_[counter.achievementid()] = counter;
    }
    caveArmies_.assign(record.cavearmygenerated().begin(), record.cavearmygenerated().end());
    client->getBufs()->init(record.bufused());
    // Each insertion also refreshes the gift notice, and that reads the current city, so this has
    // to come after the cities are rebuilt.
    usersWithGifts_.clear();
    for (const int64_t userId : record.guildgiftdata().users()) {
        setUserWithGift(userId);
    }
    spells_.clear();
    for (const pb::spell::Spell& spell : record.spells()) {
        spells_[spell.id()] = spell;
    }

    // A hall gives its limits to the current city, which its own was not yet while it was being built.
    if (Building* hall = client->getCurCity()->getHall()) {
        hall->changeInform();
    }
}

void Country::update(const proto::Update& delta) {
    for (const go::UpdateCity& record : delta.cities()) {
        const std::scoped_lock lock(getCityMutex());
        // A record for a city this copy does not have is skipped. New cities come only from
        // updateCountry().
        if (City* city = CityByID(record.city().id()); city != City::emptyCity) {
            city->updateCity(record.city(), false);
        }
    }
    updateAfterCities(delta);
}

// Differs from update() only in the city call. Because amounts are added to what is there,
// applying the same delta twice would count them twice, whereas the later stages are shared.
void Country::updateIncremental(const proto::Update& delta) {
    for (const go::UpdateCity& record : delta.cities()) {
        const std::scoped_lock lock(getCityMutex());
        if (City* city = CityByID(record.city().id()); city != City::emptyCity) {
            city->updateCityIncremental(record.city());
        }
    }
    updateAfterCities(delta);
}

// Knowledge, items and armies come first, then buildings, then processes. The last stage also
// marks the upgrade and production flags for recalculation, so it has to see the others' results.
void Country::updateAfterCities(const proto::Update& delta) {
    updateCommon(delta);
    updateBuilding(delta);
    updateProc(delta);
}

void Country::updateCommon(const proto::Update& delta) {
    Client* client = Client::sharedInstance();
    updateKnowledges(delta.knowledges());

    // Both copies receive the server's delta, but there is only one inventory.
    if (this == client->getRealCountry()) {
        client->getInventory()->updateInventoryItems(delta.items());
    }

    for (const go::UpdateAchievement& record : delta.achievements()) {
        achievements_[record.achievement().achievementid()] = record.achievement();
        CityByID(client->getCurCityID())->getInformer()->onAchievementUpdate(record.achievement());
        AchievementsPlatform::updateAchievementsClient();
    }
    updateCavesAndTeleport(delta.country());
    // A gift given comes back with the day's list of whom the player gave to, and when that list starts over.
    if (delta.country().has_guildgiftdata()) {
        guildGiftData_ = delta.country().guildgiftdata();
    }

    for (City* city : getChildrenOf<City>()) {
        // Armies are passed on only when the delta has some, while towers and spots are handed
        // over even when their lists are empty.
        if (!delta.armies().empty()) {
            city->updateArmy(delta.armies());
        }
        city->updateCamp(delta.towers());
        city->updateSpot(delta.spots());
    }

    for (const go::UpdateMorwickInfo& record : delta.mors()) {
        client->getMorwickWorldModel()->updateWithUpdateMorwickInfo(record);
    }

    // Announces other players' epic drops only: an event with no user id, or with the player's
    // own, is passed over.
    if (const go::GameEvent& event = delta.event();
        event.data().epic() && event._sud().has_id() && event._sud().id() != client->getUser().id()) {
        addEpicDropNotif(event, kFirstEpicDropDelay.minMs, kFirstEpicDropDelay.maxMs);
    }
    for (const go::UpdateSpell& record : delta.spells()) {
        if (record.type() == cm::REMOVE) {
            spells_.erase(record.spell().id());
        } else {
            spells_[record.spell().id()] = record.spell();
        }
    }
}

// Records are applied in order, so an ADD followed by a CHANGE for the same id works within one
// delta. A record that does not fit the present state is logged and skipped, and the rest still
// apply.
void Country::updateKnowledges(const google::protobuf::RepeatedPtrField<go::UpdateKnowledge>& records) {
    for (const go::UpdateKnowledge& record : records) {
        const go::Knowledge& knowledge = record.knowledge();
        Technology* technology = TechByID(knowledge.id());
        switch (record.type()) {
        case cm::ADD:
            if (technology) {
                LOG_ERROR("[TECH ADD ERROR] Try add allready exist technology (%" PRId64 ")", knowledge.id());
            } else {
                addChild(Technology::create(knowledge.level(), knowledge.id()));
            }
            break;
        case cm::CHANGE:
            if (!technology) {
                LOG_ERROR("[TECH CHANGE ERROR] recieve update for not exist technology (%" PRId64 ")", knowledge.id());
            } else if (knowledge.has_level()) {
                technology->setLevel(knowledge.level());
            }
            break;
        case cm::REMOVE:
            if (technology) {
                removeChild(technology);
            } else {
                LOG_ERROR("[TECH REMOVE ERROR] Try remove not exist technology (%" PRId64 ")", knowledge.id());
            }
            break;
        default:
            LOG_ERROR("Bad technology Update type %d", record.type());
        }
    }
}

void Country::updateBuilding(const proto::Update& delta) {
    if (delta.buildings().empty()) {
        return;
    }
    for (City* city : getChildrenOf<City>()) {
        city->updateBuildings(delta.buildings());
    }
}

void Country::updateProc(const proto::Update& delta) {
    for (const go::UpdateProcess& record : delta.processes()) {
        const std::scoped_lock lock(getCityMutex());
        CityByID(record.process().cityid())->updateProcess(record);
    }

    City* current = Client::sharedInstance()->getCurCity();
    for (Building* building : current->getBuildings()) {
        // Marked even when the delta has no processes, because items, resources or knowledge
        // changed earlier in it can also decide what may be upgraded or produced.
        building->setCanUpgradeFlagDurty(true);
        building->setCanProduceFlagDurty(true);
    }
    for (Technology* technology : getChildrenOf<Technology>()) {
        technology->setCanUpgradeFlagDurty(true);
    }
    current->updateAvaliableBuildingCount();
}

// The notice is refreshed even for a member already in the set; the set itself does not grow, so a
// repeat uses up no gift.
bool Country::setUserWithGift(int64_t userId) {
    const bool isNew = usersWithGifts_.insert(userId).second;
    refreshClanGiftNotif();
    return isNew;
}

// The allowance equals the level of one building in the current city, and is 0 without a guild and
// role or without that building. At level 5 with 3 members served, 2 gifts remain.
int Country::getClanGiftsCountMax() const {
    constexpr int64_t kClanBuildingTypeId = 1581857;
    if (!Client::sharedInstance()->getMyGuild()->HasGuildAndRole()) {
        return 0;
    }
    const Building* building = Client::sharedInstance()->getCurCity()->getBuildingByTypeID(kClanBuildingTypeId);
    return building ? building->getLevel() : 0;
}

void Country::refreshClanGiftNotif() {
    GameNotificationCenter& notices = *Client::sharedInstance()->getGameNotificationCenter();
    // The remainder falls below zero when more members were served than the current allowance, for
    // example 3 - 5 = -2; the notice is then removed just as at zero.
    getClanGiftsCountRemain() > 0 ? notices.addNotice(NT_CLAN_GIFT) : notices.delNotice(NT_CLAN_GIFT);
}

// Stores the event before asking for the window, so there is something to take when it opens.
void Country::addEpicDropNotif(const go::GameEvent& event, int minDelayMs, int maxDelayMs) {
    keepNewest(epicDrops_, event);
    showEpicDropAfter({minDelayMs, maxDelayMs});
}

bool Country::getNextEpicDropEvent(go::GameEvent& event) {
    const bool taken = takeOldest(epicDrops_, event);
    // Checked after the removal. With three waiting, taking one leaves two and asks for another
    // window in 4000 to 5999 ms; taking the last asks for none.
    if (!epicDrops_.empty()) {
        showEpicDropAfter(kNextEpicDropDelay);
    }
    return taken;
}

// Works like the epic queue, but the window is requested without a delay.
void Country::addRareDropNotif(const cm::RobData& drop) {
    keepNewest(rareDrops_, drop);
    WindowManagerOld::current().pushAutoShowState(WindowManagerOld::RARE_DROP, false);
}

// The window is asked for again while drops remain, so one request leads through the whole queue
// as long as each window takes its drop here.
bool Country::getNextRareDropData(cm::RobData& drop) {
    const bool taken = takeOldest(rareDrops_, drop);
    if (!rareDrops_.empty()) {
        WindowManagerOld::current().pushAutoShowState(WindowManagerOld::RARE_DROP, false);
    }
    return taken;
}
