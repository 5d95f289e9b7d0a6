/*
 * Starts a Java virtual machine inside the test process and checks calls between Java and the
 * native library in both directions. The single test creates the machine, has Java load the
 * library, runs the same expectations on two threads, then converts strings, lists and a map. The
 * machine's messages gather in `machineOutput`, which explains a failed start and must hold no
 * warning after shutdown.
 */
#include <cstdarg>
#include <thread>

#include <dlfcn.h>
#include <gmock/gmock.h>

#include "engine/base/MainThread.h"
#include "engine/platform/Files.h"
#include "engine/platform/Java.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/CommonUtils.h"
#include "logic/platform/Helper.h"
#include "logic/platform/JavaClasses.h"
#include "support/TempFolder.h"

using engine::Java;

// The virtual machine never frees most of what it allocates.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libjimage.so\nleak:libzip.so\n";
}

namespace {

constexpr const char* kApp = "com/talvorin/vorn/VornApp";

// Global because the machine's print hook is a plain function pointer with no argument for user
// data.
std::string machineOutput;

jint collectOutput(FILE*, const char* format, va_list arguments) {
    char line[1024];
    // A message over 1023 characters is cut in the buffer, but the returned length is that of the
    // whole message, as `vfprintf` would give.
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    machineOutput += line;
    return length;
}

/// The machine is created here, not started as a program, so that the sanitizers' runtime is loaded first.
JNIEnv* createMachine(const std::string& dataFolder) {
    const auto create = reinterpret_cast<decltype(&JNI_CreateJavaVM)>(
        dlsym(dlopen(VORN_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL), "JNI_CreateJavaVM"));
    // The options point into these strings, so the array must live until the machine is created.
    // "vfprintf" has to stay first, because the hook is attached to the front option.
    // `-Xcheck:jni` makes the machine print the warnings that the test looks for at its end, and
    // the language set here is the one expected back as "kk".
    std::string texts[] = {"vfprintf",         "-Xcheck:jni",        "-Xint",
                           "-XX:+UseSerialGC", "-XX:-UsePerfData",   "-Djava.class.path=" VORN_TEST_CLASSES,
                           "-Xmx32m",          "-Duser.language=kk", "-Dvorn.data=" + dataFolder};
    std::vector<JavaVMOption> options;
    for (std::string& text : texts) {
        options.push_back({text.data()});
    }
    options.front().extraInfo = reinterpret_cast<void*>(collectOutput);
    JavaVMInitArgs arguments{JNI_VERSION_1_8, static_cast<jint>(options.size()), options.data()};
    JavaVM* machine = nullptr;
    void* env = nullptr;
    return create && create(&machine, &env, &arguments) == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

void expectCallsIntoJava() {
    EXPECT_EQ(ApplicationMetrics::getVersion(), "Ж 🐉 \uFFFD");
    EXPECT_EQ(ApplicationMetrics::getTimeZoneInMin(), -90);
    EXPECT_EQ(ApplicationMetrics::getSystemLanguageCode(), "kk");
    EXPECT_EQ(CommonUtils::OwnUserDefualt::getIntegerForKey("four", 10), 14);

    // Java counts UTF-16 units: 1 for é, 2 for the dragon, 1 for the stray byte and 1 for the
    // cut-off sequence, which makes 5.
    ApplicationMetrics::copyToClipboard("é🐉\xff\xe2\x82");
    EXPECT_EQ(Java::callStatic<bool>(javaClass::kActivity, "clipboardHasLength", 5), true);
    EXPECT_EQ(Java::callStatic<std::string>(javaClass::kActivity, "clipboard"), "é🐉\uFFFD\uFFFD");

    EXPECT_EQ(CommonUtils::getDeviceId(), "") << "a null string";
    EXPECT_EQ(ApplicationMetrics::getBuild(), "") << "a missing method";
    EXPECT_EQ(CommonUtils::getDeviceModel(), "") << "a missing class";
    EXPECT_FALSE(Java::callStatic(javaClass::kActivity, "gotoPlay")) << "a method that throws";
}

void expectConversions(JNIEnv* env) {
    // More elements than a thread may hold local references to without a warning.
    std::list<std::string> texts(100, "Ж");
    // An empty string must come back as an element, not vanish from the list.
    texts.emplace_back();
    EXPECT_EQ(Helper::jStringArray2StringList(env, Helper::stringList2jStringArray(env, texts)), texts);
    EXPECT_TRUE(Helper::jStringArray2StringList(env, Helper::stringList2jStringArray(env, {})).empty());

    const jobject bundle = Helper::stringMap2jBundle(env, {{"b", "2"}, {"a", "é"}});
    const jobject text = env->CallObjectMethod(
        bundle, env->GetMethodID(env->GetObjectClass(bundle), "toString", "()Ljava/lang/String;"));
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(Helper::jString2String(env, static_cast<jstring>(text)), "a=é;b=2;");
}

}  // namespace

TEST(Jvm, TheLibraryAndJavaCallEachOther) {
    const TempFolder data;
    JNIEnv* env = createMachine(data.path());
    ASSERT_TRUE(env) << machineOutput;

    const jclass app = env->FindClass(kApp);
    const jmethodID load = env->GetStaticMethodID(app, "load", "(Ljava/lang/String;)V");
    env->CallStaticVoidMethod(app, load, Helper::string2jString(env, VORN_LIBRARY));
    // Most JNI calls are not allowed while an exception is pending, so a failed load has to end
    // the test here.
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(engine::Files::writablePath(), data.path());

    expectCallsIntoJava();
    // A JNI environment belongs to one thread, so this run shows that the calls find their own on
    // a thread the test never attached.
    std::thread(expectCallsIntoJava).join();
    expectConversions(env);

    // Nothing may be waiting beforehand, or the pending work seen below would not prove that the
    // call from Java queued it.
    ASSERT_FALSE(engine::MainThread::hasPending());
    EXPECT_TRUE(Java::callStatic(kApp, "warnOfLowMemory"));
    EXPECT_TRUE(engine::MainThread::hasPending());

    Java::setBackend(nullptr);
    JavaVM* machine = nullptr;
    env->GetJavaVM(&machine);
    // The output is checked after shutdown, so that warnings printed on the way down count too.
    machine->DestroyJavaVM();
    EXPECT_THAT(machineOutput, testing::Not(testing::HasSubstr("WARNING")));
}
