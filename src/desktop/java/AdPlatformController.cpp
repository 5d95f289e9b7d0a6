#include "app/native/Natives.h"
#include "desktop/java/Classes.h"

namespace desktop::java {

/// A video is always ready, and over at once.
void defineAdPlatformController(engine::JavaTable& table, const JavaSideOptions&) {
    table.define(javaClass::kAdPlatform, "setUserId", [](const std::string&) {});
    table.define(javaClass::kAdPlatform, "isAdContentLoaded", [] { return true; });
    table.define(javaClass::kAdPlatform, "showAd", [](const std::string&) {
        native::startShowingAd();
        native::completeShowingAd();
        native::closeAd();
    });
}

}  // namespace desktop::java
