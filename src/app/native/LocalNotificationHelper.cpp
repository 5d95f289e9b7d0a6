/*
 * Reports the text of a notification from the Java side as an analytics event, which is created on
 * the main thread.
 */
#include <jni.h>

#include "app/native/Natives.h"
#include "engine/base/MainThread.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/platform/Helper.h"

void native::sendPushNotificationIntent(const std::string& text) {
    engine::MainThread::post([=] { UpsightEvent::createPushNotificationResponse(text, true); });
}

extern "C" {

JNIEXPORT void JNICALL Java_com_talvorin_LocalNotificationHelper_nativeSendPushNotificationIntent(JNIEnv* env, jobject,
                                                                                                  jstring text) {
    // A null text is ignored: nothing is converted and no event is created. An empty string is not
    // null and still goes through.
    if (text) {
        native::sendPushNotificationIntent(Helper::jString2String(env, text));
    }
}

}  // extern "C"
