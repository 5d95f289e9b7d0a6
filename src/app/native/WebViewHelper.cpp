/*
 * Tells WebView on the main thread that the Java web view has finished a page; no address or
 * result comes with it.
 */
#include <jni.h>

#include "app/native/Natives.h"
#include "engine/base/MainThread.h"
#include "logic/platform/WebView.h"

void native::pageFinish() {
    engine::MainThread::post([] { WebView::pageFinished(); });
}

extern "C" {

JNIEXPORT void JNICALL Java_com_talvorin_WebViewHelper_nativePageFinish(JNIEnv*, jobject) {
    native::pageFinish();
}

}  // extern "C"
