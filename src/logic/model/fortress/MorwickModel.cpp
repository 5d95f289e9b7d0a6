/*
 * Describes one fortress and answers what the player and the clan can do there. Both `init`
 * overloads set the location and its static type through `initLocation`; the one with a
 * `MorwickInfo` also stores the clan's record, from which scores, rankings and finished rooms are
 * derived on request. Answers that depend on the current period, the clan or the armies are read
 * from the `Client`'s other models at each call, so they can change without a new `init`.
 */
#include "logic/model/fortress/MorwickModel.h"

#include <algorithm>
#include <cmath>

#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/map/MapJar.h"
#include "logic/rules/StaticData.h"

using pb::constants::GlobalConstants;
using pb::morwick::ClanResult;
using pb::morwick::FightRoomResult;

namespace {

int64_t myId() {
    return Client::sharedInstance()->getUser().id();
}

const MorwickWorldModel& world() {
    return *Client::sharedInstance()->getMorwickWorldModel();
}

const go::TowerType* campTypeOf(const cm::Location& location) {
    return StaticData::find(StaticData::current().getCampTypeMap(), location.citytypeid());
}

// Higher score first; on equal scores the clan that entered earlier. Scores of 50 entered at 200,
// 70 at 300 and 50 at 100 come out as 70, 50 at 100, 50 at 200.
bool clanResultSorter(const ClanResult& a, const ClanResult& b) {
    return a.score() != b.score() ? a.score() > b.score() : a.entertimems() < b.entertimems();
}

}  // namespace

void MorwickModel::init(const cm::Location& location) {
    initLocation(location);
    hasInfo_ = false;
    info_.Clear();
    myScore_ = 0;
}

void MorwickModel::init(const pb::morwick::MorwickInfo& info) {
    hasInfo_ = true;
    info_ = info;
    initLocation(info.location());
    if (info.has_myclanresults()) {
        myScore_ = 0;
        for (const FightRoomResult& result : info.myclanresults().results()) {
            // The results hold rooms of all the clan's members; only the player's own are added
            // up.
            myScore_ += result.userid() == myId() ? result.score() : 0;
        }
    }
}

// If the camp type or its fortress type is not found, `type_` keeps its previous value.
void MorwickModel::initLocation(const cm::Location& location) {
    location_ = location;
    if (const go::TowerType* camp = campTypeOf(location)) {
        if (const auto* type = StaticData::find(StaticData::current().getMorwickTypeMap(), camp->morwicktypeid())) {
            type_ = *type;
        }
    }
}

void MorwickModel::resupply() {
    // A bare location has to be left alone: setting a provision on it would make `isPurchased`
    // true.
    if (hasInfo_) {
        info_.set_provision(type_.provisions());
    }
}

// Joins the zone and the place within it into one map coordinate: zone 3 and inner place 5 give 3
// * `kSize` + 5. `getAttackArmies` compares this with the armies' targets.
int MorwickModel::getX() const {
    return location_.zonex() * mclient::MapJar::kSize + location_.inzonex();
}

int MorwickModel::getY() const {
    return location_.zoney() * mclient::MapJar::kSize + location_.inzoney();
}

std::string MorwickModel::getPictureName() const {
    const go::TowerType* camp = campTypeOf(location_);
    return camp && !camp->baseresourcename().empty() ? camp->baseresourcename() + ".png" : "";
}

int MorwickModel::getResetPrice() const {
    const StaticData& data = StaticData::current();
    const int64_t step = data.getGlobalIntByKey(GlobalConstants::kMorwickBuyProvisionStepFieldNumber);
    const int64_t start = data.getGlobalIntByKey(GlobalConstants::kMorwickBuyProvisionStartPriceFieldNumber);
    // The price doubles after every `step` purchases, and a step of 0 keeps it at the start price
    // instead of dividing by zero. With step 3 and start price 10, a counter of 0 or 1 gives 10, a
    // counter of 2 gives 20 and a counter of 5 gives 40.
    const int64_t doublings = step == 0 ? 0 : (int64_t{getBuyCounter()} + 1) / step;
    return truncatedTo<int>(std::floor(std::pow(2.0, doublings)) * static_cast<double>(start));
}

// Looks only for a robbery by the player in the current period. Whether the fortress is won and
// the player has scored is not checked here.
bool MorwickModel::hasAward() const {
    return hasInfo_ && std::none_of(info_.robberies().begin(), info_.robberies().end(), [](const cm::RobResult& rob) {
               return rob.userid() == myId() && rob.phase() == world().getPeriodIndex();
           });
}

// The order of the checks decides which reason is reported when several apply. The membership
// check also has to precede `getMe`, which would give an empty member to a player without a clan.
MorwickModel::PurchaseCode MorwickModel::checkAffordability() const {
    MyGuild& clan = *Client::sharedInstance()->getMyGuild();
    if (!clan.HasGuild() || clan.getRole() == pb::guild::NOTINGUILD) {
        return NO_CLAN;
    }
    if (isPurchased()) {
        return ALREADY_BOUGHT;
    }
    if (clan.getMe().jointimems() > world().getStartFightTimeMs()) {
        return JOINED_TOO_LATE;
    }
    // A type that is already active needs neither the role nor a free place among the active
    // types.
    if (world().getActiveMorwickByTypeId(type_.id())) {
        return CAN_BUY;
    }
    if (clan.getRole() != pb::guild::HEAD_HELPER) {
        return hasInfo_ ? CAN_BUY : ROLE_TOO_LOW;
    }
    return world().getActiveTypeCount() >= world().getActiveTypeMax() ? TOO_MANY_TYPES : CAN_BUY;
}

std::vector<ClanResult> MorwickModel::getClanResults() const {
    if (!hasInfo_) {
        return {};
    }
    std::vector<ClanResult> results(info_.otherclanresults().begin(), info_.otherclanresults().end());
    // The own clan is kept apart from the others in the message, so it is added before sorting.
    results.push_back(info_.myclanresults());
    std::stable_sort(results.begin(), results.end(), clanResultSorter);
    return results;
}

std::vector<cm::RatingValue> MorwickModel::getAggregateClanResult() const {
    std::map<int64_t, int64_t> totals;
    for (const FightRoomResult& result : info_.myclanresults().results()) {
        totals[result.userid()] += result.score();
    }
    std::vector<std::pair<int64_t, int64_t>> ranked(totals.begin(), totals.end());
    // The map lists users by id and the sort is stable, so members with equal totals stay in order
    // of id. Totals of 15 for users 3 and 7 and 20 for user 9 rank as 9, 3, 7.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });

    MyGuild& clan = *Client::sharedInstance()->getMyGuild();
    std::vector<cm::RatingValue> ranking;
    int64_t place = 0;
    for (const auto& [userId, total] : ranked) {
        ++place;  // A member who has left still takes up a place.
        // Someone no longer in the clan comes back without an id and gets no row. If user 9 above
        // had left, the list would start with user 3 at place 2.
        if (const pb::guild::GuildMember member = clan.getMemberById(userId); member.has_id()) {
            cm::RatingValue& row = ranking.emplace_back();
            row.set_id(place);
            row.set_userid(userId);
            row.set_value(total);
            *row.mutable_sud_() = member.sud_();
        }
    }
    return ranking;
}

std::map<int64_t, FightRoomResult> MorwickModel::getTodayFinishedRooms() const {
    if (!isPurchased()) {
        return {};
    }
    // Periods count from 0, so in peace the last one is the divider minus 1: a divider of 4 gives
    // period 3.
    const int64_t period =
        world().getPhase() == MorwickWorldModel::PEACE
            ? StaticData::current().getGlobalIntByKey(GlobalConstants::kMorwickFightTimeDividerFieldNumber) - 1
            : world().getPeriodIndex();
    std::map<int64_t, FightRoomResult> rooms;
    for (const FightRoomResult& result : info_.myclanresults().results()) {
        // Matching the buy counter drops fights from before the latest purchase, so their rooms no
        // longer count as finished.
        if (result.userid() == myId() && result.phase() == period && result.buycounter() == getBuyCounter()) {
            rooms[result.roomid()] = result;
        }
    }
    return rooms;
}

std::map<int64_t, mclient::Army*> MorwickModel::getAttackArmies() const {
    std::map<int64_t, mclient::Army*> armies;
    for (mclient::Army* army : Client::sharedInstance()->getCurCity()->getArmyAttack()) {
        const mclient::TargetData& target = army->getTarget();
        // On its way out means not turned back, with an attack id set and no return id yet.
        const bool outbound = !army->getBack() && !army->getAttackFtId().empty() && army->getReturnFtId().empty();
        if (outbound && target.wx == getX() && target.wy == getY() &&
            std::count(type_.roomids().begin(), type_.roomids().end(), target.roomId) > 0) {
            // Should two armies head for the same room, the later one in the city's list takes the
            // entry.
            armies[target.roomId] = army;
        }
    }
    return armies;
}
