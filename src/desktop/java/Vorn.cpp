/*
 * Answers the calls on the game's activity: version, device id, time zone, links, clipboard and
 * stored preferences. Some answers are fixed at definition, some are worked out on each call, and
 * some pass to the host's hooks, copied from the options. The device id and the preferences live
 * in private files, so the writable path must be set before defineVorn runs.
 */
#include <ctime>
#include <random>

#include "desktop/java/Classes.h"
#include "engine/base/Log.h"
#include "engine/platform/KeyValueFile.h"
#include "logic/ports/Popups.h"

namespace desktop::java {
namespace {

using javaClass::kActivity;

constexpr const char* kVersion = "1.0.0";
constexpr const char* kBuild = "100";
constexpr std::size_t kDeviceIdLength = 32;

/// Made once per data folder. It becomes a new player's login, so it does not come from the game's seedable source.
std::string loadDeviceId() {
    const std::string path = privateFile("id");
    std::string id = engine::Files::read(path).value_or("");
    // A missing file reads as empty and so takes the same way as one of the wrong length: a new id
    // replaces it. Only the length is checked, not the digits.
    if (id.size() != kDeviceIdLength) {
        std::random_device random;
        id.resize(kDeviceIdLength);
        for (char& digit : id) {
            // The generator's range is a multiple of 16, so the remainder favours no digit.
            digit = "0123456789abcdef"[random() % 16];
        }
        engine::Files::write(path, id, engine::Files::Access::OwnerOnly);
    }
    return id;
}

int32_t timeZoneInMinutes() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The offset is in seconds east of UTC, with any daylight saving now in force: 7200 gives 120,
    // and -12600 gives -210.
    return static_cast<int32_t>(local.tm_gmtoff / 60);
}

// Wraps a hook in an answer with the same parameters. The check is needed because calling an empty
// std::function throws.
template <class... Args>
auto optionalHook(std::function<void(Args...)> hook) {
    return [hook](Args... args) {
        if (hook) {
            hook(args...);
        }
    };
}

void defineOwnUserStore(engine::JavaTable& table) {
    using Text = const std::string&;
    // All five answers share this store. The setters do not flush, unlike the one for credentials;
    // that is left to flushOwnUserDefault.
    const auto store = std::make_shared<engine::KeyValueFile>(privateFile("preferences.json"));
    table.define(kActivity, "getOwnUserStringForKey",
                 [store](Text key, Text fallback) { return store->getString(key, fallback); });
    table.define(kActivity, "setOwnUserStringForKey", [store](Text key, Text value) { store->setString(key, value); });
    table.define(kActivity, "getOwnUserIntegerForKey",
                 [store](Text key, int32_t fallback) { return store->getInt(key, fallback); });
    table.define(kActivity, "setOwnUserIntegerForKey", [store](Text key, int32_t value) { store->setInt(key, value); });
    table.define(kActivity, "flushOwnUserDefault", [store] { store->flush(); });
}

}  // namespace

void defineVorn(engine::JavaTable& table, const JavaSideOptions& options) {
    table.define(kActivity, "getVersion", [] { return kVersion; });
    table.define(kActivity, "getBuild", [] { return kBuild; });
    // Loaded once, as the capture is made, so the id stays the same for as long as this answer
    // does, whatever happens to the file.
    table.define(kActivity, "getDeviceId", [id = loadDeviceId()] { return id; });
    table.define(kActivity, "getWritablePath", engine::Files::writablePath);
    table.define(kActivity, "getTimeZoneInMin", timeZoneInMinutes);
    table.define(kActivity, "gotoPlay",
                 [] { Popups::get().showMessage("The store page is not available on the desktop", engine::kWhite); });
    table.define(kActivity, "openUrl", [hook = options.openUrl](const std::string& url) {
        // The page opens outside the game, or the tap says why it does not.
        if (hook) {
            hook(url);
        } else {
            Popups::get().showMessage(kNoBrowserText, engine::kWhite);
        }
    });
    table.define(kActivity, "copyToClipboard", optionalHook(options.copyToClipboard));
    table.define(kActivity, "sendToBackground", optionalHook(options.sendToBackground));
    defineOwnUserStore(table);
}

}  // namespace desktop::java
