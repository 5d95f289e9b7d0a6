#include "city_command.pb.h"

#include "logic/net/replies/ReplySteps.h"

using namespace replies;

void addItemReplies(ReplyHandlers& handlers) {
    handlers.onReply(proto::ItemsSale, apply<proto::ItemsSale_out>);
    handlers.onReply(proto::ItemsUse, apply<proto::ItemsUse_out>);
    handlers.onReply(proto::CraftRun, apply<proto::CraftRun_out>);
    handlers.onReply(
        proto::CraftCollect, +[](const proto::CraftCollect_out& reply, const Envelope& envelope) {
            if (accepted(reply)) {
                apply(reply, envelope);
            }
        });
    handlers.onReply(proto::CraftForce, apply<proto::CraftForce_out>);
}
