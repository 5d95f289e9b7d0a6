/*
 * Lowers the case of a text through one Java call; a failed call is traced and gives "", not the
 * original text.
 */
#include "logic/platform/NativeString.h"

#include "engine/base/Log.h"
#include "engine/platform/Java.h"
#include "logic/platform/JavaClasses.h"

std::string NativeString::toLowerCase(std::string text) {
    const auto lowered = engine::Java::callStatic<std::string>(javaClass::kNativeString, "toLowerCase", text);
    if (!lowered) {
        engine::trace("%s %d: error to get methodInfo", __FILE__, __LINE__);
    }
    return lowered.value_or("");
}
