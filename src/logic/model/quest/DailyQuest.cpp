/*
 * Keeps the day's quest locations in step with the server's records and answers questions about
 * them. `updateDailyObject` is where locations, the regeneration time and the daily count come in;
 * the counting methods then classify each location by its camp type in static data. The limits are
 * read from the hall of the current city at each call, so they follow its stats without any update
 * here. Attack marks are kept apart from the locations and outlive a new record.
 */
#include "logic/model/quest/DailyQuest.h"

#include "logic/core/Logger.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/map/MapCell.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/rules/StaticData.h"

namespace {

constexpr int kAdventureQuality = 4;
constexpr int kExpeditionsHallLevel = 5;

const Building* hall() {
    return Client::sharedInstance()->getCurCity()->getHall();
}

// Without a hall every limit is 0.
int hallStat(pb::statvalue::StatName name) {
    return hall() ? truncatedTo<int>(hall()->getStat(name)) : 0;
}

GameNotificationCenter& notices() {
    return *Client::sharedInstance()->getGameNotificationCenter();
}

bool isExpedition(const go::TowerType& camp) {
    return camp.has_expeditiontypeid() && camp.expeditiontypeid() != 0;
}

bool isAdventure(const go::TowerType& camp) {
    return camp.has_quality() && camp.quality() >= kAdventureQuality;
}

// Counts the locations whose camp type static data knows; others are skipped. The predicate gets
// whether the target type is `TT_EXT`, then the camp.
template <class Predicate>
int countCamps(const std::vector<cm::Location>& locations, Predicate matches) {
    return static_cast<int>(std::count_if(locations.begin(), locations.end(), [&](const cm::Location& location) {
        const go::TowerType* camp = StaticData::find(StaticData::current().getCampTypeMap(), location.citytypeid());
        return location.has_citytypeid() && camp && matches(location.targettype() == cm::TT_EXT, *camp);
    }));
}

}  // namespace

void DailyQuest::updateDailyObject(const go::UserQuestObject& record) {
    // Without a hall the whole record is dropped, including its regeneration time.
    if (!hall()) {
        return;
    }
    if (record.has_regeneratat()) {
        regenerateAt_ = record.regeneratat();
    }
    if (record.has_avaliablequestscount() && record.daylysize() != dailyCount_) {
        dailyCount_ = record.daylysize();
        // Only a notice that is already showing is refreshed. A count going from 3 to 2 adds it
        // again with the new number, and one going from 2 to 0 removes it.
        if (notices().exists(NT_DAILY_QUESTS)) {
            dailyCount_ < 1 ? removeNotice() : addNotice();
        }
    }
    // An empty list means that nothing changed, not that the objects are gone; `clearLocations`
    // does that.
    if (record.locs().empty()) {
        return;
    }

    const auto isHeld = [&](const cm::Location& location) {
        return std::any_of(locations_.begin(), locations_.end(), [&](const cm::Location& held) {
            return held.id() == location.id() && held.citytypeid() == location.citytypeid() &&
                   held.zonex() == location.zonex() && held.zoney() == location.zoney();
        });
    };
    // The current targets survive only if the record brings nothing new. With 5, 7 and 9 held, a
    // record of 5 and 9 keeps them, while 5 and 8 clears them. This must run before `locations_`
    // is overwritten, as it compares with the old list.
    if (record.locs_size() > std::ssize(locations_) ||
        !std::all_of(record.locs().begin(), record.locs().end(), isHeld)) {
        Client::sharedInstance()->getCurrentTargets().clear();
    }
    locations_.assign(record.locs().begin(), record.locs().end());
    std::sort(locations_.begin(), locations_.end(), [](const auto& a, const auto& b) { return a.id() < b.id(); });
}

bool DailyQuest::isDailyObjectById(int64_t id) const {
    return std::any_of(locations_.begin(), locations_.end(), [&](const auto& location) { return location.id() == id; });
}

bool DailyQuest::isCouldExpire(int64_t id) const {
    // With no regeneration time known, nothing counts as expiring.
    if (regenerateAt_ <= 0) {
        return false;
    }
    const City& city = *Client::sharedInstance()->getCurCity();
    const auto speed = static_cast<float>(hall() ? hall()->getStat(pb::statvalue::UNIT_SPEED, 1) : 1);
    const MapCell cell = cellOfId(id);
    const int dx = cell.x - city.getX();
    const int dy = cell.y - city.getY();
    // An army that would arrive exactly at the regeneration is still in time: with 60 left, a
    // march of 60 gives false and one of 61 gives true.
    return saturatedDifference(regenerateAt_, ProcessCenter::now()) < StaticData::current().getMarchTime(dx, dy, speed);
}

// The mark stays until `delAttackedObjectId` takes it away, even when the location itself is
// replaced.
void DailyQuest::addAttackedObjectId(int64_t id, int64_t towerTypeId) {
    if (isDailyObjectById(id)) {
        LOG_WARNING("addAttackedObjectId %lld (type=%lld)", static_cast<long long>(id),
                    static_cast<long long>(towerTypeId));
        attacked_.insert(id);
    }
}

int DailyQuest::getMaxQuestCount() const {
    return hallStat(pb::statvalue::QUESTS_PER_DAY);
}

int DailyQuest::getMaxAdventuresCount() const {
    return hallStat(pb::statvalue::QUESTS_PER_DAY4PLUS);
}

int DailyQuest::getMaxExpeditionsCount() const {
    return hallStat(pb::statvalue::QUESTS_PER_DAY_EXP);
}

bool DailyQuest::isExpeditionsAvailable() const {
    return hall() && hall()->getLevel() >= kExpeditionsHallLevel;
}

// The three counts are not a partition. An external expedition camp of quality 4 counts as an
// adventure and as an expedition, but not here; a camp that is not external can only count as an
// adventure.
int DailyQuest::getAvaliableQuestCount() const {
    return countCamps(locations_,
                      [](bool external, auto& camp) { return external && !isExpedition(camp) && !isAdventure(camp); });
}

int DailyQuest::getAdventuresCount() const {
    return countCamps(locations_, [](bool, auto& camp) { return isAdventure(camp); });
}

int DailyQuest::getExpeditionsCount() const {
    return countCamps(locations_, [](bool external, auto& camp) { return external && isExpedition(camp); });
}

void DailyQuest::addNotice() {
    notices().addDailyAction(dailyCount_, getMaxQuestCount());
}

void DailyQuest::removeNotice() {
    notices().delNotice(NT_DAILY_QUESTS);
}
