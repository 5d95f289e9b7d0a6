/*
 * Passes real-money purchases between the game server and the platform store. A start request goes
 * out through the router, its answer opens the store purchase with the server's payload, and the
 * confirmed receipt leads to the item being consumed. Since nothing is kept between the steps,
 * each answer handler takes the id or payment data from the request echoed in the reply. A reply
 * with an error code is logged and ends the chain there.
 */
#include "logic/model/shop/AppStoreConnector.h"

#include "logic/core/Logger.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/net/Router.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/store/StoreHelper.h"
#include "logic/rules/StaticData.h"

// With both texts empty the result is an empty string, which the request methods take as a sign to
// leave the payment field unset. Otherwise `4990000` and `EUR` become a serialized message with
// the number 4990000 and that currency.
std::string AppStoreConnector::makePaymentInfo(const std::string& priceMicros, const std::string& currency) {
    if (priceMicros.empty() && currency.empty()) {
        return {};
    }
    go::AndroidPaymentInfo info;
    info.set_pricemicros(textTo<int64_t>(priceMicros));
    info.set_currency(currency);
    return info.SerializeAsString();
}

void AppStoreConnector::prePayRequest(int64_t bankDataId, bool promo, const std::string& paymentInfo) {
    proto::StartPayment_in request;
    request.set_bankdataid(bankDataId);
    if (!paymentInfo.empty()) {
        request.set_clientpaymentinfo(paymentInfo);
    }
    if (promo) {
        request.set_promo(true);
    }
    Router::sharedInstance()->send(proto::StartPayment, std::move(request));
}

void AppStoreConnector::prePayRequestWithPaymentInfo(int64_t bankDataId, bool promo, const std::string& priceMicros,
                                                     const std::string& currency) {
    prePayRequest(bankDataId, promo, makePaymentInfo(priceMicros, currency));
}

void AppStoreConnector::prePurchaseRequest(int64_t contextActionId, const std::string& paymentInfo) {
    proto::PurchaseInit_in request;
    request.set_contextactionid(contextActionId);
    if (!paymentInfo.empty()) {
        request.set_clientpaymentinfo(paymentInfo);
    }
    Router::sharedInstance()->send(proto::PurchaseInit, std::move(request));
}

void AppStoreConnector::confirmRequest(const std::string& productId, const std::string& payload,
                                       const std::string& paymentData, const std::string& orderId,
                                       const std::string& amazonUserId) {
    proto::ConfirmPayment_in request;
    request.set_payload(payload);
    request.set_paymentdata(paymentData);
    request.set_orderid(orderId);
    if (!amazonUserId.empty()) {
        request.set_amazonuserid(amazonUserId);
    }
    // The newbie offer disappears before the server has answered.
    for (const auto& [id, item] : StaticData::current().getAppStoreItems()) {
        // Both the product id and the newbie mark must match, so confirming any other product
        // leaves the flags alone. The flag is set on both user records.
        if (item.productid() == productId && item.newbiebox()) {
            Client::sharedInstance()->getRealUser().set_newbieboxpurchased(1);
            Client::sharedInstance()->getUser().set_newbieboxpurchased(1);
        }
    }
    Router::sharedInstance()->send(proto::ConfirmPayment, std::move(request));
}

void AppStoreConnector::sendActionProductIds() {
    std::string ids;
    for (const auto& [id, offer] : StaticData::current().getContextActionMap()) {
        if (offer.platform() == ApplicationMetrics::getPlatform() && offer.isactive()) {
            // The comma goes before each id except the first, so `a` and `b` give `a,b`. Offers
            // for other platforms and inactive ones are left out.
            ids += (ids.empty() ? "" : ",") + offer.productid();
        }
    }
    StoreHelper::sendProductIds(ids);
}

// If the static data no longer holds the item, the store is not opened and nothing is logged.
void AppStoreConnector::onPrePayAnswer(const proto::StartPayment_out& reply) {
    if (reply.code() != cm::OK) {
        LOG_ERROR("Start payment error (code %s)", ErrorCodes_Name(reply.code()).c_str());
    } else if (const auto* item =
                   StaticData::find(StaticData::current().getAppStoreItems(), reply.indata().bankdataid())) {
        StoreHelper::purchaseItem(item->productid(), reply.payload());
    }
}

// Works like `onPrePayAnswer`, but the id is looked up among the context actions instead of the
// bank items.
void AppStoreConnector::onPrePurchaseAnswer(const proto::PurchaseInit_out& reply) {
    if (reply.code() != cm::OK) {
        LOG_ERROR("Purchase init error (code %s)", ErrorCodes_Name(reply.code()).c_str());
    } else if (const auto* offer =
                   StaticData::find(StaticData::current().getContextActionMap(), reply.indata().contextactionid())) {
        StoreHelper::purchaseItem(offer->productid(), reply.payload());
    }
}

void AppStoreConnector::onConfirmAnswer(const proto::ConfirmPayment_out& reply) {
    if (reply.code() != cm::OK) {
        LOG_ERROR("Confirm payment error (code = %s)", ErrorCodes_Name(reply.code()).c_str());
    } else {
        // Reached just after the server's OK; a refused confirmation leaves the purchase
        // unconsumed in the store.
        StoreHelper::consumeItem(reply.indata().payload(), reply.indata().paymentdata());
    }
}
