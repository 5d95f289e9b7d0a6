#include "desktop/java/Classes.h"

namespace desktop::java {

// The desktop accepts the reports and sends them nowhere.
void defineGameAnalyticsAdapter(engine::JavaTable& table, const JavaSideOptions&) {
    table.define(javaClass::kGameAnalytics, "trackError", [](int32_t, const std::string&) {});
    table.define(javaClass::kGameAnalytics, "trackEvent", [](const std::string&) {});
    table.define(javaClass::kGameAnalytics, "trackEventWithValue", [](const std::string&, int32_t) {});
}

}  // namespace desktop::java
