/*
 * Forwards errors and named events to a static method of the Java analytics class. The free
 * functions go through the one shared adapter, which has no state of its own. A failed Java call
 * is traced and otherwise ignored, so callers learn nothing of it.
 */
#include "logic/analytics/GameAnalyticsAdapter.h"

#include "engine/base/Log.h"
#include "engine/platform/Java.h"
#include "logic/core/Numbers.h"
#include "logic/core/StringUtils.h"
#include "logic/platform/JavaClasses.h"

namespace {

template <class... Args>
void callJava(const char* method, const Args&... args) {
    // The Logger reports its errors through here, so it cannot take this one.
    if (!engine::Java::callStatic(javaClass::kGameAnalytics, method, args...)) {
        engine::trace("Error to get method info (methodName = %s)", method);
    }
}

// The path parts become one id, so {"preloader", "steps", "load_config"} is sent as
// "preloader:steps:load_config".
std::string eventId(const std::vector<std::string>& path) {
    return StringUtils::join(path, ":");
}

}  // namespace

const GameAnalyticsAdapter& GameAnalyticsAdapter::getGameAnalyticsInstance() {
    // Built on first use; C++ guarantees that threads arriving together still get one instance.
    static const GameAnalyticsAdapter instance;
    return instance;
}

void GameAnalyticsAdapter::trackError(ErrorSeverity severity, const std::string& text) const {
    callJava("trackError", static_cast<int32_t>(severity), text);
}

void GameAnalyticsAdapter::trackEvent(const std::vector<std::string>& path) const {
    callJava("trackEvent", eventId(path));
}

void GameAnalyticsAdapter::trackEvent(const std::vector<std::string>& path, double value) const {
    // The fraction is cut, not rounded: 12.9 is sent as 12. The Java method has its own name
    // because the value is an extra argument.
    callJava("trackEventWithValue", eventId(path), truncatedTo<int32_t>(value));
}

void trackEvent(const std::vector<std::string>& path) {
    GameAnalyticsAdapter::getGameAnalyticsInstance().trackEvent(path);
}

void trackEvent(const std::vector<std::string>& path, double value) {
    GameAnalyticsAdapter::getGameAnalyticsInstance().trackEvent(path, value);
}
