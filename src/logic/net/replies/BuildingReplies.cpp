#include "city_builder_command.pb.h"

#include "logic/model/ProcessCenter.h"
#include "logic/net/replies/ReplySteps.h"

using namespace replies;

namespace {

void onPlaced(const proto::CBPlaceBuilding_task& task) {
    city().commitCurrentResourcesAmounts();
    cityListeners().onRequestCBPlace(task.process().cityid(), task.process().buildingid());
}

void onPlace(const proto::CBPlaceBuilding_out& reply, const Envelope& envelope) {
    apply(reply, envelope);
    cityListeners().onRequestCBPlace(reply.indata(), reply.code());
}

void onRemoved(const proto::CBRemoveBuilding_task& task) {
    city().commitCurrentResourcesAmounts();
    cityListeners().onRequestCBRemove(task.process().cityid(), task.process().buildingid(), cm::OK);
}

void onRemove(const proto::CBRemoveBuilding_out& reply, const Envelope& envelope) {
    apply(reply, envelope);
    if (accepted(reply)) {
        cityListeners().onRequestCBRemove(reply.indata().cityid(), reply.indata().buildingid(), reply.code());
    }
}

void onUpgraded(const proto::CBUpgrade_task& task) {
    cityListeners().onRequestBuildingUpdate(task.process().cityid(), task.process().buildingid(), cm::OK, true);
}

void onUpgrade(const proto::CBUpgrade_out& reply, const Envelope& envelope) {
    apply(reply, envelope);
    cityListeners().onRequestBuildingUpdate(reply.indata().cityid(), reply.indata().buildingid(), reply.code(), false);
}

void onCancel(const proto::CBCancel_out& reply, const Envelope& envelope) {
    apply(reply, envelope);
    if (accepted(reply)) {
        cityListeners().onRequestCBCancel(reply.indata().cityid(), reply.indata().buildingid(), reply.code());
    }
}

}  // namespace

void addBuildingReplies(ReplyHandlers& handlers) {
    handlers.onPush(proto::CBPlaceBuilding, onPlaced);
    handlers.onReply(proto::CBPlaceBuilding, onPlace);
    handlers.onPush(proto::CBRemoveBuilding, onRemoved);
    handlers.onReply(proto::CBRemoveBuilding, onRemove);
    handlers.onPush(proto::CBUpgrade, onUpgraded);
    handlers.onReply(proto::CBUpgrade, onUpgrade);
    handlers.onReply(proto::CBCancel, onCancel);
    handlers.onReply(proto::SpeedUp, apply<proto::SpeedUp_out>);
    handlers.onReply(proto::CBKeep, apply<proto::CBKeep_out>);
    handlers.onReply(proto::CBRestore, apply<proto::CBRestore_out>);
    handlers.onReply(proto::CBFastUpgrade, apply<proto::CBFastUpgrade_out>);
}
