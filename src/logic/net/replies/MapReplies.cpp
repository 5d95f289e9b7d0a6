/*
 * Brings answers and notifications about teleports, caves, invaders, the target finder and
 * expeditions into the models, and reports accepted spending to the analytics. Handlers that
 * report a spend work it out before `apply`, since it compares the reply with the confirmed model
 * that `apply` then updates. A refresh of targets or an expedition's end also calls
 * requestNextTarget, whose Thief3Next answer onNextTarget handles.
 */
#include "army_command.pb.h"
#include "invaders_command.pb.h"
#include "map_command.pb.h"

#include "logic/model/Country.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "logic/model/map/MapCell.h"
#include "logic/model/map/MapJar.h"
#include "logic/model/quest/DailyQuest.h"
#include "logic/net/replies/ReplySteps.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/ArmyModel.h"
#include "logic/rules/models/InvaderModel.h"

using namespace replies;

namespace {

/// The analytics' name of a tab of the target finder.
std::string tabName(int tab, const std::string& request) {
    // Tabs 2, 3 and 4 share one name. A tab outside the table, such as 7 with the request
    // "Thief3Next", gives "undefined_Thief3Next_tab_7" instead of reading past the end.
    constexpr const char* kNames[] = {"castle", "camp", "events", "events", "events", "invasion"};
    return tab >= 0 && tab < std::ssize(kNames) ? kNames[tab] : "undefined_" + request + "_tab_" + std::to_string(tab);
}

template <class Reply>
void teleport(const Reply& reply, const Envelope& envelope, const char* name, int earlierTeleports) {
    const auto* spend = spendOf(reply);
    apply(reply, envelope);
    if (accepted(reply)) {
        UpsightEvent::createTeleport(name, earlierTeleports, spend, kSend);
    }
}

void onTeleport(const proto::Teleport_out& reply, const Envelope& envelope) {
    // The counter is read as the arguments are evaluated, before `teleport` applies the update, so
    // it leaves out what this reply changes.
    teleport(reply, envelope, "teleport_target", client().getCountry()->getTeleportData().nonrandomteleportcounter());
}

void onRandomTeleport(const proto::RandomTeleport_out& reply, const Envelope& envelope) {
    teleport(reply, envelope, "teleport_random", client().getCountry()->getTeleportData().randomteleportcounter());
}

void onSpy(const proto::BuyColumn_out& reply, const Envelope& envelope) {
    if (accepted(reply)) {
        const auto* spend = spendOf(reply);
        apply(reply, envelope);
        UpsightEvent::createSpy(spend, kSend);
    }
}

void onCavesReset(const proto::ResetDailyCaves_out& reply, const Envelope& envelope) {
    const auto* spend = spendOf(reply);
    apply(reply, envelope);
    if (accepted(reply)) {
        // Unlike the teleport counters, this one is read after `apply`, so that it takes in what
        // the reply's update changed.
        UpsightEvent::createResetDaily("reset_cave", client().getCountry()->getDailyCaves().resetcounter(), spend,
                                       kSend);
    }
}

void onMapChange(const proto::MapLevel2Change_ntfc_task& task) {
    if (task.has_location()) {
        // A location sent without a type counts as an addition. The invaders below are updated
        // even when no location came.
        client().getMapJar()->onChangeLocation(task.location(), task.has_type() ? task.type() : cm::ADD);
    }
    client().getModelsFacade()->getInvaderModel()->updateJarInvaders(task.invaders());
}

void onInvaderArmy(const proto::GetInvaderArmy_out& reply) {
    client().getModelsFacade()->getArmyModel()->updateInvaderArmy(reply.indata().invader_id(), reply.army());
}

void onNextTarget(const proto::Thief3Next_out& reply, const Envelope& envelope) {
    if (!accepted(reply)) {
        return apply(reply, envelope);
    }
    const auto* spend = offeredSpendOf(reply);
    client().getDailyQuest()->updateDailyObject(reply.user_quest_object());
    apply(reply, envelope);
    client().setCurrentNextTarget(&reply);
    // Each requested tab gets its own event with the same spend: tabs 0 and 5 send "castle" and
    // "invasion".
    for (const int tab : reply.indata().tabs()) {
        UpsightEvent::createThiefNext(tabName(tab, "Thief3Next"), spend, kSend);
    }
}

void onTargetBought(const proto::Thief3Buy_out& reply, const Envelope& envelope) {
    // Both figures are taken before `apply`; which one is reported depends on whether the request
    // offered diamonds.
    const Payment payment(reply);
    apply(reply, envelope);
    if (!accepted(reply)) {
        return;
    }
    if (reply.indata().has_diamonds()) {
        UpsightEvent::createThiefBuyForCrystals(0, payment.spend, kSend);
    } else {
        UpsightEvent::createThiefBuyForRes(payment.resources, tabName(reply.indata().tabid(), "Thief3Buy"), kSend);
    }
}

void onTargetsRefreshed(const proto::Thief3Refresh_out& reply, const Envelope& envelope) {
    static const std::map<int, TextId> kRefreshedTextByTab{
        {2, TextId{40924017}}, {3, TextId{40924023}}, {4, TextId{40924020}}};

    // A refusal that carries an update is applied too; whether the reply was accepted is checked
    // only afterwards.
    if (reply.has_code() && reply.has_update()) {
        apply(reply, envelope);
    }
    if (!accepted(reply)) {
        return;
    }
    requestNextTarget();
    for (const int tab : reply.indata().tabs()) {
        // Only tabs 2, 3 and 4 have a text; for another tab no popup is shown.
        if (const TextId* text = StaticData::find(kRefreshedTextByTab, tab)) {
            popups().showPopupString(locString(*text), engine::kWhite);
        }
    }
    // An empty list is not passed on, so it can't replace the current target.
    if (!reply.targets().empty()) {
        client().setCurrentNextTarget(reply.targets());
    }
}

void onExpeditionEnd(const proto::Expedition_end_ntfc_task& task) {
    // Mends the spot that an expedition explored standing as taken after it: a fight's end lets go of its target, and
    // an expedition's end did not, so that the next day's spot on the same cell was refused.
    if (const mclient::Army* army = city().getArmyById(task.task().armyid())) {
        client().getDailyQuest()->delAttackedObjectId(cellId(army->getTarget().wx, army->getTarget().wy));
    }
    popups().showPopupExpeditionEnd();
    requestNextTarget();
}

}  // namespace

void addMapReplies(ReplyHandlers& handlers) {
    handlers.onReply(proto::Teleport, onTeleport);
    handlers.onReply(proto::RandomTeleport, onRandomTeleport);
    handlers.onReply(proto::BuyColumn, onSpy);
    handlers.onReply(proto::ResetDailyCaves, onCavesReset);
    handlers.onPush(proto::MapLevel2Change_ntfc, onMapChange);
    handlers.onReply(proto::GetInvaderArmy, onInvaderArmy);
    handlers.onReply(proto::Thief3Next, onNextTarget);
    handlers.onReply(proto::Thief3Buy, onTargetBought);
    handlers.onReply(proto::Thief3Refresh, onTargetsRefreshed);
    handlers.on(proto::Expedition_end_ntfc, onExpeditionEnd);
}
