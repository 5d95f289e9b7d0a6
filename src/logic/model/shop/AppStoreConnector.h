#pragma once

#include <cstdint>
#include <string>

#include "game.pb.h"

/// A purchase for real money: the server opens it, the store takes the money, the server confirms the receipt, and
/// only then is the purchase consumed in the store. There is no state.
class AppStoreConnector {
public:
    AppStoreConnector() = delete;

    /// The store's price as the server takes it; empty when the store has given neither text.
    static std::string makePaymentInfo(const std::string& priceMicros, const std::string& currency);

    /// These two start the purchase of a bank item.
    static void prePayRequest(int64_t bankDataId, bool promo, const std::string& paymentInfo);
    static void prePayRequestWithPaymentInfo(int64_t bankDataId, bool promo, const std::string& priceMicros,
                                             const std::string& currency);
    /// Starts the purchase of a personal offer.
    static void prePurchaseRequest(int64_t contextActionId, const std::string& paymentInfo);
    static void confirmRequest(const std::string& productId, const std::string& payload, const std::string& paymentData,
                               const std::string& orderId, const std::string& amazonUserId);
    /// Asks the store for the prices of the personal offers.
    static void sendActionProductIds();

    static void onPrePayAnswer(const proto::StartPayment_out& reply);
    static void onPrePurchaseAnswer(const proto::PurchaseInit_out& reply);
    static void onConfirmAnswer(const proto::ConfirmPayment_out& reply);
};
