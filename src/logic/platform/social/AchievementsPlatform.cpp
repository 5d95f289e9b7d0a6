/*
 * Sends sign-in, achievement, token and friend requests to Java and takes the answers in the
 * callbacks at the end. A token or friend request sets its state to WAITING, and the callbacks
 * move it to RECEIVED or FAILED. The user defaults keep two kinds of flags between runs: whether
 * to sign in again at start, and which achievements need no further sending. A successful sign-in
 * starts a pass over the game's counters that unlocks completed levels.
 */
#include "logic/platform/social/AchievementsPlatform.h"

#include "engine/platform/UserDefaults.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/JavaClasses.h"
#include "logic/platform/TracedJavaCall.h"
#include "logic/ports/GameState.h"

using engine::UserDefaults;
using javaClass::kPlayUtils;

namespace {

constexpr const char* kSignedInKey = "google_achievement_enable";
constexpr const char* kUnlockedKeyPrefix = "google_achiv_id_sended_";

void unlockLevel(const go::AchievementLevelStep& step) {
    // A level can carry ids for several platforms; only those of the running platform are sent.
    for (const go::AchievementTypeExternalId& external : step.achievementtypeexternalids()) {
        if (external.platform() == ApplicationMetrics::getPlatform()) {
            AchievementsPlatform::unlockAchievement(external.achievementid());
        }
    }
}

}  // namespace

std::map<std::string, AchievementsPlatform::socialUser> AchievementsPlatform::_friendMap;

void AchievementsPlatform::init() {
    if (UserDefaults::instance().getBool(kSignedInKey)) {
        signIn(false, "");
    }
}

bool AchievementsPlatform::isSignedIn() {
    return callJavaTraced<bool>(kPlayUtils, "isSignedIn").value_or(false);
}

void AchievementsPlatform::signIn(bool userInitiated, const std::string& name) {
    callJavaTraced(kPlayUtils, "beginUserInitiatedSignIn", userInitiated, name);
}

void AchievementsPlatform::signOut() {
    callJavaTraced(kPlayUtils, "signOut");
    // Cleared so that the next init() does not sign in again.
    UserDefaults::instance().setBool(kSignedInKey, false);
}

void AchievementsPlatform::unlockAchievement(const std::string& achievementID) {
    if (achievementID.empty()) {
        engine::trace("[AchievementsPlatform] achievementID is empty");
        return;
    }
    const std::string key = kUnlockedKeyPrefix + achievementID;
    if (!UserDefaults::instance().getBool(key)) {
        callJavaTraced(kPlayUtils, "unlockAchievement", achievementID);
    }
    // A call made while signed out leaves no mark, so a later pass sends the id again.
    if (isSignedIn()) {
        UserDefaults::instance().setBool(key, true);
    }
}

void AchievementsPlatform::updateAchievementsClient() {
    const auto& types = GameState::get().achievementTypes();
    for (const auto& [id, counter] : GameState::get().achievementCounters()) {
        const auto known = types.find(counter.achievementid());
        // Skips counters whose type is unknown, and the social ones.
        if (known == types.end() || known->second.achievementtype() == go::ACT_SOCIAL) {
            continue;
        }
        const go::AchievementType* type = &known->second;
        // The flags and the steps are separate lists, so the shorter one sets the limit: 3 flags
        // and 5 steps check levels 0 to 2.
        for (int level = 0; level < std::min(counter.complete_size(), type->steps_size()); ++level) {
            // The list of prizes may be shorter than that of completed levels, and a level past
            // its end counts as not collected. With complete = {1, 1, 0} and prizedelivered = {1},
            // only level 1 is unlocked.
            const bool collected = level < counter.prizedelivered_size() && counter.prizedelivered(level) != 0;
            if (counter.complete(level) != 0 && !collected) {
                unlockLevel(type->steps(level));
            }
        }
    }
}

void AchievementsPlatform::showAchievements() {
    if (isSignedIn()) {
        callJavaTraced(kPlayUtils, "showAchievements");
    } else {
        signIn(true, "");
    }
}

void AchievementsPlatform::showFriends(const std::string& text) {
    if (isSignedIn()) {
        callJavaTraced(kPlayUtils, "showFriends", text);
    } else {
        // The text travels as the name argument of the sign-in, which is not marked as user
        // initiated here.
        signIn(false, text);
    }
}

void AchievementsPlatform::requestToken() {
    // Reads the old state and sets WAITING in one step. A second request during the wait makes no
    // Java call, while one after RECEIVED or FAILED asks again.
    if (std::exchange(_tokenState, WAITING) == WAITING) {
        engine::trace("[AchievementsPlatform] google plus token already requested");
    } else {
        callJavaTraced(kPlayUtils, "requestGetToken");
    }
}

void AchievementsPlatform::requestFriendList() {
    if (std::exchange(_friendListRequestState, WAITING) == WAITING) {
        engine::trace("[AchievementsPlatform] google plus friend list already requested");
    } else {
        callJavaTraced(kPlayUtils, "requestFriends");
    }
}

std::list<std::string> AchievementsPlatform::getFriendList(go::AuthProvider provider) {
    std::list<std::string> ids;
    for (const auto& [key, user] : _friendMap) {
        if (user.provider == provider) {
            ids.push_back(user.id);
        }
    }
    return ids;
}

void AchievementsPlatform::onSignIn(bool succeeded) {
    UserDefaults::instance().setBool(kSignedInKey, succeeded);
    if (succeeded) {
        updateAchievementsClient();
    } else {
        // A failed sign-in also sets the token state to FAILED, so that code watching for a token
        // does not wait on.
        onTokenFailed();
    }
}

void AchievementsPlatform::onToken(const std::string& id, const std::string& token) {
    _id = id;
    _token = token;
    // Set last, so that the id and token are in place once the state says RECEIVED.
    _tokenState = RECEIVED;
}

void AchievementsPlatform::onFriendListStart(bool failed) {
    // Cleared on failure too, so friends from an earlier answer never mix with the new ones.
    _friendMap.clear();
    if (failed) {
        _friendListRequestState = FAILED;
    }
}

void AchievementsPlatform::onFriend(const std::string& id, const std::string& name, const std::string& extra) {
    // Provider name and id form the key, so a friend reported twice overwrites the first entry.
    _friendMap[AuthProvider_Name(go::AP_GPLUS) + ':' + id] = {go::AP_GPLUS, id, name, extra};
}

void AchievementsPlatform::onFriendListEnd() {
    // A FAILED set at the start of the list must survive its end.
    if (_friendListRequestState == WAITING) {
        _friendListRequestState = RECEIVED;
    }
}
