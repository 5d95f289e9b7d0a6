/*
 * Answers questions about the build and device, mostly by static calls to the Java activity, and
 * picks the config address for the server type. callActivity() carries most of the calls and
 * traces a failed one, after which the caller puts in its own fallback. The server type is an
 * index into one table that holds both the name and the address.
 */
#include "logic/platform/ApplicationMetrics.h"

#include "engine/base/Log.h"
#include "engine/platform/Java.h"
#include "logic/core/Logger.h"
#include "logic/platform/JavaClasses.h"
#include "logic/platform/ServiceSettings.h"

namespace {

struct Server {
    const char* name;
    // A pointer to the member, not a text, so the address is looked up at each call and follows
    // ServiceSettings::useServer().
    std::string ServiceSettings::*configUrl;
};

// By server type.
constexpr Server kServers[] = {
    {"serverNotDefine (default production)", &ServiceSettings::configUrl},
    {"test", &ServiceSettings::testConfigUrl},
    {"pre-production", &ServiceSettings::preProductionConfigUrl},
    {"production", &ServiceSettings::configUrl},
};

template <class Result = void, class... Args>
engine::Java::Outcome<Result> callActivity(const char* method, const Args&... args) {
    auto outcome = engine::Java::callStatic<Result>(javaClass::kActivity, method, args...);
    if (!outcome) {
        engine::trace("[ApplicationMetrics] %s %d: error to get methodInfo", __FILE__, __LINE__);
    }
    return outcome;
}

}  // namespace

std::string ApplicationMetrics::getServerType() {
    // The enum value is the row number, so the rows must keep the order of ServerType:
    // ServerProduction is 3 and takes the fourth row.
    return kServers[getServerTypeEnum()].name;
}

std::string ApplicationMetrics::getConfigUrl() {
    return ServiceSettings::get().*kServers[getServerTypeEnum()].configUrl;
}

std::string ApplicationMetrics::addVersionTokenToUrl(const std::string& url, std::string token) {
    const std::size_t position = url.find("/gdata");
    if (getServerTypeEnum() == ServerTest || position == std::string::npos) {
        return url;
    }
    // With the token "7", "x/gdata/local.cfg" becomes "x/7/gdata/local.cfg".
    return std::string(url).insert(position, "/" + std::move(token));
}

void ApplicationMetrics::determineDebugMode() {
    const auto debug = engine::Java::callStatic<bool>(javaClass::kAppUtil, "isDebugMode");
    if (!debug) {
        engine::trace("Error to get methodInfo");
    }
    // A failed call counts as not being in debug mode. The logger is told in the same step, so
    // both flags agree.
    _isDebugMode = debug.value_or(false);
    Logger::setDebugMode(_isDebugMode);
}

std::string ApplicationMetrics::getVersion() {
    return callActivity<std::string>("getVersion").value_or("");
}

std::string ApplicationMetrics::getBuild() {
    return callActivity<std::string>("getBuild").value_or("");
}

std::string ApplicationMetrics::getSystemLanguageCode() {
    return engine::Java::deviceLanguage();
}

int ApplicationMetrics::getTimeZoneInMin() {
    // A 0 can mean a zero offset or a failed call.
    return callActivity<int32_t>("getTimeZoneInMin").value_or(0);
}

void ApplicationMetrics::gotoStore() {
    callActivity("gotoPlay");
}

void ApplicationMetrics::openUrl(const std::string& url) {
    callActivity("openUrl", url);
}

void ApplicationMetrics::copyToClipboard(const std::string& text) {
    callActivity("copyToClipboard", text);
}

void ApplicationMetrics::sendToBackground() {
    callActivity("sendToBackground");
}
