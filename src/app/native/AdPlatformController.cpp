/*
 * Turns the Java side's advertising callbacks into signals of the current AdPlatformController. An
 * exported function calls its native counterpart, which posts a task that emits the matching
 * signal on the main thread.
 */
#include "logic/platform/ads/AdPlatformController.h"

#include <jni.h>

#include "app/native/Natives.h"
#include "engine/base/MainThread.h"

namespace {

// Takes a pointer to a member, so one function serves all three signals. The controller is looked
// up when the task runs, not when it is posted: if there is none by then, the event is dropped.
void emit(engine::Signal<> AdPlatformController::*signal) {
    if (AdPlatformController* controller = AdPlatformController::current()) {
        (controller->*signal).emit();
    }
}

}  // namespace

void native::startShowingAd() {
    engine::MainThread::post([] { emit(&AdPlatformController::showingStarted); });
}

void native::completeShowingAd() {
    engine::MainThread::post([] { emit(&AdPlatformController::showingCompleted); });
}

void native::closeAd() {
    engine::MainThread::post([] { emit(&AdPlatformController::closed); });
}

extern "C" {

JNIEXPORT void JNICALL Java_com_talvorin_ad_AdPlatformController_nativeStartShowingAd(JNIEnv*, jobject) {
    native::startShowingAd();
}

JNIEXPORT void JNICALL Java_com_talvorin_ad_AdPlatformController_nativeCompleteShowingAd(JNIEnv*, jobject) {
    native::completeShowingAd();
}

JNIEXPORT void JNICALL Java_com_talvorin_ad_AdPlatformController_nativeCloseAd(JNIEnv*, jobject) {
    native::closeAd();
}

}  // extern "C"
