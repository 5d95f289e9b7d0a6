/*
 * Passes store requests to the payment class on the Java side through static methods that keep no
 * state.
 */
#include "logic/platform/store/StoreHelper.h"

#include "logic/platform/JavaClasses.h"
#include "logic/platform/TracedJavaCall.h"

using javaClass::kPayment;

void StoreHelper::sendProductIds(const std::string& ids) {
    engine::trace("%s", ids.c_str());
    callJavaTraced(kPayment, "sendProductIds", ids);
    engine::trace("StoreHelper::sendProductIds end");
}

void StoreHelper::purchaseItem(const std::string& productId, const std::string& payload) {
    callJavaTraced(kPayment, "purchaseItem", productId, payload);
}

void StoreHelper::consumeItem(const std::string& payload, const std::string& paymentData) {
    callJavaTraced(kPayment, "consumeItem", payload, paymentData);
}

std::string StoreHelper::getCurrencyCode() {
    // The call may yield no value, and the caller then gets an empty string, which it cannot tell
    // from an empty code sent by Java.
    return callJavaTraced<std::string>(kPayment, "getCurrencyCode").value_or("");
}

std::string StoreHelper::getCountryCode() {
    return callJavaTraced<std::string>(kPayment, "getCountryCode").value_or("");
}
