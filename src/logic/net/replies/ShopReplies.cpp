#include "game.pb.h"

#include "logic/net/replies/ReplySteps.h"

using namespace replies;

void addShopReplies(ReplyHandlers& handlers) {
    handlers.onReply(proto::ConfirmPayment, apply<proto::ConfirmPayment_out>);
    handlers.on(proto::UsePromoCode, apply<proto::UsePromoCode_out>);
}
