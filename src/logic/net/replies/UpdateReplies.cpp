#include "city_builder_command.pb.h"
#include "city_command.pb.h"
#include "game.pb.h"

#include "logic/net/Router.h"
#include "logic/net/replies/Replies.h"
#include "logic/net/replies/ReplyHandlers.h"

namespace {

template <class Reply>
void apply(const Reply& reply, const GameServer::rttiMsg& envelope) {
    Router::sharedInstance()->setModelsUpdate(envelope.requestNumber, reply.update(), reply.code());
}

void applyNotification(const proto::Notification_out& notification) {
    Router::sharedInstance()->setModelsUpdate(0, notification.update(), cm::OK);
}

}  // namespace

void addUpdateReplies(ReplyHandlers& handlers) {
    handlers.on(proto::Notification, applyNotification);

    // TODO(replies): these only apply their update. Replace each line when its full handler is written, so that no
    // update is applied twice.
    handlers.on(proto::CBPlaceBuilding, apply<proto::CBPlaceBuilding_out>);
    handlers.on(proto::CBUpgrade, apply<proto::CBUpgrade_out>);
    handlers.on(proto::SpeedUp, apply<proto::SpeedUp_out>);
    handlers.on(proto::CBCancel, apply<proto::CBCancel_out>);
    handlers.on(proto::CBRemoveBuilding, apply<proto::CBRemoveBuilding_out>);
    handlers.on(proto::TechPickUp, apply<proto::TechPickUp_out>);
}
