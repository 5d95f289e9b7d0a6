/*
 * Carries out bridge calls through JNI. Each call gets the environment of its thread, opens a
 * frame for local references, finds the class and method, converts the arguments and reads the
 * result according to the signature. Java exceptions are cleared and become an empty result.
 * Strings are copied and objects held by global references, so results outlive the frame. The
 * class loader fetched at construction serves later lookups on any thread.
 */
#include "engine/platform/JniBackend.h"

#include <algorithm>
#include <iterator>

#include <utf8cpp/utf8.h>

namespace engine {
namespace {

constexpr jint kLocalReferences = 32;
constexpr jchar kReplacementCharacter = 0xfffd;

// Lives as long as its thread and detaches it at the end. The pointer is set only after an
// attachment made here, so threads that Java itself attached are left alone.
struct Attachment {
    ~Attachment() {
        if (vm) {
            vm->DetachCurrentThread();
        }
    }

    JavaVM* vm = nullptr;
};

// An environment belongs to one thread, so it is looked up anew for each use and must not be
// stored. Attaching as a daemon keeps the VM from waiting for this thread when it shuts down.
JNIEnv* currentEnvironment(JavaVM* vm) {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_EDETACHED) {
        thread_local Attachment attachment;
        if (vm->AttachCurrentThreadAsDaemon(&env, nullptr) == JNI_OK) {
            attachment.vm = vm;
        }
    }
    return static_cast<JNIEnv*>(env);
}

// Most JNI functions must not be called while an exception is pending, so this has to follow each
// step that may throw.
bool clearException(JNIEnv* env) {
    const bool thrown = env->ExceptionCheck();
    env->ExceptionClear();
    return thrown;
}

jobject referenceOf(const JavaObject& object) {
    return static_cast<jobject>(object.handle.get());
}

// Fills the union member that fits the type in the signature. New strings are local references,
// which the frame of the call frees.
struct ArgumentConverter {
    jvalue operator()(std::monostate) const { return {.l = nullptr}; }
    jvalue operator()(bool value) const { return {.z = value}; }
    jvalue operator()(std::int32_t value) const { return {.i = value}; }
    jvalue operator()(const std::string& value) const { return {.l = toJavaString(env, value)}; }
    jvalue operator()(const JavaObject& value) const { return {.l = referenceOf(value)}; }

    JNIEnv* env;
};

bool isLeadSurrogate(jchar unit) {
    return (unit & 0xfc00) == 0xd800;
}

bool isTrailSurrogate(jchar unit) {
    return (unit & 0xfc00) == 0xdc00;
}

}  // namespace

jstring toJavaString(JNIEnv* env, std::string_view text) {
    // The blank ends a cut-off last character, which the decoder would otherwise answer with an exception.
    const std::string padded = std::string(text) + ' ';
    std::string valid;
    // utf8to16 throws on malformed input, so bad sequences are first turned into replacement
    // characters.
    utf8::replace_invalid(padded.begin(), padded.end(), std::back_inserter(valid));
    std::vector<jchar> units;
    utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(units));
    // Leaves the blank out again: "é" plus the blank makes 2 units, of which 1 is passed. UTF-16
    // is used because NewStringUTF expects Java's modified UTF-8.
    return env->NewString(units.data(), static_cast<jsize>(units.size() - 1));
}

std::string fromJavaString(JNIEnv* env, jstring text) {
    std::vector<jchar> units(text ? env->GetStringLength(text) : 0);
    if (units.empty()) {
        return {};
    }
    env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), units.data());
    for (std::size_t i = 0; i < units.size(); ++i) {
        // utf16to8 throws on an unpaired surrogate, which Java strings may contain. The pair d83d
        // de00 is kept and its second half skipped, while in d83d 0041 the first unit becomes
        // fffd.
        if (isLeadSurrogate(units[i]) && i + 1 < units.size() && isTrailSurrogate(units[i + 1])) {
            ++i;
        } else if (isLeadSurrogate(units[i]) || isTrailSurrogate(units[i])) {
            units[i] = kReplacementCharacter;
        }
    }
    std::string result;
    utf8::utf16to8(units.begin(), units.end(), std::back_inserter(result));
    return result;
}

// The loader is still null here, so this lookup uses FindClass and must run on a thread where that
// sees the app's classes. If any step fails, later lookups go on using FindClass.
JniBackend::JniBackend(JavaVM* vm, const char* appClass) : vm_(vm) {
    JNIEnv* env = currentEnvironment(vm_);
    if (!env || env->PushLocalFrame(kLocalReferences) != JNI_OK) {
        return;
    }
    if (const jclass type = findClass(env, appClass)) {
        const jmethodID getter =
            env->GetMethodID(env->GetObjectClass(type), "getClassLoader", "()Ljava/lang/ClassLoader;");
        const jobject loader = env->CallObjectMethod(type, getter);
        if (!clearException(env)) {
            // The local reference ends with the frame, so the loader is kept by a global one.
            classLoader_ = keep(env, loader);
        }
    }
    env->PopLocalFrame(nullptr);
}

std::optional<JavaValue> JniBackend::invoke(const JavaCall& call) {
    JNIEnv* env = currentEnvironment(vm_);
    if (!env || env->PushLocalFrame(kLocalReferences) != JNI_OK) {
        return std::nullopt;
    }
    // The work is a separate function so that each of its early returns still passes the pop
    // below. Without it, local references would pile up on native threads, which do not return to
    // Java.
    std::optional<JavaValue> result = invokeInFrame(env, call);
    env->PopLocalFrame(nullptr);
    return result;
}

JavaObject JniBackend::keep(JNIEnv* env, jobject object) const {
    if (!object) {
        return {};
    }
    // The deleter captures the VM and not the environment, because the last owner may let go on
    // another thread. It does not need the backend to be alive.
    return {std::shared_ptr<void>(env->NewGlobalRef(object), [vm = vm_](jobject reference) {
        if (JNIEnv* env = currentEnvironment(vm)) {
            env->DeleteGlobalRef(reference);
        }
    })};
}

jclass JniBackend::findClass(JNIEnv* env, std::string name) const {
    jobject type = nullptr;
    // A native thread's FindClass generally sees only system classes, hence the app's loader. It
    // wants dots, so "java/util/Locale" becomes "java.util.Locale"; FindClass wants the slashes.
    if (const jobject loader = referenceOf(classLoader_)) {
        std::replace(name.begin(), name.end(), '/', '.');
        const jmethodID loadClass =
            env->GetMethodID(env->GetObjectClass(loader), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        type = env->CallObjectMethod(loader, loadClass, toJavaString(env, name));
    } else {
        type = env->FindClass(name.c_str());
    }
    return clearException(env) ? nullptr : static_cast<jclass>(type);
}

std::optional<JavaValue> JniBackend::invokeInFrame(JNIEnv* env, const JavaCall& call) const {
    const jclass type = findClass(env, call.className);
    const jobject self = referenceOf(call.receiver);
    // A method id may only be used on an object of its class, so a receiver of another type counts
    // as a missing method.
    if (!type || (self && !env->IsInstanceOf(self, type))) {
        return std::nullopt;
    }
    const jmethodID method = self ? env->GetMethodID(type, call.method.c_str(), call.signature.c_str())
                                  : env->GetStaticMethodID(type, call.method.c_str(), call.signature.c_str());
    if (clearException(env)) {
        return std::nullopt;
    }

    std::vector<jvalue> arguments;
    for (const JavaValue& argument : call.arguments) {
        arguments.push_back(std::visit(ArgumentConverter{env}, argument));
        // Creating a string can throw, and the next conversion must not start with that pending.
        if (clearException(env)) {
            return std::nullopt;
        }
    }
    const auto run = [&](auto instanceCall, auto staticCall) {
        return self ? (env->*instanceCall)(self, method, arguments.data())
                    : (env->*staticCall)(type, method, arguments.data());
    };

    // What follows the bracket decides which JNI function runs: "(I)V" gives "V". For a void
    // method the result keeps its first alternative.
    const std::string_view resultCode = std::string_view(call.signature).substr(call.signature.find(')') + 1);
    JavaValue result;
    if (resultCode == javaTypeCode<void>()) {
        run(&JNIEnv::CallVoidMethodA, &JNIEnv::CallStaticVoidMethodA);
    } else if (resultCode == javaTypeCode<bool>()) {
        result = run(&JNIEnv::CallBooleanMethodA, &JNIEnv::CallStaticBooleanMethodA) != JNI_FALSE;
    } else if (resultCode == javaTypeCode<std::int32_t>()) {
        result = run(&JNIEnv::CallIntMethodA, &JNIEnv::CallStaticIntMethodA);
    } else {
        const jobject object = run(&JNIEnv::CallObjectMethodA, &JNIEnv::CallStaticObjectMethodA);
        // Checked before the object is used, since reading a string or making a global reference
        // calls JNI again. A null object is still a result, unlike a missing method.
        if (clearException(env)) {
            return std::nullopt;
        }
        if (resultCode == javaTypeCode<std::string>()) {
            return fromJavaString(env, static_cast<jstring>(object));
        }
        return keep(env, object);
    }
    // After an exception the returned number or flag means nothing and is dropped.
    return clearException(env) ? std::nullopt : std::optional(result);
}

}  // namespace engine
