/*
 * Answers Java's locale calls with one language, chosen once at definition: the option if it is
 * set, else the environment's.
 */
#include <cstdlib>

#include "desktop/java/Classes.h"

namespace desktop::java {
namespace {

constexpr const char* kLocale = "java/util/Locale";

/// "de_DE.UTF-8" gives "de".
std::string environmentLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable that is set but empty counts as unset, and the next one is tried.
        if (const char* value = std::getenv(variable); value && *value) {
            const std::string locale = value;
            // Without a separator the search gives npos, and substr keeps the whole value.
            const std::string language = locale.substr(0, locale.find_first_of("_.@"));
            // "C.UTF-8" has been cut to "C" by now, so it gives "en" too.
            return language == "C" || language == "POSIX" ? "en" : language;
        }
    }
    return "en";
}

}  // namespace

void defineLocale(engine::JavaTable& table, const JavaSideOptions& options) {
    const std::string language = options.language.empty() ? environmentLanguage() : options.language;
    table.defineObject(kLocale, "getDefault", kLocale);
    table.defineInstance(kLocale, "getLanguage", [language] { return language; });
}

}  // namespace desktop::java
