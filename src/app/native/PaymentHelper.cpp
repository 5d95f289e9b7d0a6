/*
 * Brings the store's answers from Java into the game. Product details go one at a time into
 * StaticData and are saved by a separate call, while a purchase token is passed to the two models
 * that wait for a confirmation. StaticData, Client and AppStoreConnector are reached from posted
 * tasks, so the Java thread doesn't touch them.
 */
#include <jni.h>

#include "app/native/Natives.h"
#include "engine/base/MainThread.h"
#include "logic/model/Client.h"
#include "logic/model/offer/ContextActionModel.h"
#include "logic/model/shop/AppStoreConnector.h"
#include "logic/platform/Helper.h"
#include "logic/rules/StaticData.h"

// Updates the details of one product without saving them; saveProductsInfo does that, so a series
// of products needs just one save at its end. The price in micros stays a string here and is not
// parsed.
void native::addProductsInfo(const std::string& productId, const std::string& currency, const std::string& priceText,
                             const std::string& priceMicros) {
    engine::MainThread::post(
        [=] { StaticData::current().updateSkuDetail(productId, currency, priceText, priceMicros); });
}

void native::saveProductsInfo() {
    // StaticData::current() is asked when the task runs, so the save goes to the instance that is
    // current then.
    engine::MainThread::post([] { StaticData::current().saveSkuDetails(); });
}

void native::sendStoreToken(const std::string& productId, const std::string& payload, const std::string& paymentData,
                            const std::string& orderId, const std::string& storeUserId) {
    // Both confirmations share one task, so no other posted task can come between them. The
    // context action model hears of the product first and needs just its id; the connector then
    // gets the whole purchase.
    engine::MainThread::post([=] {
        Client::sharedInstance()->getContextActionModel()->confirmRequest(productId);
        AppStoreConnector::confirmRequest(productId, payload, paymentData, orderId, storeUserId);
    });
}

extern "C" {

JNIEXPORT void JNICALL Java_com_talvorin_PaymentHelper_nativeAddProductsInfo(JNIEnv* env, jobject, jstring productId,
                                                                             jstring currency, jstring priceText,
                                                                             jstring priceMicros) {
    native::addProductsInfo(Helper::jString2String(env, productId), Helper::jString2String(env, currency),
                            Helper::jString2String(env, priceText), Helper::jString2String(env, priceMicros));
}

JNIEXPORT void JNICALL Java_com_talvorin_PaymentHelper_nativeSaveProductsInfo(JNIEnv*, jobject) {
    native::saveProductsInfo();
}

JNIEXPORT void JNICALL Java_com_talvorin_PaymentHelper_nativeSendStoreToken(JNIEnv* env, jobject, jstring productId,
                                                                            jstring payload, jstring paymentData,
                                                                            jstring orderId, jstring storeUserId) {
    // Five strings in a row look alike to the compiler, so their order must match the native
    // function: product, payload, payment data, order, store user.
    native::sendStoreToken(Helper::jString2String(env, productId), Helper::jString2String(env, payload),
                           Helper::jString2String(env, paymentData), Helper::jString2String(env, orderId),
                           Helper::jString2String(env, storeUserId));
}

}  // extern "C"
