/*
 * Starts, cancels and completes research, and carries each finished level over to the troops that
 * depend on it. `research` checks the request, takes the price and puts a process on the building;
 * `cancel` ends that process early and returns part of the price; a tick completes what is due and
 * pushes the result to the player. The process and the `TECHUPGRADE` bit in the building's state
 * mark the same work, so they are set together and cleared together.
 */
#include <algorithm>
#include <vector>

#include "city_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Troops.h"

// Research in the academy: one at a time per building, at the price and time of the knowledge's next level.
namespace sandbox {
namespace {

namespace stat = pb::statvalue;
using pb::process::TECHUPGRADE;

// A reference into the country's own record, so that the tick can raise the level in place.
go::Knowledge& knowledgeOf(Realm& realm, std::int64_t id) {
    for (go::Knowledge& knowledge : *realm.country().mutable_knowledges()) {
        if (knowledge.id() == id) {
            return knowledge;
        }
    }
    throw Refusal{cm::INCORRECTDATA};
}

const go::KnowledgeType& knowledgeTypeOf(Realm& realm, std::int64_t id) {
    const go::KnowledgeType* type = findById(realm.world().data.knowledges(), id);
    if (!type) {
        throw Refusal{cm::INCORRECTDATA};
    }
    return *type;
}

// `level` is the level to be reached, not the one held: both callers pass the held level plus one.
Price priceOf(const go::KnowledgeType& type, int level) {
    return {
        {cm::GOLD, statOf(type, level, stat::UPGRADE_SCIENCE_PRICE_GOLD)},
        {cm::ORE, statOf(type, level, stat::UPGRADE_SCIENCE_PRICE_ORE)},
        {cm::WOOD, statOf(type, level, stat::UPGRADE_SCIENCE_PRICE_WOOD)},
        {cm::DIAMOND, statOf(type, level, stat::UPGRADE_SCIENCE_PRICE_DIAMOND)},
    };
}

bool isResearch(const Process& process) {
    return process.buildingstate() == TECHUPGRADE;
}

void reportKnowledge(proto::Update& update, const go::Knowledge& knowledge) {
    go::UpdateKnowledge& record = *update.add_knowledges();
    record.set_type(cm::CHANGE);
    *record.mutable_knowledge() = knowledge;
}

void research(Realm& realm, const proto::TechUpgrade_in& request, proto::TechUpgrade_out& reply) {
    proto::Update& update = *reply.mutable_update();
    go::Building& building = buildingOf(realm, request.buildingid());
    const go::BuildingType& academy = buildingTypeOf(realm, building.buildingtypeid());
    // Each building type lists the knowledge that it teaches, and anything outside the list is
    // refused, whatever the building's level.
    const auto& taught = academy.knowledgetypeids();
    if (std::find(taught.begin(), taught.end(), request.technologyid()) == taught.end()) {
        throw Refusal{cm::INCORRECTDATA};
    }
    if (std::any_of(building.processes().begin(), building.processes().end(), isResearch)) {
        throw Refusal{cm::BUSY};
    }
    const go::Knowledge& knowledge = knowledgeOf(realm, request.technologyid());
    const go::KnowledgeType& type = knowledgeTypeOf(realm, knowledge.id());
    const int level = knowledge.level() + 1;
    // The data may end at some level, or skip one. Without a step for the next level there would
    // be no price or time to read.
    if (std::none_of(type.levelsteps().begin(), type.levelsteps().end(),
                     [&](const auto& step) { return step.level() == level; })) {
        throw Refusal{cm::OUTOFLEVELS};
    }
    // Knowledge can't outgrow its building: at level 3 it needs a building of level 4 or more to
    // go on.
    if (knowledge.level() >= building.level()) {
        throw Refusal{cm::FORBIDEN};
    }
    // Every check of the request stands above this line, so a refused request costs nothing.
    pay(realm, priceOf(type, level), update, request.diamonds());
    Process& work = startProcess(realm, building, TECHUPGRADE, statOf(type, level, stat::UPGRADE_SCIENCE_TIME));
    work.set_processoutput(pb::process::TO_TECHNOLOGY);
    work.set_spec(knowledge.id());
    // The state is a set of bits, so the flag is added with OR to keep the others. It is set
    // before the building is reported, so that the client sees it.
    building.set_state(building.state() | TECHUPGRADE);
    report(update, cm::ADD, work);
    report(update, cm::CHANGE, building);
    reply.set_ftid(work.ftid());
    reply.set_completetime(work.finishtimems());
}

void cancel(Realm& realm, const proto::TechUpgradeCancel_in& request, proto::TechUpgradeCancel_out& reply) {
    proto::Update& update = *reply.mutable_update();
    go::Building& building = buildingOf(realm, request.buildingid());
    // A copy, because the record is still needed while `endProcess` takes the work off the
    // building.
    const Process work = processOf(building, request.ftid());
    if (!isResearch(work)) {
        throw Refusal{cm::PROCESSNOTFIND};
    }
    const go::Knowledge& knowledge = knowledgeOf(realm, work.spec());
    const auto percent = static_cast<std::int64_t>(realm.world().data.globalconstants(0).cancelpricerel());
    // The level rises only when research finishes, so the held level plus one still gives the
    // price of the running work. Diamonds are not returned, and the division rounds down: 50
    // percent of 1001 gold gives 500.
    for (const auto& [resource, count] : priceOf(knowledgeTypeOf(realm, knowledge.id()), knowledge.level() + 1)) {
        if (resource != cm::DIAMOND) {
            earn(realm, resource, count * percent / 100, update);
        }
    }
    endProcess(building, work, update);
    building.set_state(building.state() & ~TECHUPGRADE);
    report(update, cm::CHANGE, building);
}

/// Troops learn with their knowledge: every stack that it teaches, in the reserve, the garrison and the armies out
/// or at home, stands at the new level from now on, and fights so.
void raiseTroops(Realm& realm, const go::Knowledge& knowledge, proto::Update& update) {
    // Returns true only when the level has changed, so that untouched stacks and armies are not
    // reported.
    const auto raise = [&](pb::unit::Unit& unit) {
        const pb::unit::UnitType* type = findById(realm.world().data.unittypes(), unit.unittypeid());
        if (!type || type->technologyid() != knowledge.id() || unit.level() == knowledge.level()) {
            return false;
        }
        unit.set_level(knowledge.level());
        return true;
    };
    const auto raiseArmy = [&](pb::army::Army& army) {
        bool raised = false;
        for (pb::army::Column& column : *army.mutable_columns()) {
            for (pb::unit::Unit& unit : *column.mutable_unit()) {
                // `raise` must stand on the left: with `raised` first, the OR would stop calling
                // it after the first success and leave the other stacks at their old level.
                raised = raise(unit) || raised;
            }
        }
        return raised;
    };
    go::City& city = realm.city();
    for (pb::unit::Unit& stack : *city.mutable_reserve()) {
        if (raise(stack)) {
            *cityChange(realm, update).add_reserve() = stack;
        }
    }
    // `has_defencearmy` is asked first because `mutable_defencearmy` would create an empty
    // garrison where there is none.
    if (city.has_defencearmy() && raiseArmy(*city.mutable_defencearmy())) {
        *cityChange(realm, update).mutable_defencearmy() = city.defencearmy();
    }
    for (pb::army::Army& army : *city.mutable_attackarmies()) {
        if (raiseArmy(army)) {
            go::UpdateArmy& record = *update.add_armies();
            record.set_type(cm::CHANGE);
            *record.add_army() = army;
        }
    }
}

void finishDueResearch(Realm& realm) {
    // Due work is copied out first and completed in a second loop, as completing it changes the
    // process lists that the first loop walks.
    std::vector<Process> due;
    const auto isDue = [&](const Process& process) {
        // The finishing moment itself counts as due, so work that a speed-up ends "now" is picked
        // up by the next tick.
        return isResearch(process) && process.finishtimems() <= realm.nowMs();
    };
    for (const go::Building& building : realm.city().building()) {
        // The type is looked up only for a building with something due, as most have nothing.
        if (std::none_of(building.processes().begin(), building.processes().end(), isDue)) {
            continue;
        }
        // The magic tower's spells run under the same state.
        const go::BuildingType* type = findById(realm.world().data.buildingtypes(), building.buildingtypeid());
        if (!type || type->function() != go::ACADEMY) {
            continue;
        }
        std::copy_if(building.processes().begin(), building.processes().end(), std::back_inserter(due), isDue);
    }
    for (const Process& work : due) {
        go::Building& building = buildingOf(realm, work.buildingid());
        // Each finished research gets its own update, pushed with its own task.
        proto::Update update;
        endProcess(building, work, update);
        building.set_state(building.state() & ~TECHUPGRADE);
        report(update, cm::CHANGE, building);
        go::Knowledge& knowledge = knowledgeOf(realm, work.spec());
        // The level must rise before the next two calls, which copy it: knowledge going from 3 to
        // 4 is reported at 4, and its troops are set to 4.
        knowledge.set_level(knowledge.level() + 1);
        reportKnowledge(update, knowledge);
        raiseTroops(realm, knowledge, update);
        proto::TechUpgrade_task task;
        *task.mutable_process() = work;
        realm.push(proto::TechUpgrade, task, update);
    }
}

}  // namespace

void addKnowledge(Handlers& handlers) {
    handlers.on(research);
    handlers.on(cancel);
    handlers.onTick(finishDueResearch);
}

}  // namespace sandbox
