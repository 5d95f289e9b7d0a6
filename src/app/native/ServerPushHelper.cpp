/*
 * Takes the registration id for server notifications from Java and sends it on by a SetPushToken
 * command, run on the main thread.
 */
#include <jni.h>

#include "app/native/Natives.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "logic/command/AccountCommands.h"
#include "logic/platform/Helper.h"

void native::sendServerPushRegistrationId(const std::string& id) {
    engine::MainThread::post([=] {
        // The command is created and executed within the task, not on the Java thread. The id is
        // the task's own copy, so the pointer that c_str() gives the trace below stays valid.
        gameCommand::SetPushToken::create(id, pb::user::ANON)->execute(false);
        engine::trace("[ServerPushNotification] register with id:%s", id.c_str());
    });
}

extern "C" {

JNIEXPORT void JNICALL Java_com_talvorin_ServerPushHelper_sendServerPushRegistrationId(JNIEnv* env, jobject,
                                                                                       jstring id) {
    // Without an id no command is created, so a null from Java changes nothing.
    if (id) {
        native::sendServerPushRegistrationId(Helper::jString2String(env, id));
    }
}

}  // extern "C"
