/*
 * Turns the server's answers about buildings into model changes, analytics events and calls to the
 * city listeners. A typical reply handler notes what it needs from the model (type, level,
 * payment), then calls apply, and only then reports and notifies. That order matters because apply
 * brings the model up to date, and the former state can't be read afterwards. Pushes carry a task
 * instead of a reply, and their handlers don't call apply. The function at the end binds the
 * handlers to their message types.
 */
#include "city_builder_command.pb.h"

#include "logic/core/Numbers.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/net/replies/ReplySteps.h"

using namespace replies;

namespace {

// A place request carries this id while the building has none yet; the real id comes with the
// reply.
constexpr int kNewBuilding = -1;
// Goes into the deletion event when the building can't be found, so the event is still sent.
constexpr int kUnknownType = -1;
constexpr int64_t kHourMs = 3'600'000;

// Gives null when the city has no such building, and both callers test for that.
Building* findBuilding(int cityId, int buildingId) {
    return client().getCityById(cityId)->getBuildingByID(buildingId);
}

// True when ore, gold and wood add up to nothing and at least one diamond is asked. Prices of 0,
// 0, 0 and 50 diamonds give true; 100 wood with 50 diamonds gives false, and so does a building
// that is free altogether.
bool costsOnlyCrystals(const Building& building) {
    int resources = 0;
    for (const auto price :
         {pb::statvalue::UPGRADE_PRICE_ORE, pb::statvalue::UPGRADE_PRICE_GOLD, pb::statvalue::UPGRADE_PRICE_WOOD}) {
        resources = truncatedTo<int>(building.getStat(price) + resources);
    }
    return resources == 0 && building.getStat(pb::statvalue::UPGRADE_PRICE_DIAMOND) >= 1;
}

// Prices the construction on a fresh instance of the same type, previewed under the city, because
// the placed building has already been through apply. If no instance can be made, neither event is
// sent.
void reportConstruction(int cityId, const Building& building, const Payment& payment) {
    Building* unbuilt = Building::create(0, building.getTypeID());
    if (!unbuilt) {
        return;
    }
    unbuilt->previewUnder(client().getCityById(cityId));
    const auto report = costsOnlyCrystals(*unbuilt) ? UpsightEvent::createBuildingUpgradeOnlyCrystallPriceBuilding
                                                    : UpsightEvent::createBuildingConstact;
    report(static_cast<int>(building.getTypeID()), 1, payment.spend, kSend);
    UpsightEvent::createBuilding(payment.resources, cityId, building.getID(), kSend);
}

// The amounts are committed first, so the listeners are called with that already done.
void onPlaced(const proto::CBPlaceBuilding_task& task) {
    city().commitCurrentResourcesAmounts();
    cityListeners().onRequestCBPlace(task.process().cityid(), task.process().buildingid());
}

// Serves both new buildings and requests that name an existing id. Only an accepted request with
// id -1 is reported as a construction, but the listeners hear of refusals too, through the code.
void onPlace(const proto::CBPlaceBuilding_out& reply, const Envelope& envelope) {
    const auto& request = reply.indata();
    city().commitCurrentResourcesAmounts();
    const Payment payment(reply);
    apply(reply, envelope);
    // Looked up by the reply's id, since a request for a new building holds only -1, and after
    // apply, which is what brings the new building in.
    if (const Building* building = findBuilding(request.cityid(), reply.buildingid());
        building && accepted(reply) && request.buildingid() == kNewBuilding) {
        reportConstruction(request.cityid(), *building, payment);
    }
    cityListeners().onRequestCBPlace(request, reply.code());
}

void onRemoved(const proto::CBRemoveBuilding_task& task) {
    city().commitCurrentResourcesAmounts();
    cityListeners().onRequestCBRemove(task.process().cityid(), task.process().buildingid(), cm::OK);
}

// Listeners are told of a removal only when it was accepted, unlike placing, where they get the
// code either way.
void onRemove(const proto::CBRemoveBuilding_out& reply, const Envelope& envelope) {
    const auto& request = reply.indata();
    city().commitCurrentResourcesAmounts();
    const Building* building = findBuilding(request.cityid(), request.buildingid());
    // The type is copied out as a number because the building may be gone after apply, and the
    // pointer must not be used then.
    const int typeId = building ? static_cast<int>(building->getTypeID()) : kUnknownType;
    const auto* spend = building ? spendOf(reply, 0) : nullptr;
    apply(reply, envelope);
    if (accepted(reply)) {
        UpsightEvent::createBuildingDelete(typeId, spend, kSend);
        cityListeners().onRequestCBRemove(request.cityid(), request.buildingid(), reply.code());
    }
}

// The last argument is true here and false in the reply handler, which is how listeners tell the
// two calls apart.
void onUpgraded(const proto::CBUpgrade_task& task) {
    cityListeners().onRequestBuildingUpdate(task.process().cityid(), task.process().buildingid(), cm::OK, true);
}

void onUpgrade(const proto::CBUpgrade_out& reply, const Envelope& envelope) {
    const auto& request = reply.indata();
    const Building* before = city().getBuildingByID(request.buildingid());
    // Worked out before apply, so a building at level 4 is reported as reaching 5. Read
    // afterwards, the level could already include the change. A building not found counts as
    // reaching level 1.
    const int newLevel = before ? before->getLevel() + 1 : 1;
    // The event is chosen by the price before apply, as the stats may belong to another level
    // afterwards.
    const auto report = before && costsOnlyCrystals(*before)
                            ? UpsightEvent::createBuildingUpgradeOnlyCrystallPriceBuilding
                            : UpsightEvent::createBuildingUpgrade;
    const Payment payment(reply);
    apply(reply, envelope);
    // Fetched again instead of reusing the earlier pointer, which was taken before the model
    // changed.
    if (const Building* building = city().getBuildingByID(request.buildingid()); building && accepted(reply)) {
        report(static_cast<int>(building->getTypeID()), newLevel, payment.spend, kSend);
        UpsightEvent::createBuilding(payment.resources, request.cityid(), request.buildingid(), kSend);
    }
    cityListeners().onRequestBuildingUpdate(request.cityid(), request.buildingid(), reply.code(), false);
}

// The refund is read before apply, while the model still lacks the returned resources. A refusal
// ends after apply, with no message, event or listener call.
void onCancel(const proto::CBCancel_out& reply, const Envelope& envelope) {
    const auto& request = reply.indata();
    const auto* refund = deltaOf(reply);
    apply(reply, envelope);
    if (!accepted(reply)) {
        return;
    }
    // Mends a stopped upgrade or building that gave its resources back with no word.
    tellRefund(refund);
    // An unknown city is the shared empty city, not null, hence this comparison. Asked after
    // apply, a building that still stands means its upgrade was stopped; one that is gone means
    // its construction was.
    if (const City* confirmed = client().getRealCityById(request.cityid()); confirmed != City::emptyCity) {
        UpsightEvent::createCancel(refund, confirmed->getBuildingByID(request.buildingid()) ? "upgrade" : "building",
                                   kSend);
    }
    cityListeners().onRequestCBCancel(request.cityid(), request.buildingid(), reply.code());
}

// Listeners get the same call as for an upgrade finished by a push. The speed-up display comes
// last and works on a process made up on the spot.
void onFastUpgrade(const proto::CBFastUpgrade_out& reply, const Envelope& envelope) {
    const auto& request = reply.indata();
    apply(reply, envelope);
    if (!accepted(reply)) {
        return;
    }
    cityListeners().onRequestBuildingUpdate(request.cityid(), request.buildingid(), cm::OK, true);

    // The server ran no process, so the bar gets one that never ends by itself.
    pb::process::Process process;
    process.set_buildingstate(pb::process::BUILDINGUPGRADE);
    process.set_starttimems(ProcessCenter::now());
    // A product, not a sum: with a clock of 1.7e12 ms it gives about 6.1e18, far beyond any real
    // finish yet still under the int64 limit of about 9.2e18.
    process.set_finishtimems(ProcessCenter::now() * kHourMs);
    process.set_ftid("ftId");
    process.set_id("ftId");
    process.set_buildingid(request.buildingid());
    process.set_cityid(0);
    process.set_processtype(pb::process::NORMAL);
    process.set_processoutput(pb::process::TO_BUILDING);
    showSpeedUp(process);
}

/// What the removal of a building has turned up.
void onFinds(const proto::NewAriseMessage_ntfc_task& task) {
    for (const go::AriseMessage& message : task.messages()) {
        for (const cm::RobData& find : message.find()) {
            if (find.type() == cm::OT_RESOURCE) {
                popups().showPopupResGotByDelBuild(find.spec(), find.stealvalue());
                // Leaves only the inner loop, so each message shows its first resource and no
                // more. Finds of an item, 100 gold and 50 ore show just the gold, and the next
                // message is still looked at.
                break;
            }
        }
    }
}

}  // namespace

// Placing, removing and upgrading are bound twice, once for the reply and once for the push.
// Messages that need nothing beyond the model change are bound to apply directly.
void addBuildingReplies(ReplyHandlers& handlers) {
    handlers.onPush(proto::CBPlaceBuilding, onPlaced);
    handlers.onReply(proto::CBPlaceBuilding, onPlace);
    handlers.onPush(proto::CBRemoveBuilding, onRemoved);
    handlers.onReply(proto::CBRemoveBuilding, onRemove);
    handlers.onPush(proto::CBUpgrade, onUpgraded);
    handlers.onReply(proto::CBUpgrade, onUpgrade);
    handlers.onReply(proto::CBCancel, onCancel);
    handlers.onReply(proto::CBFastUpgrade, onFastUpgrade);
    handlers.onReply(proto::SpeedUp, apply<proto::SpeedUp_out>);
    handlers.onReply(proto::CBKeep, apply<proto::CBKeep_out>);
    handlers.onReply(proto::CBRestore, apply<proto::CBRestore_out>);
    handlers.on(proto::NewAriseMessage_ntfc, onFinds);
}
