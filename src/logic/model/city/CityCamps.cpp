/*
 * Keeps a city's camps and spots, two maps keyed by id, in step with incoming records and tells
 * listeners what changed. rebuildCamps fills both maps from a whole city record, while updateCamp
 * and updateSpot apply single add, change and remove records. updateTowersInfo receives complete
 * lists instead, has difference turn them into such records and sends them down the same two
 * paths, so listeners hear of them in the same way. A camp's altar also stands among the city's
 * buildings, which ties the two collections together. The count of finished outposts is worked out
 * afresh from both maps.
 */
#include <algorithm>
#include <cinttypes>
#include <set>

#include "map_command.pb.h"

#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/army/CampStructWrapper.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/map/MapJar.h"
#include "logic/model/notice/GameNotificationCenter.h"

namespace {

/// The records that turn `held` into `wanted`.
template <class Update, class Outpost>
City::Records<Update> difference(const std::map<int64_t, Outpost>& held, const City::Records<Outpost>& wanted,
                                 Outpost* (Update::*outpostOf)()) {
    // An id on both sides gives CHANGE without a look at whether its contents differ. Holding 1
    // and 2 and wanting 2 and 3 gives CHANGE 2, ADD 3 and then REMOVE 1.
    City::Records<Update> records;
    // `outpostOf` is the mutable accessor of the record's payload, which lets camps and spots
    // share this code. The outpost is copied in, so a record stays valid after the map entry it
    // came from is erased.
    const auto add = [&](cm::ActionType action, const Outpost& outpost) {
        Update* record = records.Add();
        record->set_type(action);
        *(record->*outpostOf)() = outpost;
    };
    std::set<int64_t> listed;
    for (const Outpost& outpost : wanted) {
        listed.insert(outpost.id());
        add(held.contains(outpost.id()) ? cm::CHANGE : cm::ADD, outpost);
    }
    for (const auto& [id, outpost] : held) {
        if (!listed.contains(id)) {
            add(cm::REMOVE, outpost);
        }
    }
    return records;
}

}  // namespace

void City::rebuildCamps(const go::City& record) {
    for (const go::Tower& tower : record.owned()) {
        camps_[tower.id()] = tower;
        addAltar(tower);
    }
    // Without a hall there is no stat to measure the counts against, and the notices stay as they
    // are.
    if (const Building* hall = getHall()) {
        GameNotificationCenter& notices = *Client::sharedInstance()->getGameNotificationCenter();
        if (static_cast<double>(camps_.size()) >= hall->getStat(pb::statvalue::CAMP_CAPTURE)) {
            notices.delNotice(NT_CAMP_CAPTURED);
        }
        if (static_cast<double>(spots_.size()) >= hall->getStat(pb::statvalue::CAMP_VAMPIRE)) {
            notices.delNotice(NT_CAMP_BESIEGED);
        }
    }
    for (const go::SpotInfo& spot : record.spots()) {
        spots_[spot.id()] = spot;
    }
}

// Both rebuildCamps and the ADD branch of updateCamp come through here. The REMOVE branch later
// finds the altar again by its building id.
void City::addAltar(const go::Tower& tower) {
    // An absent altar would read as a second building 0, and pass for the hall.
    if (tower.altar().id() != Building::kHallId) {
        addChild(Building::create(tower.altar(), nullptr));
    }
}

bool City::isCampAltar(const Building& building) const {
    // The camps are keyed by tower id, not by altar id, so this has to walk them.
    return std::any_of(camps_.begin(), camps_.end(),
                       [&](const auto& camp) { return camp.second.altar().id() == building.getID(); });
}

// A record is applied only if it fits what is held: ADD needs an unknown id, CHANGE and REMOVE a
// known one. One that does not fit is logged and dropped, and the loop goes on with the next.
void City::updateCamp(const Records<go::UpdateTower>& records) {
    if (getID() < 0) {
        return;
    }
    for (const go::UpdateTower& record : records) {
        const go::Tower& tower = record.tower();
        const auto camp = camps_.find(tower.id());
        const bool held = camp != camps_.end();
        switch (record.type()) {
        case cm::ADD:
            if (held) {
                LOG_ERROR("[CAMP ADD ERROR] Try add allready exist camp");
                break;
            }
            camps_[tower.id()] = tower;
            addAltar(tower);
            announceGarrison();
            // The informer gets the stored copy, not the one inside the record.
            campInformer_.onCampAdd(camps_[tower.id()]);
            break;
        case cm::CHANGE:
            if (!held) {
                LOG_ERROR("[CAMP CHANGE ERROR] recieve update for not exist camp (%d,%" PRId64 ")", getID(),
                          tower.id());
                break;
            }
            camp->second = tower;
            announceGarrison();
            campInformer_.onCampUpdate(camp->second);
            break;
        case cm::REMOVE:
            if (!held) {
                LOG_ERROR("[CAMP REMOVE ERROR] Try remove not exist army)");
                break;
            }
            // A camp without an altar reads as altar id 0, which finds the hall. The comparison
            // with getHall() keeps the hall from being removed along with such a camp.
            if (Building* altar = getBuildingByID(camp->second.altar().id()); altar && altar != getHall()) {
                removeBuilding(altar);
            }
            announceGarrison();
            // The informer is handed a reference into the map, so the erase has to come after this
            // call.
            campInformer_.onCampRemove(camp->second);
            camps_.erase(tower.id());
            break;
        default:
            LOG_ERROR("Bad camp Update %" PRId64 " type %s", tower.id(), ActionType_Name(record.type()).c_str());
        }
    }
}

// Follows the same rules as updateCamp, but a spot has no altar, so the city's buildings are left
// alone.
void City::updateSpot(const Records<go::UpdateSpot>& records) {
    if (getID() < 0) {
        return;
    }
    for (const go::UpdateSpot& record : records) {
        const int64_t id = record.spot().id();
        const bool held = spots_.contains(id);
        switch (record.type()) {
        case cm::ADD:
            if (held) {
                LOG_ERROR("[SPOT ADD ERROR] Try add allready exist spot");
                break;
            }
            spots_[id] = record.spot();
            announceGarrison();
            campInformer_.onSpotAdd(spots_[id]);
            break;
        case cm::CHANGE:
            if (!held) {
                LOG_ERROR("[SPOT CHANGE ERROR] recieve update for not exist spot (%d,%" PRId64 ")", getID(), id);
                break;
            }
            spots_[id] = record.spot();
            announceGarrison();
            campInformer_.onSpotUpdate(spots_[id]);
            break;
        case cm::REMOVE:
            if (!held) {
                LOG_ERROR("[SPOT REMOVE ERROR] Try remove not exist army)");
                break;
            }
            announceGarrison();
            // The id is known to be held here, so the lookup cannot insert an empty spot. As with
            // camps, the entry must outlive this call.
            campInformer_.onSpotRemove(spots_[id]);
            spots_.erase(id);
            break;
        default:
            LOG_ERROR("Bad spot Update %" PRId64 " type %s", id, ActionType_Name(record.type()).c_str());
        }
    }
}

void City::updateTowersInfo(const proto::GetTowersInfo_out& reply) {
    // The list of records is complete before updateCamp starts to change camps_, so the map is
    // never altered while difference walks it.
    updateCamp(difference(camps_, reply.towers(), &go::UpdateTower::mutable_tower));
    updateSpot(difference(spots_, reply.spots(), &go::UpdateSpot::mutable_spot));
}

void City::setMaxGarrison(int count) {
    // std::exchange stores the new value and returns the old one, so setting the same maximum
    // again stays silent.
    if (std::exchange(maxGarrison_, count) != count) {
        announceGarrison();
    }
}

void City::announceGarrison() {
    // The number sent is that of the camps alone; spots are not in it, and neither is the maximum.
    informer_.onGarrisonCountChange(getID(), static_cast<int>(camps_.size()));
}

int City::getFinishedCamps() const {
    int finished = 0;
    for (const auto& [id, camp] : camps_) {
        CampStructWrapper outpost;
        outpost.initWithTower(camp);
        // The bool adds 0 or 1. A camp must also carry an id to count, which is not asked of
        // spots: three camps with ids, one of them producing, and two idle spots give 4.
        finished += camp.has_id() && !outpost.hasProdusing();
    }
    for (const auto& [id, spot] : spots_) {
        CampStructWrapper outpost;
        outpost.initWithLocation(spot);
        finished += !outpost.hasProdusing();
    }
    return finished;
}

void City::updateCampCounters(int64_t /*serverTimeMs*/) {
    // The new count is stored in the condition itself, and listeners are told only when it
    // differs: 2 after 2 is silent, 3 after 2 is announced.
    if (const int finished = getFinishedCamps(); std::exchange(finishedCamps_, finished) != finished) {
        informer_.onFinishCampCounterUpdate(finished);
        Client::sharedInstance()->getMapJar()->onFinishCampCounterUpdate(finished);
    }
}
