/*
 * Runs the city's buildings: placing, moving, upgrading, cancelling and removing them, and
 * emptying mines. A request is checked, paid for and then either carried out at once or given a
 * timed process inside the building. On each tick finishDueWork picks up the processes whose time
 * has come, raises or clears the building and pushes a task with the changes. Mines use a process
 * too, but one without an end, whose yield is worked out from elapsed time whenever it is needed.
 * The building's level stays at the old value until the work ends, and both the pricing and the
 * refunds rely on that.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "city_builder_command.pb.h"
#include "city_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/LevelUps.h"
#include "sandbox/features/Quests.h"
#include "sandbox/features/Tasks.h"

// Free cells, workers and building limits are left to the client.
namespace sandbox {
namespace {

namespace stat = pb::statvalue;
using pb::process::BUILDING;
using pb::process::BUILDINGUPGRADE;
using pb::process::DESTROYING;

// A place request with this id, or with none, buys a new building; with another id it moves the
// building that has it.
constexpr int kNewBuilding = -1;
/// A mine rests this long once emptied, so that the next tap on it opens its menu instead of collecting again.
constexpr std::int64_t kMineRestMs = 30'000;

// The level is the one whose price is wanted: upgrades pass the level to be reached, the clearing
// of rocks and trees passes the present one.
Price priceOf(const go::BuildingType& type, int level) {
    return {
        {cm::GOLD, statOf(type, level, stat::UPGRADE_PRICE_GOLD)},
        {cm::ORE, statOf(type, level, stat::UPGRADE_PRICE_ORE)},
        {cm::WOOD, statOf(type, level, stat::UPGRADE_PRICE_WOOD)},
        {cm::DIAMOND, statOf(type, level, stat::UPGRADE_PRICE_DIAMOND)},
    };
}

// The state is tested as a mask, so one of the three bits is enough. PRODUCING, which runMine
// gives its process, is not among them, so a mine at work can still be upgraded or removed.
bool isWork(const Process& process) {
    return (process.buildingstate() & (BUILDING | BUILDINGUPGRADE | DESTROYING)) != 0;
}

go::Building& idleBuildingOf(Realm& realm, int buildingId) {
    go::Building& building = buildingOf(realm, buildingId);
    if (std::any_of(building.processes().begin(), building.processes().end(), isWork)) {
        throw Refusal{cm::BUSY};
    }
    return building;
}

// There must be a step for exactly the next level: at level 5, with steps up to 5, the upgrade is
// refused. Both callers ask this before they pay, so a refused upgrade costs nothing.
const go::BuildingType& upgradableTypeOf(Realm& realm, const go::Building& building) {
    const go::BuildingType& type = buildingTypeOf(realm, building.buildingtypeid());
    if (std::none_of(type.levelsteps().begin(), type.levelsteps().end(),
                     [&](const auto& step) { return step.level() == building.level() + 1; })) {
        throw Refusal{cm::OUTOFLEVELS};
    }
    return type;
}

Process* miningOf(go::Building& building) {
    for (Process& process : *building.mutable_processes()) {
        if (process.processtype() == pb::process::MINING) {
            return &process;
        }
    }
    return nullptr;
}

// What was there at the start plus the yield since, up to the capacity. With 100 at the start, a
// speed of 600 an hour and half an hour gone, 100 + 300 = 400, or 350 if that is the capacity.
// Multiplying before dividing keeps the part of an hour that a division first would drop.
std::int64_t minedBy(const Process& mining, std::int64_t nowMs) {
    return std::min(mining.startvalue() + mining.speed() * (nowMs - mining.starttimems()) / kHourMs,
                    mining.maxcapacity());
}

/// Starts a mine, or lets it go on at the pace of its present level.
void runMine(Realm& realm, go::Building& building, proto::Update& update) {
    // Level 0 is a building still under construction; its mine starts when raiseLevel brings it to
    // level 1.
    const go::BuildingType* type = findById(realm.world().data.buildingtypes(), building.buildingtypeid());
    if (!type || type->function() != go::MINE || building.level() < 1) {
        return;
    }
    Process* running = miningOf(building);
    Process& mining = running ? *running : startProcess(realm, building, pb::process::PRODUCING, 0);
    // The yield so far is settled first, while the process still has its old start time, speed and
    // capacity. Setting any of those earlier would count the past hours at the new pace. A mine
    // holding 400 when its level rises goes on from 400 at the new speed.
    mining.set_startvalue(minedBy(mining, realm.nowMs()));
    mining.set_starttimems(realm.nowMs());
    // A mine has no end. As 0 lies before any present time, finishDueWork has to ask isWork before
    // it compares times.
    mining.set_finishtimems(0);
    mining.set_processtype(pb::process::MINING);
    mining.set_processoutput(pb::process::TO_RESOURCE);
    mining.set_spec(type->output());
    mining.set_speed(statOf(*type, building.level(), stat::PRODUCTIVITY));
    mining.set_maxcapacity(statOf(*type, building.level(), stat::CAPACITY));
    report(update, running ? cm::CHANGE : cm::ADD, mining);
}

// Reports only the process; the callers report the building themselves, as added or as changed.
// The result refers to the process kept in the building, from which they fill in the reply.
const Process& startWork(Realm& realm, go::Building& building, pb::process::BuildingState state, std::int64_t seconds,
                         proto::Update& update) {
    building.set_state(state);
    Process& work = startProcess(realm, building, state, seconds);
    work.set_processoutput(pb::process::TO_BUILDING);
    report(update, cm::ADD, work);
    return work;
}

void raiseLevel(Realm& realm, go::Building& building, proto::Update& update) {
    building.set_level(building.level() + 1);
    building.set_state(pb::process::FREE);
    report(update, cm::CHANGE, building);
    // Has to follow the new level, since runMine takes speed and capacity from it and does nothing
    // below level 1.
    runMine(realm, building, update);
    offerLevelPrizes(realm, building, update);
}

// The building must be the city's own element and not a copy, because it is found by its address.
// It is reported before it is erased, and the caller's reference must not be used afterwards.
void demolish(Realm& realm, const go::Building& building, proto::Update& update) {
    report(update, cm::REMOVE, building);
    auto& buildings = *realm.city().mutable_building();
    buildings.erase(std::find_if(buildings.begin(), buildings.end(),
                                 [&](const go::Building& other) { return &other == &building; }));
}

/// Of a drop the sandbox gives only the resources, each at its most.
void clearAway(Realm& realm, const go::Building& building, proto::Update& update) {
    const go::BuildingType& type = buildingTypeOf(realm, building.buildingtypeid());
    // Read before demolish, which takes the building away. A drop id that matches no drop yields
    // nothing.
    const std::int64_t dropId = statOf(type, building.level(), stat::DROP_ID_AFTER_DEMOLISH);
    demolish(realm, building, update);
    if (const go::Drop* drop = findById(realm.world().data.drop(), dropId)) {
        for (const go::DropLine& line : drop->lines()) {
            if (line.droptype() == cm::OT_RESOURCE && cm::Resource_IsValid(static_cast<int>(line.dropspec()))) {
                earn(realm, static_cast<cm::Resource>(line.dropspec()), line.maxdropvalue(), update);
            }
        }
    }
}

template <class Task>
void announce(Realm& realm, proto::MessageIds id, const Process& work, const proto::Update& update) {
    Task task;
    *task.mutable_process() = work;
    realm.push(id, task, update);
}

void finishDueWork(Realm& realm) {
    // Copies, gathered before anything is finished: ending work removes processes and may erase
    // buildings, which would upset the loop over them. The building is then looked up again by id
    // for each piece of work. Work whose finish time equals the present moment counts as due.
    std::vector<Process> due;
    for (const go::Building& building : realm.city().building()) {
        std::copy_if(
            building.processes().begin(), building.processes().end(), std::back_inserter(due),
            [&](const Process& process) { return isWork(process) && process.finishtimems() <= realm.nowMs(); });
    }
    for (const Process& work : due) {
        go::Building& building = buildingOf(realm, work.buildingid());
        proto::Update update;
        endProcess(building, work, update);
        if (work.buildingstate() == DESTROYING) {
            clearAway(realm, building, update);
            announce<proto::CBRemoveBuilding_task>(realm, proto::CBRemoveBuilding, work, update);
        } else if (work.buildingstate() == BUILDING) {
            raiseLevel(realm, building, update);
            followQuestsNow(realm);
            announce<proto::CBPlaceBuilding_task>(realm, proto::CBPlaceBuilding, work, update);
        } else {
            raiseLevel(realm, building, update);
            // The quests that the new level finishes are told first, so that the game knows them when it hears of the
            // level, as a lesson that goes on from the upgrade to its quest does.
            followQuestsNow(realm);
            announce<proto::CBUpgrade_task>(realm, proto::CBUpgrade, work, update);
        }
    }
}

/// The mines of a sample need no process of their own.
void startIdleMines(Realm& realm) {
    proto::Update update;
    for (go::Building& building : *realm.city().mutable_building()) {
        // Mines already running are passed over, or each tick would settle and report them anew.
        if (!miningOf(building)) {
            runMine(realm, building, update);
        }
    }
    // Nothing is pushed unless a mine has started, as runMine leaves the update empty for other
    // buildings.
    if (!update.processes().empty()) {
        realm.pushUpdate(update);
    }
}

void place(Realm& realm, const proto::CBPlaceBuilding_in& request, proto::CBPlaceBuilding_out& reply) {
    proto::Update& update = *reply.mutable_update();
    if (request.has_buildingid() && request.buildingid() != kNewBuilding) {
        go::Building& building = buildingOf(realm, request.buildingid());
        building.set_x(request.atx());
        building.set_y(request.aty());
        report(update, cm::CHANGE, building);
        reply.set_buildingid(building.id());
        return;
    }

    const go::BuildingType& type = buildingTypeOf(realm, request.buildingtype());
    // Paid before the building is added, so that a refused payment leaves no building behind.
    pay(realm, priceOf(type, 1), update, request.diamonds());
    go::Building& building = *realm.city().add_building();
    building.set_id(nextId(realm));
    building.set_cityid(realm.city().id());
    building.set_buildingtypeid(type.id());
    building.set_x(request.atx());
    building.set_y(request.aty());
    if (const std::int64_t seconds = statOf(type, 1, stat::UPGRADE_TIME); seconds > 0) {
        // Level 0 marks the site until finishDueWork raises it to 1. A type without a building
        // time starts at level 1 below, with no process.
        building.set_level(0);
        const Process& work = startWork(realm, building, BUILDING, seconds, update);
        reply.set_ftid(work.ftid());
        reply.set_completetime(work.finishtimems());
    } else {
        building.set_level(1);
        building.set_state(pb::process::FREE);
        runMine(realm, building, update);
    }
    report(update, cm::ADD, building);
    reply.set_buildingid(building.id());
}

void upgrade(Realm& realm, const proto::CBUpgrade_in& request, proto::CBUpgrade_out& reply) {
    proto::Update& update = *reply.mutable_update();
    go::Building& building = idleBuildingOf(realm, request.buildingid());
    const go::BuildingType& type = upgradableTypeOf(realm, building);
    // Price and time are those of the level to be reached: a building at level 3 pays for level 4
    // and stays at 3 until the work ends.
    const int level = building.level() + 1;
    pay(realm, priceOf(type, level), update, request.diamonds());
    const Process& work = startWork(realm, building, BUILDINGUPGRADE, statOf(type, level, stat::UPGRADE_TIME), update);
    report(update, cm::CHANGE, building);
    reply.set_ftid(work.ftid());
    reply.set_completetime(work.finishtimems());
}

void upgradeAtOnce(Realm& realm, const proto::CBFastUpgrade_in& request, proto::CBFastUpgrade_out& reply) {
    go::Building& building = idleBuildingOf(realm, request.buildingid());
    const std::int64_t diamonds =
        statOf(upgradableTypeOf(realm, building), building.level() + 1, stat::BUILDING_INSTANT_UPGRADE_PRICE);
    pay(realm, {{cm::DIAMOND, diamonds}}, *reply.mutable_update());
    // No process is started, so no task is pushed; the reply itself carries the new level.
    raiseLevel(realm, building, *reply.mutable_update());
}

/// Makes any process of a building fall due; the feature that started it finishes it.
void speedUp(Realm& realm, const proto::SpeedUp_in& request, proto::SpeedUp_out& reply) {
    Process& process = processOf(buildingOf(realm, request.buildingid()), request.ftid());
    const std::int64_t leftMs = process.finishtimems() - realm.nowMs();
    // The last stretch is free, its limit included: with 300 free seconds, 300,000 ms left cost
    // nothing and 300,001 ms are paid for.
    if (leftMs > realm.world().data.globalconstants(0).freetimesec() * std::int64_t{1000}) {
        pay(realm, {{cm::DIAMOND, speedUpPrice(realm, leftMs)}}, *reply.mutable_update());
    }
    process.set_finishtimems(realm.nowMs());
    // Reported before finishDueWork, which may end this very process and leave the reference
    // without an object.
    report(*reply.mutable_update(), cm::CHANGE, process);
    finishDueWork(realm);
}

void cancel(Realm& realm, const proto::CBCancel_in& request, proto::CBCancel_out& reply) {
    proto::Update& update = *reply.mutable_update();
    go::Building& building = buildingOf(realm, request.buildingid());
    // A copy, because its state is still needed after endProcess.
    const Process work = processOf(building, request.ftid());
    if (!isWork(work)) {
        throw Refusal{cm::PROCESSNOTFIND};
    }
    if (work.buildingstate() != DESTROYING) {
        const auto percent = static_cast<std::int64_t>(realm.world().data.globalconstants(0).cancelpricerel());
        // The level has not risen yet, so the next one is the level that was paid for, which is 1
        // for a new site at level 0. The share is rounded down: 50 percent of 75 gives back 37.
        // Stopping a demolition gives nothing back.
        for (const auto& [resource, count] :
             priceOf(buildingTypeOf(realm, building.buildingtypeid()), building.level() + 1)) {
            earn(realm, resource, count * percent / 100, update);
        }
    }
    endProcess(building, work, update);
    // A cancelled construction takes its site away; after other work the building stays at its
    // present level.
    if (work.buildingstate() == BUILDING) {
        demolish(realm, building, update);
    } else {
        building.set_state(pb::process::FREE);
        report(update, cm::CHANGE, building);
    }
}

/// Only the clearing of rocks and trees has a price.
void removeBuilding(Realm& realm, const proto::CBRemoveBuilding_in& request, proto::CBRemoveBuilding_out& reply) {
    proto::Update& update = *reply.mutable_update();
    go::Building& building = idleBuildingOf(realm, request.buildingid());
    const go::BuildingType& type = buildingTypeOf(realm, building.buildingtypeid());
    if (type.function() == go::TOWNHALL) {
        throw Refusal{cm::FORBIDEN};
    }
    if (type.function() == go::STONESANDFOREST) {
        pay(realm, priceOf(type, building.level()), update);
    }
    // Timed removal keeps the building standing until finishDueWork clears it, and the drop is
    // given only then. Without a time both happen here, within the reply.
    if (const std::int64_t seconds = statOf(type, building.level(), stat::DEMOLISH_TIME_SEC); seconds > 0) {
        const Process& work = startWork(realm, building, DESTROYING, seconds, update);
        report(update, cm::CHANGE, building);
        reply.set_ftid(work.ftid());
        reply.set_completetime(work.finishtimems());
    } else {
        clearAway(realm, building, update);
    }
}

void collect(Realm& realm, const proto::TechPickUp_in& request, proto::TechPickUp_out& reply) {
    Process& mining = processOf(buildingOf(realm, request.buildingid()), request.processid());
    // The check on the resource comes before the casts of the same value below.
    if (mining.processtype() != pb::process::MINING || !cm::Resource_IsValid(static_cast<int>(mining.spec()))) {
        throw Refusal{cm::PROCESSNOTFIND};
    }
    *reply.mutable_processbefore() = mining;
    // Counted before the start time and value are reset, which would bring the yield to zero.
    earn(realm, static_cast<cm::Resource>(mining.spec()), minedBy(mining, realm.nowMs()), *reply.mutable_update());
    // Counts one collection, whatever the amount.
    advanceTasks(realm, go::TASK_COLLECT_RESOURCES, 1, *reply.mutable_update(), mining.spec());
    mining.set_starttimems(realm.nowMs());
    mining.set_startvalue(0);
    // The mine goes on filling while it rests, as minedBy counts from the start time and takes no
    // notice of this one.
    mining.set_cooldowntill(realm.nowMs() + kMineRestMs);
    report(*reply.mutable_update(), cm::CHANGE, mining);
}

}  // namespace

void addBuildings(Handlers& handlers) {
    handlers.on(place);
    handlers.on(upgrade);
    handlers.on(upgradeAtOnce);
    handlers.on(speedUp);
    handlers.on(cancel);
    handlers.on(removeBuilding);
    handlers.on(collect);
    // Also called by speedUp, so that hurried work ends with the request and does not wait for a
    // tick.
    handlers.onTick(finishDueWork);
    handlers.onTick(startIdleMines);
}

}  // namespace sandbox
