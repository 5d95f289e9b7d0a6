#include <jni.h>

#include "app/native/Natives.h"
#include "engine/base/MainThread.h"

void native::clearCache() {
    engine::MainThread::post([] {
        // TODO(model): Client::sharedInstance()->purgeCachedData();
    });
}

extern "C" JNIEXPORT void JNICALL Java_com_talvorin_vorn_VornApp_nativeClearCache(JNIEnv*, jobject) {
    native::clearCache();
}
