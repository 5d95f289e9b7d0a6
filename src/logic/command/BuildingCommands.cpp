/*
 * Builds the requests for placing, moving, upgrading, speeding up, cancelling and collecting, and
 * predicts the effect of some of them before the server answers. Each create() fills the request;
 * initFake() later reads it back with the model and writes two deltas. The apply delta holds the
 * expected change, and the discard delta holds what takes amounts, positions or mined stock back.
 * A false result means that no prediction was made, as with unknown ids. The helpers pass null
 * along, so one check at the end covers a missing city, building or type.
 */
#include "logic/command/BuildingCommands.h"

#include <algorithm>
#include <cinttypes>

#include "engine/base/Log.h"
#include "logic/command/cmdDelta.h"
#include "logic/core/Numbers.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/ports/CityViews.h"

namespace gameCommand {
namespace {

using pb::process::Process;
namespace stat = pb::statvalue;

// Diamonds are missing from this table because they belong to the user rather than to a city, and
// pay() takes them separately.
constexpr std::pair<stat::StatName, cm::Resource> kPrices[] = {
    {stat::UPGRADE_PRICE_ORE, cm::ORE},
    {stat::UPGRADE_PRICE_GOLD, cm::GOLD},
    {stat::UPGRADE_PRICE_WOOD, cm::WOOD},
};

/// Writes amounts into a command's two deltas, with opposite signs.
struct Prediction {
    // The two are kept in balance: a gain of 50 writes +50 here and -50 into `discard`, so
    // applying both leaves the amount as it was.
    cmdDelta& apply;
    cmdDelta& discard;

    void gainDiamonds(int64_t count) const {
        apply.setDiamonds(count);
        discard.setDiamonds(-count);
    }

    void gain(const City& city, cm::Resource resource, int64_t count) const {
        apply.addAmount(city.getID(), resource, count);
        discard.addAmount(city.getID(), resource, -count);
    }
};

City* findCity(const ModelPack& pack, int cityId) {
    City* city = pack.country->CityByID(cityId);
    // The country answers an unknown id with a shared empty city. Turning that into null lets
    // callers test for it like any other missing object.
    if (city == City::emptyCity) {
        engine::trace("=FAKE= bad city id = %d", cityId);
        return nullptr;
    }
    return city;
}

// A null city passes through silently, since findCity() has logged it already. This allows the two
// lookups to be chained.
Building* findBuilding(const City* city, int buildingId) {
    Building* building = city ? city->getBuildingByID(buildingId) : nullptr;
    if (city && !building) {
        engine::trace("=FAKE= bad building id = %d for city %d", buildingId, city->getID());
    }
    return building;
}

/// The type at that level, under the city's modifiers. Null for an unknown type.
const Building* preview(City* city, int level, int64_t typeId) {
    Building* building = Building::create(level, typeId);
    if (building) {
        building->previewUnder(city);
    } else {
        engine::trace("[cmd] Could find such building type %" PRId64, typeId);
    }
    return building;
}

// A negative stat counts as zero, so it can never turn a price into a gain or a build time into a
// finish before the start.
float positiveStat(const Building& building, stat::StatName name) {
    return std::max(0.0f, static_cast<float>(building.getStat(name)));
}

int64_t buildTimeMs(const Building& target) {
    // The stat is in seconds: 1.5 gives 1500 ms.
    return truncatedTo<int64_t>(positiveStat(target, stat::UPGRADE_TIME) * 1000);
}

/// The diamonds make up for what the city lacks, so no resource goes below zero.
void pay(const Prediction& prediction, const City& city, const Building& target, int64_t diamonds) {
    if (diamonds > 0) {
        prediction.gainDiamonds(-diamonds);
    }
    for (const auto& [name, resource] : kPrices) {
        if (const float price = positiveStat(target, name); price > 0) {
            const int64_t held = city.getCurrentAmount(cm::OT_RESOURCE, resource);
            // With a price of 500 and 300 held, the apply delta gets -300 and the discard delta
            // +300. The missing 200 is what the diamonds cover.
            prediction.gain(city, resource, -std::min(truncatedTo<int64_t>(price), held));
        }
    }
}

// Makes a process that starts now and ends after the given duration. The caller has to add it to a
// delta.
Process startWork(City& city, int buildingId, pb::process::BuildingState state, int64_t durationMs) {
    Process process;
    process.set_id(city.getIdPool().getProcessId());
    // A new process has the same value for both ids.
    process.set_ftid(process.id());
    process.set_cityid(city.getID());
    process.set_buildingid(buildingId);
    process.set_buildingstate(state);
    process.set_starttimems(ProcessCenter::now());
    process.set_finishtimems(process.starttimems() + durationMs);
    process.set_processtype(pb::process::NORMAL);
    process.set_processoutput(pb::process::TO_BUILDING);
    process.set_value(0);
    process.set_towerid(0);
    process.set_spec(0);
    process.set_speed(0);
    process.set_maxcapacity(0);
    process.set_startvalue(0);
    return process;
}

// Takes place and type from the request but id and level from the caller, so it serves a new site
// and a moved building alike.
go::Building placed(const proto::CBPlaceBuilding_in& request, int id, int level) {
    go::Building record;
    record.set_id(id);
    record.set_cityid(request.cityid());
    record.set_buildingtypeid(request.buildingtype());
    record.set_x(request.atx());
    record.set_y(request.aty());
    record.set_level(level);
    record.set_columnid(kNone);
    record.set_armyid(kNone);
    return record;
}

}  // namespace

// A `buildingId` of kNone asks for a new building; any other id moves that one to the given place.
CBPlaceBuilding* CBPlaceBuilding::create(int cityId, int64_t buildingType, int buildingId, int atX, int atY,
                                         int diamonds) {
    In in = requestFor(cityId, buildingId);
    in.set_buildingtype(buildingType);
    in.set_atx(atX);
    in.set_aty(atY);
    if (diamonds > 0) {
        in.set_diamonds(diamonds);
    }
    return make(in);
}

bool CBPlaceBuilding::initFake(const ModelPack& pack) {
    resetPrediction(true);
    City* city = findCity(pack, request_.cityid());
    // Price and time come from level 1, the level that the construction leads to, though the new
    // site itself is recorded at level 0.
    const Building* target = city ? preview(city, 1, request_.buildingtype()) : nullptr;
    if (!target) {
        return false;
    }

    if (request_.buildingid() == kNone) {
        pay({*applyDelta_, *discardDelta_}, *city, *target, request_.diamonds());
        go::Building site = placed(request_, city->getIdPool().getBuildingId(), 0);
        site.set_state(pb::process::BUILDING);
        applyDelta_->add(cm::ADD, site);
        // A building that takes no time gets no process. Otherwise the process refers to the site
        // by the id just assigned to it.
        if (const int64_t durationMs = buildTimeMs(*target); durationMs > 0) {
            applyDelta_->add(cm::ADD, startWork(*city, site.id(), pb::process::BUILDING, durationMs));
        }
        return true;
    }

    const Building* building = findBuilding(city, request_.buildingid());
    if (!building) {
        return false;
    }
    // Moving costs nothing and keeps id and level. One record serves both deltas: moving from
    // (3,4) to (7,8) puts (7,8) into apply, then the record is set back to (3,4) for discard.
    go::Building moved = placed(request_, building->getID(), building->getLevel());
    applyDelta_->add(cm::CHANGE, moved);
    moved.set_x(building->getX());
    moved.set_y(building->getY());
    discardDelta_->add(cm::CHANGE, moved);
    return true;
}

CBUpgrade* CBUpgrade::create(int cityId, int buildingId, int diamonds) {
    In in = requestFor(cityId, buildingId);
    if (diamonds > 0) {
        in.set_diamonds(diamonds);
    }
    return make(in);
}

bool CBUpgrade::initFake(const ModelPack& pack) {
    resetPrediction(true);
    City* city = findCity(pack, request_.cityid());
    const Building* building = findBuilding(city, request_.buildingid());
    // The next level decides price and time, so a building at level 3 is charged for level 4.
    const Building* target = building ? preview(city, building->getLevel() + 1, building->getTypeID()) : nullptr;
    if (!target) {
        return false;
    }
    const auto diamondPrice = truncatedTo<int64_t>(positiveStat(*target, stat::UPGRADE_PRICE_DIAMOND));
    // Diamonds that replace missing resources and the level's own diamond price are charged
    // together: 20 and 50 take 70.
    pay({*applyDelta_, *discardDelta_}, *city, *target, request_.diamonds() + diamondPrice);
    applyDelta_->add(cm::ADD, startWork(*city, building->getID(), pb::process::BUILDINGUPGRADE, buildTimeMs(*target)));
    return true;
}

CBSpeedUp* CBSpeedUp::create(int cityId, int buildingId, const std::string& ftId, int /*diamonds*/) {
    In in = requestFor(cityId, buildingId);
    in.set_ftid(ftId);
    return make(in);
}

// Speeding up is never predicted. The lookups only serve the log, which tells a known process from
// a wrong id.
bool CBSpeedUp::initFake(const ModelPack& pack) {
    resetPrediction(false);
    if (const Building* building = findBuilding(findCity(pack, request_.cityid()), request_.buildingid())) {
        if (building->getProcesses().contains(request_.ftid())) {
            engine::trace("=FAKE= no expectation for such type of procees (couldn't be execute as the fake)");
        } else {
            engine::trace("=FAKE= bad proces ftid = %s for (%d,%d)", request_.ftid().c_str(), request_.buildingid(),
                          request_.cityid());
        }
    }
    return false;
}

CBCancel* CBCancel::create(int cityId, int buildingId, const std::string& ftId) {
    In in = requestFor(cityId, buildingId);
    in.set_ftid(ftId);
    return make(in);
}

// The deltas are reset but stay unfilled, so a cancellation shows its effect through the server's
// answer alone.
bool CBCancel::initFake(const ModelPack&) {
    resetPrediction(false);
    return false;
}

TechPickUp* TechPickUp::create(const std::string& processId, int cityId, int buildingId) {
    In in;
    in.set_processid(processId);
    in.set_buildingid(buildingId);
    TechPickUp* command = make(in);
    // The request has no field filled for the city, so the command keeps the id itself for the
    // prediction.
    command->cityId_ = cityId;
    return command;
}

bool TechPickUp::initFake(const ModelPack& pack) {
    resetPrediction(true);
    const City* city = findCity(pack, cityId_);
    const Building* mine = findBuilding(city, request_.buildingid());
    if (!mine) {
        return false;
    }

    const Prediction prediction{*applyDelta_, *discardDelta_};
    const auto resource = static_cast<cm::Resource>(mine->getMineResourceType());
    const auto mined = truncatedTo<int64_t>(mine->getMineAmount());
    int64_t collected = mined;
    if (resource == cm::DIAMOND) {
        // Diamonds have no storage limit here, so the whole yield is credited.
        prediction.gainDiamonds(mined);
    } else if (resource == cm::ORE || resource == cm::GOLD || resource == cm::WOOD) {
        const int64_t room = city->getResourceCapacity(resource) - city->getCurrentAmount(cm::OT_RESOURCE, resource);
        // A city may hold more than its capacity, and the lower bound of 0 keeps that from
        // becoming a loss. With capacity 1000, 950 held and 80 mined, 50 are collected; with 1100
        // held, none are.
        collected = std::min(mined, std::max<int64_t>(room, 0));
        if (collected > 0) {
            prediction.gain(*city, resource, collected);
        }
    }

    Process process;
    process.set_id(request_.processid());
    process.set_cityid(cityId_);
    process.set_buildingid(mine->getID());
    process.set_processtype(pb::process::MINING);
    // The building takes its resource from every record of its mining process, even from one that names none.
    process.set_spec(resource);
    // The record is first filled for the discard delta: the mine gets back the amount it held,
    // counted from this moment.
    process.set_starttimems(ProcessCenter::now());
    process.set_value(mined);
    process.set_startvalue(mined);
    discardDelta_->add(cm::CHANGE, process);

    // The same record is then changed for the apply delta, where the mine is empty and producing
    // again. Its start time stays the moment of collection.
    process.set_buildingstate(pb::process::PRODUCING);
    process.set_finishtimems(0);
    process.set_value(0);
    process.set_startvalue(0);
    applyDelta_->add(cm::CHANGE, process);

    // A yield that the server counts floats up with its reply.
    if (mined > 0 && mine->getBuildingView() && !isCountedYield(resource)) {
        // The view receives what fitted into the store, not what was mined: 50 in the example
        // above. Since the condition tests `mined`, a full store can still report 0.
        CityViews::get().onCollected(mine->getBuildingView(), collected, resource);
    }
    return true;
}

}  // namespace gameCommand
