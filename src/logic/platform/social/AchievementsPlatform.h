#pragma once

#include <list>
#include <map>
#include <string>

#include "static.pb.h"

/// The platform's game services: signing in, a token for the social login, friends, and the platform achievements
/// that mirror the game's own.
class AchievementsPlatform {
public:
    enum RequestState { NOT_REQUESTED = 0, WAITING = 1, RECEIVED = 2, FAILED = 3 };

    struct socialUser {
        go::AuthProvider provider = go::AP_GPLUS;
        std::string id;
        std::string name;
        std::string extra;
    };

    AchievementsPlatform() = delete;

    /// Signs in silently if the player was signed in before.
    static void init();
    static bool isSignedIn();
    static void signIn(bool userInitiated, const std::string& name);
    static void signOut();
    /// Sent at every call, until once while signed in.
    static void unlockAchievement(const std::string& achievementID);
    /// Unlocks the completed levels whose prize is still to be collected.
    static void updateAchievementsClient();
    /// When signed out, these two sign in instead.
    static void showAchievements();
    static void showFriends(const std::string& text);
    /// Watch `_tokenState` for the answer.
    static void requestToken();
    static void requestFriendList();
    static std::list<std::string> getFriendList(go::AuthProvider provider);

    // The Java side's answers.

    static void onSignIn(bool succeeded);
    static void onToken(const std::string& id, const std::string& token);
    static void onTokenFailed() { _tokenState = FAILED; }
    static void onFriendListStart(bool failed);
    static void onFriend(const std::string& id, const std::string& name, const std::string& extra);
    static void onFriendListEnd();

    static inline RequestState _tokenState = NOT_REQUESTED;
    static inline std::string _id;
    static inline std::string _token;
    static inline RequestState _friendListRequestState = NOT_REQUESTED;
    static std::map<std::string, socialUser> _friendMap;
};
