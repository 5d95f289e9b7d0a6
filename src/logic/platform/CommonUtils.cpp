/*
 * Fetches device facts from Java and keeps small settings in two stores at once. The setters of
 * OwnUserDefualt write the user defaults first and then the Java store; the getters ask Java first
 * and turn to the user defaults when it has nothing to tell. JavaDevice offers the certificate
 * path to code that knows just the Device interface.
 */
#include "logic/platform/CommonUtils.h"

#include "engine/base/Log.h"
#include "engine/platform/UserDefaults.h"
#include "logic/platform/JavaClasses.h"
#include "logic/platform/LoggedJavaCall.h"
#include "logic/ports/Device.h"

using engine::Java;
using engine::UserDefaults;

namespace {

class JavaDevice final : public Device {
public:
    std::string caCertPath() const override { return CommonUtils::getCaCertPath(); }
};

// Nothing refers to this object by name; it is here for what its construction does during static
// initialization.
const PortServer<JavaDevice> served;

}  // namespace

std::string CommonUtils::getDeviceModel() {
    constexpr const char* kMethod = "getDeviceName";
    const auto model = Java::callStatic<std::string>(javaClass::kAppUtil, kMethod);
    if (!model) {
        engine::trace("Error to get method info (methodName = %s)", kMethod);
        return {};
    }
    engine::trace("Call native method (methodName = %s)", kMethod);
    return *model;
}

std::string CommonUtils::getDeviceId() {
    return Java::callStatic<std::string>(javaClass::kActivity, "getDeviceId").value_or("");
}

std::string CommonUtils::getWritablePath() {
    return Java::callStatic<std::string>(javaClass::kActivity, "getWritablePath").value_or("");
}

std::string CommonUtils::getCaCertPath() {
    return callJavaLogged<std::string>(javaClass::kAppUtil, "getCaCertPath").value_or("");
}

std::string CommonUtils::OwnUserDefualt::getStringForKey(const std::string& key, const std::string& defaultValue) {
    // Java is given "" as its default, not defaultValue, because a returned default would look
    // like a stored text and hide the one in the user defaults.
    std::string value =
        Java::callStatic<std::string>(javaClass::kActivity, "getOwnUserStringForKey", key, "").value_or("");
    if (value.empty()) {
        value = UserDefaults::instance().getString(key);
    }
    return value.empty() ? defaultValue : value;
}

void CommonUtils::OwnUserDefualt::setStringForKey(const std::string& key, const std::string& value) {
    UserDefaults::instance().setString(key, value);
    Java::callStatic(javaClass::kActivity, "setOwnUserStringForKey", key, value);
}

int32_t CommonUtils::OwnUserDefualt::getIntegerForKey(const std::string& key, int32_t defaultValue) {
    const auto javaValue =
        Java::callStatic<int32_t>(javaClass::kActivity, "getOwnUserIntegerForKey", key, defaultValue);
    // Java returns defaultValue for a missing key, so that answer settles nothing. With a default
    // of 5, a Java answer of 0 is returned as it is, while a 5 leads on to the user defaults,
    // where a 7 would win.
    if (javaValue && *javaValue != defaultValue) {
        return *javaValue;
    }
    const int32_t value = UserDefaults::instance().getInt(key);
    return value != 0 ? value : defaultValue;
}

void CommonUtils::OwnUserDefualt::setIntegerForKey(const std::string& key, int32_t value) {
    UserDefaults::instance().setInt(key, value);
    Java::callStatic(javaClass::kActivity, "setOwnUserIntegerForKey", key, value);
}

void CommonUtils::OwnUserDefualt::flush() {
    UserDefaults::instance().flush();
    Java::callStatic(javaClass::kActivity, "flushOwnUserDefault");
}
