/*
 * Connects the library to Java when the virtual machine loads it, and tells the engine where it
 * may write files.
 */
#include <jni.h>

#include "engine/platform/Files.h"
#include "engine/platform/JniBackend.h"
#include "logic/platform/CommonUtils.h"
#include "logic/platform/JavaClasses.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // Set first, so the Java bridge is in place before the writable path is asked for.
    engine::Java::setBackend(std::make_shared<engine::JniBackend>(vm, javaClass::kActivity));
    engine::Files::setWritablePath(CommonUtils::getWritablePath());
    return JNI_VERSION_1_6;
}
