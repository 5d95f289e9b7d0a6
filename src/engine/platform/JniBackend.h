#pragma once

#include <jni.h>

#include "engine/platform/Java.h"

namespace engine {

/// Both conversions go through UTF-16, because JNI's own "UTF-8" garbles characters beyond the basic plane and aborts
/// on invalid bytes. What cannot be decoded becomes U+FFFD. The Java string is a local reference of the caller.
jstring toJavaString(JNIEnv* env, std::string_view text);
/// A null string gives "".
std::string fromJavaString(JNIEnv* env, jstring text);

/// The bridge's backend inside a real Java virtual machine. A native thread is attached at its first call and detached
/// when it ends.
class JniBackend final : public JavaBackend {
public:
    /// Create it in `JNI_OnLoad`: only there can the class loader of `appClass` be found, which native threads need in
    /// order to see the app's classes.
    JniBackend(JavaVM* vm, const char* appClass);

    std::optional<JavaValue> invoke(const JavaCall& call) override;

private:
    JavaObject keep(JNIEnv* env, jobject object) const;
    jclass findClass(JNIEnv* env, std::string name) const;
    std::optional<JavaValue> invokeInFrame(JNIEnv* env, const JavaCall& call) const;

    JavaVM* vm_;
    JavaObject classLoader_;
};

}  // namespace engine
