/*
 * Passes the Java application's request to free memory to Client, which purges its cached data on
 * the main thread.
 */
#include <jni.h>

#include "app/native/Natives.h"
#include "engine/base/MainThread.h"
#include "logic/model/Client.h"

void native::clearCache() {
    engine::MainThread::post([] { Client::sharedInstance()->purgeCachedData(); });
}

extern "C" JNIEXPORT void JNICALL Java_com_talvorin_vorn_VornApp_nativeClearCache(JNIEnv*, jobject) {
    native::clearCache();
}
