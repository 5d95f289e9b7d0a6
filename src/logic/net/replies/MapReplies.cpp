#include "map_command.pb.h"

#include "logic/net/replies/ReplySteps.h"

using namespace replies;

void addMapReplies(ReplyHandlers& handlers) {
    handlers.onReply(proto::Teleport, apply<proto::Teleport_out>);
    handlers.onReply(proto::RandomTeleport, apply<proto::RandomTeleport_out>);
    handlers.onReply(
        proto::BuyColumn, +[](const proto::BuyColumn_out& reply, const Envelope& envelope) {
            if (accepted(reply)) {
                apply(reply, envelope);
            }
        });
    handlers.onReply(proto::ResetDailyCaves, apply<proto::ResetDailyCaves_out>);
    handlers.onReply(proto::Thief3Next, apply<proto::Thief3Next_out>);
    handlers.onReply(proto::Thief3Buy, apply<proto::Thief3Buy_out>);
    handlers.onReply(proto::Thief3Refresh, apply<proto::Thief3Refresh_out>);
}
