/*
 * Converts strings, lists and maps between C++ and JNI types, with the two string functions as the
 * base of the others. Local references made on the way are held in Local, so a long list or map
 * does not fill the JVM's table of local references.
 */
#include "logic/platform/Helper.h"

#include <utility>

#include "engine/platform/JniBackend.h"

namespace {

// Owns one local reference and deletes it at the end of its scope. Copying is barred because two
// owners would delete the same reference twice.
template <class Reference>
class Local {
public:
    Local(JNIEnv* env, Reference reference) : env_(env), reference_(reference) {}
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;
    ~Local() {
        if (reference_) {
            env_->DeleteLocalRef(reference_);
        }
    }

    Reference get() const { return reference_; }
    // Hands the reference to the caller and leaves null behind, so the destructor deletes nothing.
    Reference release() { return std::exchange(reference_, nullptr); }

private:
    JNIEnv* env_;
    Reference reference_;
};

}  // namespace

jstring Helper::string2jString(JNIEnv* env, const std::string& text) {
    return engine::toJavaString(env, text);
}

std::string Helper::jString2String(JNIEnv* env, jstring text) {
    return engine::fromJavaString(env, text);
}

jobjectArray Helper::stringList2jStringArray(JNIEnv* env, const std::list<std::string>& texts) {
    const Local stringClass(env, env->FindClass("java/lang/String"));
    const jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass.get(), nullptr);
    if (!array) {
        return nullptr;
    }
    jsize index = 0;
    for (const std::string& text : texts) {
        // The temporary lives to the end of the full expression, so the reference is deleted after
        // the array has taken the string.
        env->SetObjectArrayElement(array, index++, Local(env, string2jString(env, text)).get());
    }
    return array;
}

std::list<std::string> Helper::jStringArray2StringList(JNIEnv* env, jobjectArray texts) {
    std::list<std::string> list;
    const jsize count = texts ? env->GetArrayLength(texts) : 0;
    for (jsize index = 0; index < count; ++index) {
        const Local element(env, static_cast<jstring>(env->GetObjectArrayElement(texts, index)));
        list.push_back(jString2String(env, element.get()));
    }
    return list;
}

jobject Helper::stringMap2jBundle(JNIEnv* env, const std::map<std::string, std::string>& entries) {
    const Local bundleClass(env, env->FindClass("android/os/Bundle"));
    if (!bundleClass.get()) {
        return nullptr;
    }
    const jmethodID constructor = env->GetMethodID(bundleClass.get(), "<init>", "()V");
    const jmethodID putString =
        env->GetMethodID(bundleClass.get(), "putString", "(Ljava/lang/String;Ljava/lang/String;)V");
    Local bundle(env, env->NewObject(bundleClass.get(), constructor));
    for (const auto& [key, value] : entries) {
        // Catches a throw from the setup or from the entry before, since JNI calls such as
        // CallVoidMethod must not be made with an exception pending. The destructor of `bundle`
        // drops the half-filled object.
        if (env->ExceptionCheck()) {
            return nullptr;
        }
        const Local javaKey(env, string2jString(env, key));
        const Local javaValue(env, string2jString(env, value));
        env->CallVoidMethod(bundle.get(), putString, javaKey.get(), javaValue.get());
    }
    return env->ExceptionCheck() ? nullptr : bundle.release();
}
