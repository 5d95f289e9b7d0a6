/*
 * Holds the player's settings in memory and moves them to and from the user defaults. The
 * constructor settles the language, then loads; saveSettings() writes everything back and flushes.
 * Both go through forEachStoredValue(), which hands each key and member to a Loader or Saver,
 * where the member's type picks the overload. A few values bypass that list and are written to the
 * store at once by their setters.
 */
#include "logic/platform/Settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/platform/UserDefaults.h"
#include "logic/core/Logger.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/CommonUtils.h"
#include "logic/platform/social/Facebook.h"
#include "logic/ports/GameState.h"

using engine::UserDefaults;

namespace {

constexpr const char* kLanguageKey = "game_language";

/// A value that the store holds as a 32-bit integer, whatever its type in memory.
template <class T>
struct AsInteger {
    // A reference, so that a Loader which gets this wrapper by value still writes to the member
    // itself.
    T& value;
};
// Lets the type be deduced, so that the list can say AsInteger{soundEnable_}.
template <class T>
AsInteger(T&) -> AsInteger<T>;

/// Reads a value; what the member holds is the default.
struct Loader {
    void operator()(const std::string& key, bool& value) { value = store.getBool(key, value); }
    void operator()(const std::string& key, int32_t& value) { value = store.getInt(key, value); }
    void operator()(const std::string& key, std::string& value) { value = store.getString(key, value); }
    void operator()(const std::string& key, int64_t& value) {
        // Casting a double outside the range of int64_t is undefined, so such a value is ignored
        // and the member stays as it was. NaN fails the comparison too.
        if (const double stored = store.getDouble(key); std::abs(stored) < 0x1p63) {
            value = static_cast<int64_t>(stored);
        }
    }
    /// Numbers apart by spaces; what is not a number is skipped.
    void operator()(const std::string& key, std::set<int64_t>& values) {
        const std::string stored = store.getString(key);
        for (const char* at = stored.data(); at < stored.data() + stored.size();) {
            int64_t value = 0;
            const auto [end, error] = std::from_chars(at, stored.data() + stored.size(), value);
            if (error == std::errc{}) {
                values.insert(value);
            }
            // Where no number starts, `end` equals `at`, and one character must be skipped or the
            // loop would not end. "12 x 7" gives 12 and 7. A number too large for 64 bits is
            // passed over whole and not inserted.
            at = end == at ? at + 1 : end;
        }
    }
    template <class T>
    void operator()(const std::string& key, AsInteger<T> member) {
        member.value = static_cast<T>(store.getInt(key, static_cast<int32_t>(member.value)));
    }

    const UserDefaults& store;
};

struct Saver {
    void operator()(const std::string& key, bool value) { store.setBool(key, value); }
    void operator()(const std::string& key, int32_t value) { store.setInt(key, value); }
    void operator()(const std::string& key, const std::string& value) { store.setString(key, value); }
    // The store gets a double, which is exact for whole numbers up to 2^53.
    void operator()(const std::string& key, int64_t value) { store.setDouble(key, static_cast<double>(value)); }
    void operator()(const std::string& key, const std::set<int64_t>& values) {
        std::string stored;
        for (const int64_t value : values) {
            // The set is ordered, so 25 and 3 are stored as "3 25", the form that Loader splits
            // again.
            stored += (stored.empty() ? "" : " ") + std::to_string(value);
        }
        store.setString(key, stored);
    }
    template <class T>
    void operator()(const std::string& key, AsInteger<T> member) {
        store.setInt(key, static_cast<int32_t>(member.value));
    }

    UserDefaults& store;
};

// Maps a device language to one the game offers: "kk" gives "ru", "de" stays "de", and "es" or an
// empty code gives "en".
std::string languageForDevice(const std::string& code) {
    constexpr std::string_view kServedInRussian[] = {"be", "bg", "kk", "mn", "az", "hy", "ka", "ky", "tg", "uz", "ru"};
    if (std::find(std::begin(kServedInRussian), std::end(kServedInRussian), code) != std::end(kServedInRussian)) {
        return "ru";
    }
    return code == "uk" || code == "fr" || code == "de" ? code : "en";
}

std::string facebookAuthorizationKey(int64_t userId) {
    // kCurrentUser is a marker and must be replaced by the real id before the key is built. User
    // 42 gets "user_42_fbauth".
    if (userId == Settings::kCurrentUser) {
        userId = GameState::get().userId();
    }
    return "user_" + std::to_string(userId) + "_fbauth";
}

}  // namespace

// Loading and saving share this one list, so a key and its stored type cannot drift apart between
// them. Renaming a key, or changing how its value is stored, cuts players off from what they have
// already saved.
template <class Visitor>
void Settings::forEachStoredValue(Visitor visit) {
    visit("static.bin_version", staticVersion_);
    visit("content.bin_version", contentVersion_);
    // The version is kept per language, so `language_` must be settled before the list is visited.
    visit(languageVersionKey(), currentLanguageVersion_);
    visit("soundEnable", AsInteger{soundEnable_});
    visit("effectEnable", AsInteger{effectEnable_});
    visit("musicEnable", AsInteger{musicEnable_});
    visit("notificationEnable", AsInteger{notificationEnable_});
    visit("showUpdateFlag", AsInteger{showUpdateFlag_});
    visit("facebookPublishLastAttemptMs", AsInteger{facebookPublishLastAttemptMs_});
    visit("facebookPublishAttemptsCount", facebookPublishAttemptsCount_);
    visit("ShowAuthorizationOnLogin", showAuthorizationOnLogin_);
    visit("NewsLastShowMs", newsLastShowMs_);
    visit("RaidsToldUpToMs", raidsToldUpToMs_);
    visit("RaidLettersTold", raidLettersTold_);
    visit("WallsAskPending", AsInteger{wallsAskPending_});
    visit("SaleLastShowMs", saleLastShowMs_);
    visit("PlayerRateApp", playerRateApp_);
    visit("RateSession", rateSession_);
    visit("SessionCounter", rateSessionCounter_);
    visit("SpecialEventLastShowMs", specialEventLastShowMs_);
    visit("social_id", socialId_);
}

Settings* Settings::sharedInstance() {
    static Settings instance;
    return &instance;
}

Settings::Settings()
    : language_(UserDefaults::instance().getString(kLanguageKey)),
      writablePath_(CommonUtils::getWritablePath()),
      deviceId_(CommonUtils::getDeviceId()),
      appVersion_(ApplicationMetrics::getVersion()),
      appBuild_(ApplicationMetrics::getBuild()) {
    if (language_.empty()) {
        language_ = languageForDevice(ApplicationMetrics::getSystemLanguageCode());
    }
    // Runs after the language is chosen, because one of the keys depends on it.
    forEachStoredValue(Loader{UserDefaults::instance()});
    showNewVersion_ = UserDefaults::instance().getBool(showNewVersionKey(), true);
    if (!rateSession_) {
        // Counts this launch in memory; the new number reaches the store with saveSettings().
        ++rateSessionCounter_;
    }
    LOG_WARNING("Build version %s (%s), language: %s", appVersion_.c_str(), appBuild_.c_str(), language_.c_str());
}

void Settings::saveSettings() {
    UserDefaults& store = UserDefaults::instance();
    forEachStoredValue(Saver{store});
    store.setString("chat_language", chatLanguage_);
    // Once this is saved, later launches take the stored language and no longer ask the device.
    store.setString(kLanguageKey, language_);
    store.flush();
}

void Settings::setLanguage(const std::string& language) {
    if (language != language_) {
        language_ = language;
        // The version in memory belonged to the old language. Without a stored one for the new
        // language it becomes kNoVersion.
        currentLanguageVersion_ = UserDefaults::instance().getInt(languageVersionKey(), kNoVersion);
    }
}

void Settings::addRaidLettersTold(const std::set<int64_t>& ids) {
    raidLettersTold_.insert(ids.begin(), ids.end());
    while (raidLettersTold_.size() > kRaidLettersKept) {
        // The set is in ascending order, so the smallest ids go first. If the limit were 3, adding
        // 5 to 1, 2 and 3 would leave 2, 3 and 5.
        raidLettersTold_.erase(raidLettersTold_.begin());
    }
}

// Needs both a live Facebook login and the mark stored for the current user, so a login alone is
// not enough after a change of user.
bool Settings::isUserAuthorizedFacebook() const {
    return FB::Facebook::getInstance()->isLogined() &&
           UserDefaults::instance().getInt(facebookAuthorizationKey(kCurrentUser)) != 0;
}

void Settings::setUserAuthorizedFacebook(bool authorized, int64_t userId) {
    // Stored as 1 or 0 at once, without a flush here.
    UserDefaults::instance().setInt(facebookAuthorizationKey(userId), authorized);
}

void Settings::setIsShowNewVersion(bool value) {
    showNewVersion_ = value;
    UserDefaults::instance().setBool(showNewVersionKey(), value);
}

int32_t Settings::buildNumber() const {
    int32_t number = 0;
    // Reads the leading digits: "123-beta" gives 123. Text without a leading number, or a number
    // that does not fit, leaves the 0.
    std::from_chars(appBuild_.data(), appBuild_.data() + appBuild_.size(), number);
    return number;
}
