/*
 * Runs a training from order to delivery as a process kept on the barracks. An order is checked,
 * paid and started; each tick then collects the trainings whose finish time has come, ends them
 * and changes the reserve by their troops. Cancelling ends the process early and earns back part
 * of a price worked out again from the unit type and count that the process carries. The PRODUCING
 * bit of the building's state is set and cleared along with the process.
 */
#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "army_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Tasks.h"
#include "sandbox/features/Troops.h"

// Barracks train troops, one unit type at a time, into the city's reserve.
namespace sandbox {
namespace {

namespace stat = pb::statvalue;
using pb::process::PRODUCING;

constexpr int kSecondsInHour = 3600;

const std::pair<cm::Resource, stat::StatName> kPrices[] = {
    {cm::GOLD, stat::PRODUCTIVITY_UNIT_PRICE_GOLD},
    {cm::ORE, stat::PRODUCTIVITY_UNIT_PRICE_ORE},
    {cm::WOOD, stat::PRODUCTIVITY_UNIT_PRICE_WOOD},
};

// Both fields have to match: a producing process with another output neither blocks an order nor
// is delivered here.
bool isTraining(const Process& process) {
    return process.buildingstate() == PRODUCING && process.processoutput() == pb::process::TO_UNIT;
}

/// A barracks that lists the troop.
go::Building& barracksOf(Realm& realm, int buildingId, std::int64_t unitTypeId) {
    go::Building& building = buildingOf(realm, buildingId);
    const go::BuildingType& type = buildingTypeOf(realm, building.buildingtypeid());
    const auto& trained = type.unittypeids();
    if (type.function() != go::BARRAK || building.level() <= 0 ||
        std::find(trained.begin(), trained.end(), unitTypeId) == trained.end()) {
        throw Refusal{cm::FORBIDEN};
    }
    return building;
}

/// The sandbox knows only the conditions on a building's level, "BT<type>LEVEL>=<level>", which is all the world has.
void checkRestrictions(Realm& realm, std::int64_t unitTypeId) {
    // The whole expression has to match: "BT12LEVEL>=3" yields type 12 and level 3, while an
    // expression of another form is skipped and so blocks nothing.
    static const std::regex kLevelCondition(R"(BT(\d+)LEVEL>=(\d+))");
    for (const go::Restriction& restriction : realm.world().data.restrictions()) {
        std::smatch condition;
        if (restriction.spec() != unitTypeId || restriction.messageid() != proto::UnitCreate ||
            !std::regex_match(restriction.expression(), condition, kLevelCondition)) {
            continue;
        }
        const std::int64_t typeId = std::stoll(condition[1]);
        const int level = std::stoi(condition[2]);
        const auto& buildings = realm.city().building();
        // One building has to meet both type and level: two of type 12 at level 2 do not satisfy
        // level 3. The first unmet condition refuses the order, so all that apply must hold.
        if (std::none_of(buildings.begin(), buildings.end(), [&](const go::Building& building) {
                return building.buildingtypeid() == typeId && building.level() >= level;
            })) {
            throw Refusal{cm::FORBIDEN};
        }
    }
}

/// How long one training may take at most, in seconds. The stat is in hours, which may be a fraction of one.
std::int64_t limitOf(const go::BuildingType& type, int level) {
    for (const auto& step : type.levelsteps()) {
        for (const auto& stat : step.stats()) {
            if (step.level() == level && stat.statname() == stat::MAX_UNIT_CREATION_TIME) {
                // Multiplied before dividing, so that fractions of an hour survive: value 1 with
                // divider 2 gives 3600 / 2 = 1800 seconds. A divider of 0 counts as 1.
                return stat.value() * kSecondsInHour / std::max(stat.valuedivider(), 1);
            }
        }
    }
    // Without the stat at this level the limit is 0, and train then refuses any count of a unit
    // that takes time.
    return 0;
}

Price priceOf(Realm& realm, const pb::unit::UnitType& type, std::int64_t count) {
    Price price;
    const int level = troopLevelOf(realm, type);
    for (const auto& [resource, name] : kPrices) {
        // A resource that the troop does not cost is left out of the price instead of being listed
        // with 0.
        if (const std::int64_t each = troopStatOf(realm, type, level, name); each > 0) {
            price[resource] = each * count;
        }
    }
    return price;
}

void train(Realm& realm, const proto::UnitCreate_in& request, proto::UnitCreate_out& reply) {
    proto::Update& update = *reply.mutable_update();
    const pb::unit::UnitType& type = troopTypeOf(realm, request.unittypeid());
    go::Building& barracks = barracksOf(realm, request.buildingid(), type.id());
    if (std::any_of(barracks.processes().begin(), barracks.processes().end(), isTraining)) {
        throw Refusal{cm::BUSY};
    }
    checkRestrictions(realm, type.id());
    const std::int64_t seconds = troopStatOf(realm, type, troopLevelOf(realm, type), stat::UNIT_DELIVERY_TIME_SEC);
    const std::int64_t limit = limitOf(buildingTypeOf(realm, barracks.buildingtypeid()), barracks.level());
    // Rounded up, so the last unit may run past the limit: with 3600 seconds and 1000 per unit,
    // 4599 / 1000 allows 4. A unit that takes no time has no ceiling, so the requested count is
    // its own maximum.
    const auto most = seconds > 0 ? (limit + seconds - 1) / seconds : request.cnt();
    if (request.cnt() <= 0 || request.cnt() > most) {
        throw Refusal{cm::INCORRECTUNITS};
    }
    // Paid only after every check above has passed, and before the process exists, so a refused
    // order leaves no training behind.
    pay(realm, priceOf(realm, type, request.cnt()), update, request.diamonds());
    // The batch is one process and arrives together: 5 units of 60 seconds are all ready after
    // 300.
    Process& work = startProcess(realm, barracks, PRODUCING, seconds * request.cnt());
    work.set_processoutput(pb::process::TO_UNIT);
    work.set_spec(type.id());
    work.set_value(request.cnt());
    barracks.set_state(barracks.state() | PRODUCING);
    report(update, cm::ADD, work);
    report(update, cm::CHANGE, barracks);
    reply.set_ftid(work.ftid());
    reply.set_completetime(work.finishtimems());
}

/// Gives back the share of the price that a cancelled building work gives back; the diamonds stay spent.
void cancel(Realm& realm, const proto::UnitCreateCancel_in& request, proto::UnitCreateCancel_out& reply) {
    proto::Update& update = *reply.mutable_update();
    go::Building& barracks = buildingOf(realm, request.buildingid());
    // A copy, because it is still read after the barracks' processes change in endProcess.
    const Process work = processOf(barracks, request.ftid());
    if (!isTraining(work)) {
        throw Refusal{cm::PROCESSNOTFIND};
    }
    const pb::unit::UnitType& type = troopTypeOf(realm, work.spec());
    const auto percent = static_cast<std::int64_t>(realm.world().data.globalconstants(0).cancelpricerel());
    for (const auto& [resource, count] : priceOf(realm, type, work.value())) {
        // The division drops fractions: 25 at 50 percent gives back 12.
        earn(realm, resource, count * percent / 100, update);
    }
    endProcess(barracks, work, update);
    barracks.set_state(barracks.state() & ~PRODUCING);
    report(update, cm::CHANGE, barracks);
}

void finishDueTraining(Realm& realm) {
    // Copied out first, so that ending a training below cannot disturb the walk over the
    // buildings' processes.
    std::vector<Process> due;
    for (const go::Building& building : realm.city().building()) {
        std::copy_if(
            building.processes().begin(), building.processes().end(), std::back_inserter(due),
            [&](const Process& process) { return isTraining(process) && process.finishtimems() <= realm.nowMs(); });
    }
    for (const Process& work : due) {
        go::Building& barracks = buildingOf(realm, work.buildingid());
        // Each training gets its own update and push, so batches that fall due in one tick are
        // announced separately.
        proto::Update update;
        endProcess(barracks, work, update);
        barracks.set_state(barracks.state() & ~PRODUCING);
        report(update, cm::CHANGE, barracks);
        changeReserve(realm, {{work.spec(), work.value()}}, 1, update);
        // Tasks count units, not batches: a training of 20 advances them by 20.
        advanceTasks(realm, go::TASK_HIRE_UNITS, work.value(), update);
        proto::UnitCreate_task task;
        *task.mutable_process() = work;
        task.set_cnt(static_cast<int>(work.value()));
        realm.push(proto::UnitCreate, task, update);
    }
}

}  // namespace

void addRecruit(Handlers& handlers) {
    handlers.on(train);
    handlers.on(cancel);
    handlers.onTick(finishDueTraining);
}

}  // namespace sandbox
