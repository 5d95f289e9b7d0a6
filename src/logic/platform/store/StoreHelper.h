#pragma once

#include <string>

/// The app store on the Java side. Its answers arrive through `app/native/PaymentHelper.cpp`.
class StoreHelper {
public:
    StoreHelper() = delete;

    /// Asks for the prices of the products, whose ids are separated by commas.
    static void sendProductIds(const std::string& ids);
    static void purchaseItem(const std::string& productId, const std::string& payload);
    static void consumeItem(const std::string& payload, const std::string& paymentData);
    static std::string getCurrencyCode();
    static std::string getCountryCode();
};
