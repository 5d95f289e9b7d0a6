/*
 * Routes the social callbacks of the Java side to two receivers: VKConnector for VK, and
 * AchievementsPlatform for sign-in, tokens and its own friend list. Java objects are converted on
 * the calling thread and the receivers are called from tasks on the main thread. Both friend lists
 * arrive piecemeal, one friend per call, with separate calls that open and close the list.
 */
#include <jni.h>

#include "app/native/Natives.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "logic/platform/Helper.h"
#include "logic/platform/social/AchievementsPlatform.h"
#include "logic/platform/social/VKConnector.h"

void native::setVKDisconnected() {
    // The connector is fetched inside the task, so getInstance also runs on the main thread.
    engine::MainThread::post([] { VKConnector::getInstance()->setDisconnected(); });
}

void native::setVKUserId(const std::string& userId, const std::string& accessToken) {
    engine::MainThread::post([=] { VKConnector::getInstance()->setUserIDandAccessToken(userId, accessToken); });
}

// Clearing is a task of its own, so friends added by tasks that run later are not affected by it.
void native::clearVKFriends() {
    engine::MainThread::post([] { VKConnector::getInstance()->clearFriends(); });
}

// Adds a single friend. The strings are copied into the task, since the caller's may be gone when
// it runs.
void native::addVKFriend(const std::string& id, const std::string& name, const std::string& surname,
                         const std::string& avatarUrl, bool isPlayer) {
    engine::MainThread::post([=] { VKConnector::getInstance()->addFriend(id, name, surname, avatarUrl, isPlayer); });
}

// Takes no count or list: the connector works from the friends that the earlier calls gave it.
void native::finaliseVKFriends() {
    engine::MainThread::post([] { VKConnector::getInstance()->finaliseFriends(); });
}

void native::inviteVKFriendFinished(bool success) {
    engine::MainThread::post([=] { VKConnector::getInstance()->inviteFriendFinished(success); });
}

void native::setVKClubMember(bool member) {
    engine::MainThread::post([=] { VKConnector::getInstance()->setIsClubMember(member); });
}

// Success and failure meet in the same handler, onSignIn, and differ in its argument alone.
// Tokens, in contrast, have two handlers, as a failed one has no id or token to pass.
void native::signInSucceeded() {
    engine::MainThread::post([] { AchievementsPlatform::onSignIn(true); });
}

void native::signInFailed() {
    engine::MainThread::post([] { AchievementsPlatform::onSignIn(false); });
}

void native::tokenReceived(const std::string& id, const std::string& token) {
    engine::MainThread::post([=] { AchievementsPlatform::onToken(id, token); });
}

void native::tokenFailed() {
    engine::MainThread::post([] { AchievementsPlatform::onTokenFailed(); });
}

void native::friendListStart(int failed) {
    // The integer is narrowed to a yes or no: 0 gives false, while 1 or -1 gives true. The kind of
    // failure is lost here.
    engine::MainThread::post([=] { AchievementsPlatform::onFriendListStart(failed != 0); });
}

void native::friendListEntry(const std::string& id, const std::string& name, const std::string& extra) {
    engine::MainThread::post([=] { AchievementsPlatform::onFriend(id, name, extra); });
}

// Closes the list that friendListStart opened. AchievementsPlatform keeps this list, which has
// nothing to do with the VK friends above.
void native::friendListEnd() {
    engine::MainThread::post([] { AchievementsPlatform::onFriendListEnd(); });
}

extern "C" {

JNIEXPORT void JNICALL Java_com_talvorin_PlayUtils_nativeSetVKisConnected(JNIEnv*, jobject) {
    // Writes a trace line and changes nothing in VKConnector. The user id and access token reach
    // it through nativeSetVKUserID, and a disconnection through nativeSetVKisDisconnected.
    engine::trace("Java_com_talvorin_PlayUtils_setVKisConnected");
}

JNIEXPORT void JNICALL Java_com_talvorin_PlayUtils_nativeSetVKisDisconnected(JNIEnv*, jobject) {
    native::setVKDisconnected();
}

JNIEXPORT void JNICALL Java_com_talvorin_PlayUtils_nativeSetVKUserID(JNIEnv* env, jobject, jstring userId,
                                                                     jstring accessToken) {
    native::setVKUserId(Helper::jString2String(env, userId), Helper::jString2String(env, accessToken));
}

JNIEXPORT void JNICALL Java_com_talvorin_PlayUtils_nativeClearFriendsVK(JNIEnv*, jobject) {
    native::clearVKFriends();
}

JNIEXPORT void JNICALL Java_com_talvorin_PlayUtils_nativeAddFriendVK(JNIEnv* env, jobject, jstring id, jstring name,
                                                                     jstring surname, jstring avatarUrl,
                                                                     jboolean isPlayer) {
    // Four strings are converted and the jboolean turns into a bool, so what is posted depends on
    // neither this JNIEnv nor its local references.
    native::addVKFriend(Helper::jString2String(env, id), Helper::jString2String(env, name),
                        Helper::jString2String(env, surname), Helper::jString2String(env, avatarUrl), isPlayer);
}

JNIEXPORT void JNICALL Java_com_talvorin_PlayUtils_nativeFinaliseVKFriends(JNIEnv*, jobject) {
    native::finaliseVKFriends();
}

// Needs no JNIEnv, since a jboolean is a plain value and not a reference to a Java object.
JNIEXPORT void JNICALL Java_com_talvorin_PlayUtils_nativeInviteVKFriendFinished(JNIEnv*, jobject, jboolean success) {
    native::inviteVKFriendFinished(success);
}

JNIEXPORT void JNICALL Java_com_talvorin_PlayUtils_nativeSetIsVKClubMember(JNIEnv*, jobject, jboolean member) {
    native::setVKClubMember(member);
}

JNIEXPORT void JNICALL Java_com_talvorin_PlayUtils_nativeSignInSucceed(JNIEnv*, jobject) {
    native::signInSucceeded();
}

JNIEXPORT void JNICALL Java_com_talvorin_PlayUtils_nativeSignInFailed(JNIEnv*, jobject) {
    native::signInFailed();
}

JNIEXPORT void JNICALL Java_com_talvorin_PlayUtils_nativeTokenGetSucceed(JNIEnv* env, jobject, jstring id,
                                                                         jstring token) {
    native::tokenReceived(Helper::jString2String(env, id), Helper::jString2String(env, token));
}

JNIEXPORT void JNICALL Java_com_talvorin_PlayUtils_nativeTokenGetFailed(JNIEnv*, jobject) {
    native::tokenFailed();
}

// The jint goes on unchanged; native::friendListStart decides what counts as a failure, so a
// direct caller gets the same rule.
JNIEXPORT void JNICALL Java_com_talvorin_PlayUtils_nativeFriendListStart(JNIEnv*, jobject, jint failed) {
    native::friendListStart(failed);
}

JNIEXPORT void JNICALL Java_com_talvorin_PlayUtils_nativeFriendList(JNIEnv* env, jobject, jstring id, jstring name,
                                                                    jstring extra) {
    // The third string is passed on as it came, without being interpreted.
    native::friendListEntry(Helper::jString2String(env, id), Helper::jString2String(env, name),
                            Helper::jString2String(env, extra));
}

JNIEXPORT void JNICALL Java_com_talvorin_PlayUtils_nativeFriendListEnd(JNIEnv*, jobject) {
    native::friendListEnd();
}

}  // extern "C"
