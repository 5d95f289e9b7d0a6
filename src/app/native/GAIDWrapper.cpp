/*
 * Receives the advertising id and its flag from the Java wrapper and hands both to GaidHelper on
 * the main thread, for the tracker.
 */
#include <jni.h>

#include "app/native/Natives.h"
#include "engine/base/MainThread.h"
#include "logic/platform/Helper.h"
#include "logic/platform/ads/GaidHelper.h"

void native::retrievedGaid(const std::string& advertisingId, bool flag) {
    engine::MainThread::post([=] { GaidHelper::passToTracker(advertisingId, flag); });
}

extern "C" {

JNIEXPORT void JNICALL Java_com_mobileapptracker_gaidwrapper_GAIDWrapper_nativeRetrievedGAID(JNIEnv* env, jobject,
                                                                                             jstring advertisingId,
                                                                                             jboolean flag) {
    // The jboolean becomes a plain bool in this call, zero for false and anything else for true,
    // so the posted task holds no JNI types.
    native::retrievedGaid(Helper::jString2String(env, advertisingId), flag);
}

}  // extern "C"
