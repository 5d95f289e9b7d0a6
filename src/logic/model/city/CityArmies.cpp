/*
 * Keeps the city's armies and the unit stacks of its reserve, both of them as stat children of the
 * city. The defence army is created by the rebuild, while later records add, change or remove
 * armies one at a time. Each such change goes to the army first and then to the army centre, and
 * additions and removals also adjust the counter for attack or expedition armies. The reserve is
 * updated stack by stack.
 */
#include <algorithm>

#include "logic/core/Logger.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/ArmyCenter.h"
#include "logic/model/city/City.h"
#include "logic/model/map/MapCell.h"
#include "logic/model/quest/DailyQuest.h"
#include "logic/platform/notifications/LocalNotifications.h"
#include "logic/ports/TutorialHooks.h"

using mclient::Army;
using mclient::Unit;

namespace {

mclient::ArmyCenter& armyCenter() {
    return *Client::sharedInstance()->getArmyCenter();
}

/// Marks the searched targets that the army has finished with.
void markAttackedTargets(const Army& army) {
    // An army with neither a return id nor the back flag is still busy, so its target stays open.
    if (army.getReturnFtId().empty() && !army.getBack()) {
        return;
    }
    for (ThiefNextTarget& target : Client::sharedInstance()->getCurrentTargets()) {
        // Marks each target at these coordinates, should the list hold several.
        if (target.boughtX == army.getTarget().wx && target.boughtY == army.getTarget().wy) {
            target.attacked = true;
        }
    }
}

}  // namespace

Army* City::getArmyById(int id) const {
    return static_cast<Army*>(getChild(cm::OT_ARMY, id));
}

std::vector<Army*> City::getArmyAttack() const {
    std::vector<Army*> armies = getChildrenOf<Army>();
    std::erase_if(armies, [](const Army* army) { return army->getID() == Army::kDefenceId; });
    return armies;
}

// Counts the armies that are back, without the defence. An expedition army at home counts for
// `ALL_ARMIES` and `EXPEDITION_ARMIES`, but not for `ATTACK_ARMIES`.
int City::getArmyInHome(int kind) const {
    return static_cast<int>(std::ranges::count_if(getArmyAttack(), [&](const Army* army) {
        return army->getBack() &&
               (kind == ALL_ARMIES || kind == (army->isExpedition() ? EXPEDITION_ARMIES : ATTACK_ARMIES));
    }));
}

// Searches the columns of the armies, the defence included, but not the reserve. The first army
// with the unit wins; null if there is none.
Army* City::getArmyWithUnit(int64_t unitTypeId) const {
    for (Army* army : getChildrenOf<Army>()) {
        for (const mclient::Column* column : army->getColumns()) {
            if (column->getChild(cm::OT_UNIT, unitTypeId)) {
                return army;
            }
        }
    }
    return nullptr;
}

// Creates the defence even if the record has none, because `rebuildFrom` adds the buildings next
// and walls and cannons need it as their post.
void City::rebuildArmies(const go::City& record) {
    Army* defence = Army::create(Army::kDefenceId);
    addChild(defence);
    updateDefenceArmy(*defence, record.defencearmy());

    for (const pb::army::Army& entry : record.attackarmies()) {
        Army* army = Army::create(entry);
        addChild(army);
        // An army that isn't back has a target under attack, which the daily quest has to know
        // after a rebuild too.
        if (!entry.back()) {
            const auto& target = entry.targetdata();
            Client::sharedInstance()->getDailyQuest()->addAttackedObjectId(cellId(target.wx(), target.wy()),
                                                                           target.towertypeid());
        }
        // The counters are for attack and expedition armies, so an entry with the defence's id is
        // left out.
        if (entry.id() != Army::kDefenceId) {
            countArmy(*army, 1);
        }
    }
}

void City::updateDefenceArmy(Army& army, const pb::army::Army& record) {
    army.setCityId(getID());
    army.getTarget().wx = record.targetdata().wx();
    army.getTarget().wy = record.targetdata().wy();
    army.init(record);
    // Comes last, so that the centre sees the army with its city, target and units from the
    // record.
    armyCenter().onArmyUpdate(&army);
}

void City::updateArmy(const Records<go::UpdateArmy>& records) {
    for (const go::UpdateArmy& record : records) {
        for (const pb::army::Army& army : record.army()) {
            // The missing city has the id -1. Without the first test it would take records whose
            // city id is -1.
            if (getID() >= 0 && army.cityid() == getID()) {
                updateArmy(record.type(), army);
            }
        }
    }
    // Runs once for the whole batch, even if no record was for this city.
    LocalNotifications::addArmyReturn();

    TutorialHooks::get().playTutorial();
}

void City::updateArmy(cm::ActionType action, const pb::army::Army& record) {
    // The reference keeps the army alive after `removeChild`, as `onArmyRemove` and `countArmy`
    // still use it.
    engine::Ref<Army> army = getArmyById(record.id());
    switch (action) {
    case cm::ADD:
        if (army) {
            LOG_ERROR("[ARMY ADD ERROR] Try add allready exist army ");
            break;
        }
        army = Army::create(record);
        addChild(army);
        armyCenter().onArmyAdd(army);
        countArmy(*army, 1);
        break;
    case cm::CHANGE:
        if (!army) {
            LOG_ERROR("[ARMY CHANGE ERROR] recieve update for not exist army (%d,%d)", getID(), record.id());
            break;
        }
        army->init(record);
        armyCenter().onArmyUpdate(army);
        break;
    case cm::REMOVE:
        if (!army) {
            LOG_ERROR("[ARMY REMOVE ERROR] Try remove not exist army)");
            return;
        }
        LOG_WARNING("[ARMY DELETE] (%d,%d)", getID(), record.id());
        removeChild(army);
        armyCenter().onArmyRemove(army);
        // Returns at once, so a removed army marks no targets.
        return countArmy(*army, -1);
    default:
        LOG_ERROR("Bad army Update %d type %s", record.id(), ActionType_Name(action).c_str());
    }
    // Null here after a change for an unknown army, or an unknown action without one.
    if (army) {
        markAttackedTargets(*army);
    }
}

// The attack counter tells the informer of its change; the expedition counter changes silently.
void City::countArmy(const Army& army, int difference) {
    if (army.isExpedition()) {
        changeCurrentAttackArmyExp(difference);
    } else {
        changeCurrentAttackArmy(difference);
    }
}

void City::setMaxAttackArmy(int count) {
    if (std::exchange(maxAttackArmies_, count) != count) {
        informer_.onMaxAttackChange(getID());
    }
}

// Sends the same event as a new maximum, so one listener can follow both the limit and its use.
void City::changeCurrentAttackArmy(int difference) {
    if (difference != 0) {
        attackArmies_ += difference;
        informer_.onMaxAttackChange(getID());
    }
}

// Drops the fraction, so 2.9 gives 2; without a hall the result is 0.
int City::getMaxAttackArmyExp() const {
    return truncatedTo<int>(getHallStat(pb::statvalue::MAX_ATTACK_EXP));
}

Unit* City::UnitByID(int64_t unitTypeId) const {
    return static_cast<Unit*>(getChild(cm::OT_UNIT, unitTypeId));
}

// Adds a new stack without looking for one of the same type; `updateReserve` looks first.
void City::addUnit(int64_t unitTypeId, int64_t count, int level) {
    addChild(Unit::create(static_cast<int>(count), unitTypeId, level, -1));
}

// Does nothing if the reserve has no such stack.
void City::setUnitCount(int64_t unitTypeId, int64_t count) {
    if (Unit* stack = UnitByID(unitTypeId)) {
        stack->setCount(static_cast<int>(count));
    }
}

void City::setUnitLevel(int64_t unitTypeId, int level) {
    if (Unit* stack = UnitByID(unitTypeId)) {
        stack->setLevel(level);
    }
}

// Types that the reserve record leaves out keep their stacks. A count of 0 is set on the stack,
// which stays a child.
void City::updateReserve(const Records<pb::unit::Unit>& reserve) {
    for (const pb::unit::Unit& record : reserve) {
        if (Unit* stack = UnitByID(record.unittypeid())) {
            stack->setCount(record.count());
            stack->setLevel(record.level());
        } else {
            addUnit(record.unittypeid(), record.count(), record.level());
        }
        Client::sharedInstance()->getCurCity()->getInformer()->onUnitsChange();
    }
}
