/*
 * Gives the game's reminder calls an answer while nothing is scheduled or stored, which is why the
 * cancelling methods have nothing to undo.
 */
#include "desktop/java/Classes.h"
#include "engine/base/Log.h"

namespace desktop::java {

/// The desktop shows no reminders. In debug mode it writes them to the console.
void defineLocalNotificationHelper(engine::JavaTable& table, const JavaSideOptions& options) {
    using javaClass::kLocalNotifications;
    using Text = const std::string&;
    // The flag is copied into the answer, because the options are gone once the constructor of
    // JavaSide returns.
    table.define(kLocalNotifications, "addLocalNotification",
                 [debug = options.debug](Text key, Text text, int32_t seconds, int32_t, int32_t, Text) {
                     if (debug) {
                         // Key "a", 60 seconds and text "b" give "Reminder a in 60 s: b".
                         engine::log("Reminder %s in %d s: %s", key.c_str(), seconds, text.c_str());
                     }
                 });
    table.define(kLocalNotifications, "cancelLocalNotification", [](Text) {});
    table.define(kLocalNotifications, "cancelLocalNotifications", [] {});
    table.define(kLocalNotifications, "checkLaunchIntent", [] {});
}

}  // namespace desktop::java
