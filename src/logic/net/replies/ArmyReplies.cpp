/*
 * Handles the server's replies and pushes about armies and generals. `addArmyReplies` ties each
 * message id to a handler, which applies the reply to the model or updates the army itself, then
 * feeds analytics, popups and city listeners. Handlers that need an army's old times, target or
 * loot read them before `apply`. Refused releases keep the id of their popup in a shared map, so
 * that a later answer for the same army can withdraw it.
 */
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "army_command.pb.h"
#include "general_command.pb.h"

#include "logic/analytics/ArmyTracking.h"
#include "logic/core/Numbers.h"
#include "logic/model/GeometryDataConverter.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/ArmyCenter.h"
#include "logic/model/city/StoreRoom.h"
#include "logic/model/event/DailyEventModel.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/map/MapCell.h"
#include "logic/model/quest/DailyQuest.h"
#include "logic/net/replies/ReplySteps.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/GeneralModel.h"

using namespace replies;

namespace {

/// The message of each army's last refused release, by army id: it goes when the army is released, or gives way to a
/// later refusal, so that it never stands against what the army has since done.
std::map<int64_t, int>& releaseRefusals() {
    // Created on first use and kept for the life of the program.
    static std::map<int64_t, int> messages;
    return messages;
}

/// The loot of a released army as the stores took it: a resource line tells of no more than the reply credits, so that
/// what full stores could not hold, and so was lost, is not announced as received.
std::vector<cm::RobData> creditedLoot(const std::vector<cm::RobData>& loot, const UpsightResourceDelta* credit) {
    // A copy, because it serves as the remainder that the loot lines use up. Without a credit it
    // is empty, and no resource line is shown.
    std::map<cm::Resource, int64_t> left = credit ? credit->deltas : std::map<cm::Resource, int64_t>{};
    std::vector<cm::RobData> credited;
    for (const cm::RobData& line : loot) {
        if (line.type() != cm::OT_RESOURCE) {
            credited.push_back(line);
            continue;
        }
        // Several lines can share one resource. With 500 credited and two lines of 300 and 400,
        // the first shows 300 and leaves 200, and the second shows 200. A resource that the credit
        // lacks starts at 0, so its lines are dropped.
        int64_t& room = left[static_cast<cm::Resource>(line.spec())];
        // A negative delta counts as no room, so it cannot turn into negative loot.
        if (const int64_t taken = std::min(std::max<int64_t>(room, 0), line.stealvalue()); taken > 0) {
            room -= taken;
            credited.push_back(line);
            credited.back().set_stealvalue(taken);
        }
    }
    return credited;
}

/// Of the loot's gold, ore and wood, what the release put into the stores.
std::vector<StoreShare> lootShares(const std::vector<cm::RobData>& loot, const UpsightResourceDelta* credit) {
    return shareReceived(resourcesOf(loot), credit ? credit->deltas : std::map<cm::Resource, int64_t>{});
}

// Does nothing for an army without a refusal on display. The entry goes together with its popup,
// so a message is withdrawn once.
void withdrawReleaseRefusal(int64_t armyId) {
    if (const auto held = releaseRefusals().find(armyId); held != releaseRefusals().end()) {
        popups().withdrawMessage(held->second);
        releaseRefusals().erase(held);
    }
}

// Works for any request with a city id and an army id. The result can be null, so callers check it
// before they read the army.
template <class Request>
mclient::Army* armyOf(const Request& request) {
    return client().getCityById(request.cityid())->getArmyById(request.armyid());
}

// A moment that has already passed gives 0, so analytics never gets a negative saving.
int64_t timeUntil(int64_t serverTimeMs) {
    return std::max<int64_t>(0, saturatedDifference(serverTimeMs, ProcessCenter::now()));
}

bool isFirstAttackOnPlayer(cm::TargetType target) {
    return target == cm::TT_CITY && client().getClientData().performedfirstpvp() == 0;
}

// Counts the columns that hold at least one unit; a column whose units all have a count of 0 is
// left out.
void reportFirstAttack(const pb::army::Army& army) {
    int manned = 0;
    for (const pb::army::Column& column : army.columns()) {
        manned +=
            std::any_of(column.unit().begin(), column.unit().end(), [](const auto& unit) { return unit.count() > 0; });
    }
    UpsightEvent::createMilestonesPvp("7_send", kSend);
    // Counts from 1 to 3 are reported as they are, and any other as 4: two manned columns give
    // "6_stack_2", five give "6_stack_4".
    UpsightEvent::createMilestonesPvp("6_stack_" + std::to_string(manned >= 1 && manned <= 3 ? manned : 4), kSend);
}

void afterAttackOrder(const pb::army::Army& army, int hours, const Payment& payment) {
    const mclient::TargetData target(army.targetdata());
    UpsightEvent::createArmyAttack(payment.resources, &target, kSend);
    trackArmyAttack(army, hours);
    popups().showArmySend();
    // The daily event is found by the target's map coordinates, not by an id.
    Game::getModel()->getDailyEventModel()->removeDailyEventForTarget(
        std::make_shared<CoordinatePoint>(CoordinatePoint{target.wx, target.wy}));
    if (isFirstAttackOnPlayer(army.targetdata().targettype())) {
        reportFirstAttack(army);
    }
}

void afterDefenceOrder(const pb::army::Army& army, int hours, const Payment& payment) {
    UpsightEvent::createArmyDefence(payment.resources, hours, kSend);
    trackArmyDefence(army, hours);
    popups().showDefenceArmySet(army);
}

void onEdit(const proto::ArmyEdit_out& reply, const Envelope& envelope) {
    const pb::army::Army& army = reply.indata().army();
    const Payment payment(reply);
    apply(reply, envelope);
    if (accepted(reply)) {
        const int hours = reply.indata().intervalinhours();
        const pb::army::TargetData& target = army.targetdata();
        UpsightEvent::createArmy(army, hours, payment.spend, kSend);
        (army.id() == mclient::Army::kDefenceId ? afterDefenceOrder : afterAttackOrder)(army, hours, payment);
        client().getDailyQuest()->addAttackedObjectId(cellId(target.wx(), target.wy()), target.towertypeid());
    } else if (reply.code() == cm::MAX_ARMY) {
        popups().showPopupArmyMaxCount();
    } else if (army.id() != mclient::Army::kDefenceId) {
        // Mends a refused march that showed nothing: its window has closed as though the army had gone.
        popups().showPopupString(StaticData::current().getRefusalText(reply.code()), engine::kRed);
    }
    // Listeners hear of refusals as well, and have to look at the code.
    cityListeners().onArmyEdit(army.id(), reply.code());
}

void onCallBack(const proto::ArmyBack_out& reply, const Envelope& envelope) {
    if (accepted(reply)) {
        cityListeners().onArmyBack(reply.indata().armyid(), reply.code());
        if (mclient::Army* army = city().getArmyById(reply.indata().armyid())) {
            const int64_t now = ProcessCenter::now();
            // The way back takes as long as the army has been under way: started at 1000 and
            // called back at 1600, it returns at 2200.
            army->setReturnTime(saturatedSum(now, saturatedDifference(now, army->getStartTime())));
            client().getArmyCenter()->onArmyUpdate(army);
        }
    }
    apply(reply, envelope);
}

// The saved time and the target are copied before `apply`, because the reply may change the army
// they are read from. The army pointer is not used after that. Without an army the saving is 0 and
// the target `TT_NULL`, which never counts as a first attack.
void onSpeedUp(const proto::ArmySpeedUp_out& reply, const Envelope& envelope) {
    const auto* spend = spendOf(reply);
    const mclient::Army* army = armyOf(reply.indata());
    const int64_t saved = army ? timeUntil(army->getAttackTime()) : 0;
    const cm::TargetType target = army ? army->getTarget().targetType : cm::TT_NULL;
    apply(reply, envelope);
    if (accepted(reply)) {
        UpsightEvent::createArmySpeedUp("attack", saved, spend, kSend);
        if (isFirstAttackOnPlayer(target)) {
            UpsightEvent::createMilestonesPvp("8_speedup", kSend);
        }
    }
    cityListeners().onArmySpeedUp(reply.indata().armyid(), reply.code());
}

void onReturnSpeedUp(const proto::ArmyBackSpeedUp_out& reply, const Envelope& envelope) {
    const auto* spend = spendOf(reply);
    const mclient::Army* army = armyOf(reply.indata());
    // Measured before `apply` for the same reason as in `onSpeedUp`, but against the return time,
    // as this army is on its way home.
    const int64_t saved = army ? timeUntil(army->getReturnTime()) : 0;
    apply(reply, envelope);
    if (accepted(reply)) {
        UpsightEvent::createArmySpeedUp("back", saved, spend, kSend);
    }
    cityListeners().onArmyBackSpeedUp(reply.indata().armyid(), reply.code());
}

// Columns and units can remain with a count of 0, so it is the counts that decide, not whether the
// lists are empty.
bool holdsTroops(const mclient::Army& army) {
    return std::ranges::any_of(army.getColumns(), [](const mclient::Column* column) {
        return std::ranges::any_of(column->getUnits(), [](const mclient::Unit* unit) { return unit->getCount() > 0; });
    });
}

// Popups need the army's loot and troops as they were, so they are shown before `apply`. Two views
// of the gain are used: the full credit limits the loot on display, and the one without diamonds
// goes to analytics.
void onRelease(const proto::ArmyRelease_out& reply, const Envelope& envelope) {
    const auto* loot = deltaWithoutDiamondsOf(reply);
    const auto* credit = deltaOf(reply);
    std::optional<mclient::TargetData> target;
    // Runs for both outcomes. The map holds one message for each army, so a second refusal stored
    // over the first would leave the first popup with no way to withdraw it.
    withdrawReleaseRefusal(reply.indata().armyid());
    if (const mclient::Army* army = armyOf(reply.indata()); army && accepted(reply)) {
        // A copy, so that the event after `apply` does not need the army any more. It stays empty
        // for a refused release or an unknown army, and then no event is sent.
        target = army->getTarget();
        popups().showPopupRobData(creditedLoot(army->getLoot(), credit));
        popups().showPopupLosses(lootShares(army->getLoot(), credit));
        // Mends a banner of troops back in the reserve after the release of a garrison that a raid left without any.
        if (holdsTroops(*army)) {
            popups().showPopupArmyReturnToReserve();
        }
    }
    if (!accepted(reply)) {
        // A refused release would otherwise leave the player pressing a button that does nothing.
        releaseRefusals()[reply.indata().armyid()] =
            popups().showPopupString(StaticData::current().getRefusalText(reply.code()), engine::kRed);
    }
    apply(reply, envelope);
    if (target) {
        UpsightEvent::createArmyRelease(loot, &*target, kSend);
    }
}

void onAttackWarning(const proto::NotifyBeforeAttack_ntfc_task& task) {
    client().addAttackNotify(mclient::AttackNotification(task));
}

// Only the attacker's own army gets a return time and a fight id. The fight counter and the
// listeners below are served for every fight, including one that the player defended.
void onFightEnd(const proto::FightEnd_ntfc_task& task) {
    if (mclient::Army* army = city().getArmyById(task.task().armyid()); army && task.role() == pb::fight::ATTACKER) {
        army->setReturnTime(task.arrivetime());
        army->setReturnFtId(task.ftid());
        const int64_t cell = cellId(army->getTarget().wx, army->getTarget().wy);
        if (client().getDailyQuest()->isDailyObjectById(cell)) {
            requestNextTarget();
        }
        client().getDailyQuest()->delAttackedObjectId(cell);
        client().getArmyCenter()->onArmyUpdate(army);
    }
    // An absent protobuf field reads as its default, which would overwrite the counter with empty
    // data.
    if (task.has_attackerfightcounter()) {
        client().refreshAttackerFightCounter(task.attackerfightcounter());
    }
    cityListeners().onFightEnd(task);
}

void onGenerals(const proto::GeneralsInfo_ntfc_task& task) {
    // Runs before the update, while the general model still holds the data from before this push.
    checkGeneralsChange(task.generals());
    client().getModelsFacade()->getGeneralModel()->updateDynamicDataGeneralModel(task.generals());
}

void onHire(const proto::HireGeneral_out& reply, const Envelope& envelope) {
    applyAndShowLoot(reply, envelope);
    // The model is told of a refused hire too, through the flag.
    client().getModelsFacade()->getGeneralModel()->handleHireGeneralResponse(reply.indata().general_id(),
                                                                             accepted(reply));
}

}  // namespace

// Replies that need no step of their own go straight to the shared `apply` or `applyAndShowLoot`,
// instantiated for their message type. A new army message needs an entry here for its handler to
// run.
void addArmyReplies(ReplyHandlers& handlers) {
    handlers.onReply(proto::ArmyEdit, onEdit);
    handlers.onReply(proto::ArmyBack, onCallBack);
    handlers.onReply(proto::ArmySpeedUp, onSpeedUp);
    handlers.onReply(proto::ArmyBackSpeedUp, onReturnSpeedUp);
    handlers.onReply(proto::ArmyRelease, onRelease);
    handlers.onReply(proto::GetCaveArmy, apply<proto::GetCaveArmy_out>);
    handlers.onReply(proto::ArmyGetDropItem, applyAndShowLoot<proto::ArmyGetDropItem_out>);
    handlers.onPush(proto::NotifyBeforeAttack_ntfc, onAttackWarning);
    handlers.onPush(proto::FightEnd_ntfc, onFightEnd);
    handlers.on(proto::GeneralsInfo_ntfc, onGenerals);
    handlers.onReply(proto::HireGeneral, onHire);
}
