/*
 * Carries the results of the Java side's Facebook calls to the signals of the game's
 * FacebookAdapter. An exported function turns its Java strings into C++ ones while still on the
 * calling thread, and the native function it calls posts a task that emits the signal. Listeners
 * therefore run on the main thread, whichever thread Java called from.
 */
#include <jni.h>

#include "app/native/Natives.h"
#include "engine/base/MainThread.h"
#include "logic/platform/Helper.h"
#include "logic/platform/social/Facebook.h"

namespace {

// Called inside the posted tasks, so the Facebook instance is fetched on the main thread and not
// on the thread that Java uses.
FacebookAdapter& adapter() {
    return FB::Facebook::getInstance()->getAdapter();
}

}  // namespace

void native::facebookLogin(const std::string& accessToken, const std::string& userId) {
    // Capturing by value copies both strings into the task. Capturing the reference parameters by
    // reference would leave them dangling, because the exported function's temporaries are gone
    // soon after the post.
    engine::MainThread::post([=] { adapter().loginCommitSignal.emit(accessToken, userId); });
}

void native::facebookLogout() {
    engine::MainThread::post([] { adapter().logoutCommitSignal.emit(); });
}

void native::facebookUserProfile(const std::string& json) {
    engine::MainThread::post([=] { adapter().userProfileSignal.emit(json); });
}

// Carries one JSON text per call, so several profiles arrive as several signals. The end of the
// series has a signal of its own, friendProfilesCompleteSignal.
void native::facebookFriendProfile(const std::string& json) {
    engine::MainThread::post([=] { adapter().friendProfileSignal.emit(json); });
}

void native::facebookFriendProfilesComplete() {
    engine::MainThread::post([] { adapter().friendProfilesCompleteSignal.emit(); });
}

// The four values pass through in their order, uninterpreted. The two integers and the two strings
// could each be swapped without an error from the compiler, so keep the order the same here, in
// the exported function and in the signal.
void native::facebookRequestComplete(int first, int second, const std::string& third, const std::string& fourth) {
    engine::MainThread::post([=] { adapter().graphRequestCompleteSignal.emit(first, second, third, fourth); });
}

// Failures have their own signal, apart from graphRequestCompleteSignal, so a listener for
// completed requests alone doesn't hear of them.
void native::facebookRequestError(int code, int subcode, const std::string& type, const std::string& message,
                                  const std::string& recoveryMessage) {
    engine::MainThread::post(
        [=] { adapter().graphResponseErrorSignal.emit(code, subcode, type, message, recoveryMessage); });
}

extern "C" {

JNIEXPORT void JNICALL Java_com_talvorin_facebook_FacebookSdkAdapter_loginCommitJni(JNIEnv* env, jobject,
                                                                                    jstring accessToken,
                                                                                    jstring userId) {
    // The strings are converted here and not in the task, because a jstring argument is a local
    // reference that is valid just for this call, and the JNIEnv belongs to the calling thread.
    native::facebookLogin(Helper::jString2String(env, accessToken), Helper::jString2String(env, userId));
}

JNIEXPORT void JNICALL Java_com_talvorin_facebook_FacebookSdkAdapter_logoutCommitJni(JNIEnv*, jobject) {
    native::facebookLogout();
}

JNIEXPORT void JNICALL Java_com_talvorin_facebook_FacebookSdkAdapter_receiptUserProfileJni(JNIEnv* env, jobject,
                                                                                           jstring json) {
    native::facebookUserProfile(Helper::jString2String(env, json));
}

// The Java virtual machine finds an exported function by its package, class and method name, so a
// rename on either side must be made on both.
JNIEXPORT void JNICALL Java_com_talvorin_facebook_FacebookSdkAdapter_receiptFriendProfileJni(JNIEnv* env, jobject,
                                                                                             jstring json) {
    native::facebookFriendProfile(Helper::jString2String(env, json));
}

JNIEXPORT void JNICALL Java_com_talvorin_facebook_FacebookSdkAdapter_receiptFriendProfilesCompleteJni(JNIEnv*,
                                                                                                      jobject) {
    native::facebookFriendProfilesComplete();
}

JNIEXPORT void JNICALL Java_com_talvorin_facebook_FacebookSdkAdapter_graphRequestCompleteJni(JNIEnv* env, jobject,
                                                                                             jint first, jint second,
                                                                                             jstring third,
                                                                                             jstring fourth) {
    native::facebookRequestComplete(first, second, Helper::jString2String(env, third),
                                    Helper::jString2String(env, fourth));
}

// The parameter types form part of the contract with the Java declaration: two ints, then three
// strings. A mismatch is not noticed when this library is compiled.
JNIEXPORT void JNICALL Java_com_talvorin_facebook_FacebookSdkAdapter_trackGraphResponseErrorJni(
    JNIEnv* env, jobject, jint code, jint subcode, jstring type, jstring message, jstring recoveryMessage) {
    native::facebookRequestError(code, subcode, Helper::jString2String(env, type), Helper::jString2String(env, message),
                                 Helper::jString2String(env, recoveryMessage));
}

}  // extern "C"
