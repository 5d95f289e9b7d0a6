#include "game.pb.h"

#include "logic/model/Client.h"
#include "logic/net/replies/ReplySteps.h"
#include "logic/platform/ads/AdModel.h"
#include "logic/platform/store/AppStoreConnector.h"
#include "logic/ports/Popups.h"
#include "logic/rules/LocString.h"

using namespace replies;

namespace {

void onAdRegistered(const proto::RegisterAdvertisement_out& reply) {
    if (reply.code() == cm::OK) {
        Client::sharedInstance()->getAdModel()->showAd(reply.transaction_id());
    } else {
        Popups::get().showMessage(locString(AdModel::kNoAdText), {255, 255, 255});
    }
}

}  // namespace

void addShopReplies(ReplyHandlers& handlers) {
    handlers.onReply(proto::StartPayment, AppStoreConnector::onPrePayAnswer);
    handlers.onReply(proto::PurchaseInit, AppStoreConnector::onPrePurchaseAnswer);
    handlers.onReply(proto::ConfirmPayment, AppStoreConnector::onConfirmAnswer);
    handlers.onReply(proto::RegisterAdvertisement, onAdRegistered);
    handlers.onReply(proto::ConfirmPayment, apply<proto::ConfirmPayment_out>);
    handlers.on(proto::UsePromoCode, apply<proto::UsePromoCode_out>);
}
