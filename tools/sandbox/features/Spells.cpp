/*
 * Runs the learning of a spell as a timed process on the tower: a request checks the next level's
 * conditions, takes the price and starts the process, and a tick turns each finished process into
 * one more level. In between, the process alone records what is being learned, with the spell id
 * in its spec, while a bit in the tower's state marks it as busy. The country's spell list changes
 * only on the tick.
 */
#include <algorithm>
#include <vector>

#include "city_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"

// Spells are learned in the magic tower, one level at a time, for magic stones.
namespace sandbox {
namespace {

namespace stat = pb::statvalue;
using pb::process::TECHUPGRADE;

bool isLearning(const Process& process) {
    return process.buildingstate() == TECHUPGRADE;
}

// The first tower in the city's order that has been built is taken; one still at level 0 is passed
// over.
go::Building& towerOf(Realm& realm) {
    for (go::Building& building : *realm.city().mutable_building()) {
        const go::BuildingType* type = findById(realm.world().data.buildingtypes(), building.buildingtypeid());
        if (type && type->function() == go::MAGIC_TOWER && building.level() > 0) {
            return building;
        }
    }
    throw Refusal{cm::FORBIDEN};
}

int levelOf(Realm& realm, std::int64_t spellId) {
    for (const pb::spell::Spell& spell : realm.country().spells()) {
        if (spell.id() == spellId) {
            return spell.level();
        }
    }
    // Zero stands for a spell not learned yet, so the first level to ask for comes out as 1.
    return 0;
}

std::int64_t statIn(const stat::LevelStep& step, stat::StatName name, std::int64_t fallback) {
    for (const stat::StatValue& value : step.stats()) {
        if (value.statname() == name) {
            return value.value();
        }
    }
    return fallback;
}

void learn(Realm& realm, const proto::SpellUpgrade_in& request, proto::SpellUpgrade_out& reply) {
    proto::Update& update = *reply.mutable_update();
    go::Building& tower = towerOf(realm);
    // One spell at a time: the state bit is shared by the whole tower, and the end of one process
    // clears it.
    if (std::any_of(tower.processes().begin(), tower.processes().end(), isLearning)) {
        throw Refusal{cm::BUSY};
    }
    const pb::spell::SpellType* type = findById(realm.world().data.spelltypes(), request.spellid());
    if (!type) {
        throw Refusal{cm::INCORRECTDATA};
    }
    // A spell known at level 2 looks for step 3; where the steps end at 2, the request is refused
    // as out of levels.
    const int level = levelOf(realm, type->id()) + 1;
    const auto step = std::find_if(type->levelsteps().begin(), type->levelsteps().end(),
                                   [&](const stat::LevelStep& each) { return each.level() == level; });
    if (step == type->levelsteps().end()) {
        throw Refusal{cm::OUTOFLEVELS};
    }
    // A requirement that the step leaves out counts as 0, which no known level falls short of.
    const bool towerTooLow = tower.level() < statIn(*step, stat::REQUIRED_BUILDING_LEVEL, 0);
    const bool parentTooLow = type->parentspellid() != 0 && levelOf(realm, type->parentspellid()) <
                                                                statIn(*step, stat::REQUIRED_PARENT_SPELL_LEVEL, 0);
    if (towerTooLow || parentTooLow) {
        throw Refusal{cm::FORBIDEN};
    }
    // Payment follows the checks above, so none of those refusals costs the player anything. A
    // step without a price takes 1 magic stone.
    pay(realm, {{cm::magic_stone, statIn(*step, stat::UPGRADE_PRICE_MAGIC_STONE, 1)}}, update, request.diamonds());
    Process& work = startProcess(realm, tower, TECHUPGRADE, statIn(*step, stat::UPGRADE_SPELL_TIME, 0));
    work.set_processoutput(pb::process::TO_TECHNOLOGY);
    work.set_spec(type->id());
    // Only this bit is added, as the state may hold others.
    tower.set_state(tower.state() | TECHUPGRADE);
    report(update, cm::ADD, work);
    report(update, cm::CHANGE, tower);
    reply.set_ftid(work.ftid());
    reply.set_completetime(work.finishtimems());
}

void finishDueSpells(Realm& realm) {
    // Copies are kept, so that the spell id and the process stay readable after endProcess has
    // worked on the building that holds the original.
    std::vector<Process> due;
    const auto isDue = [&](const Process& process) {
        return isLearning(process) && process.finishtimems() <= realm.nowMs();
    };
    for (const go::Building& building : realm.city().building()) {
        // The type is looked up only for a building with something due, as most have nothing.
        if (std::none_of(building.processes().begin(), building.processes().end(), isDue)) {
            continue;
        }
        const go::BuildingType* type = findById(realm.world().data.buildingtypes(), building.buildingtypeid());
        if (type && type->function() == go::MAGIC_TOWER) {
            std::copy_if(building.processes().begin(), building.processes().end(), std::back_inserter(due), isDue);
        }
    }
    for (const Process& work : due) {
        go::Building& tower = buildingOf(realm, work.buildingid());
        proto::Update update;
        endProcess(tower, work, update);
        tower.set_state(tower.state() & ~TECHUPGRADE);
        report(update, cm::CHANGE, tower);
        auto& spells = *realm.country().mutable_spells();
        auto found = std::find_if(spells.begin(), spells.end(),
                                  [&](const pb::spell::Spell& spell) { return spell.id() == work.spec(); });
        // A new entry starts at level 0, so the same step up below brings it to 1.
        pb::spell::Spell* spell = found == spells.end() ? realm.country().add_spells() : &*found;
        spell->set_id(work.spec());
        spell->set_level(spell->level() + 1);
        go::UpdateSpell& record = *update.add_spells();
        record.set_type(found == spells.end() ? cm::ADD : cm::CHANGE);
        *record.mutable_spell() = *spell;
        proto::SpellUpgrade_task task;
        *task.mutable_process() = work;
        // Each finished process is pushed with an update of its own.
        realm.push(proto::SpellUpgrade, task, update);
    }
}

}  // namespace

void addSpells(Handlers& handlers) {
    handlers.on(learn);
    handlers.onTick(finishDueSpells);
}

}  // namespace sandbox
