#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "logic/platform/social/FacebookAdapter.h"

namespace FB {

/// A user's profile.
class UserObject {
public:
    const std::string& getName() const { return name_; }
    const std::string& getUserId() const { return id_; }
    /// An address.
    const std::string& getPicture() const { return picture_; }

    /// False, and no change, unless the text is an object with the strings "id" and "name".
    bool parse(const std::string& json);
    void update(const std::shared_ptr<UserObject>& other);
    void printDebug() const;

    engine::Signal<> changeSignal;

private:
    std::string name_;
    std::string id_;
    std::string picture_;
};

/// The player's Facebook account, and the profiles of the friends who play.
class Facebook {
public:
    using Profile = std::shared_ptr<UserObject>;

    static Facebook* getInstance();

    FacebookAdapter& getAdapter() { return adapter_; }
    void login() { adapter_.login(); }
    void logout() { adapter_.logout(); }
    void checkApiAccess() { adapter_.checkApiAccess(); }

    bool isLogined() const { return hasAccessToken() && hasUserId(); }
    bool hasAccessToken() const { return !accessToken_.empty(); }
    bool hasUserId() const { return !userId_.empty(); }
    std::string getAccessToken() const { return accessToken_; }
    std::string getUserId() const { return userId_; }
    bool hasAppFriends() const { return !appFriendIds_.empty(); }
    bool isCanPost() const { return false; }

    /// Never null: the record starts empty, and is filled in place when the profile comes.
    Profile getProfile(const std::string& id);
    Profile getUserProfile() { return getProfile(userId_); }
    std::vector<Profile> getAppFriendProfiles();
    /// What was parsed, or null for a malformed profile.
    Profile updateProfile(const std::string& json);

    engine::Signal<> loginSignal;
    engine::Signal<> logoutSignal;
    engine::Signal<> userProfileSignal;
    engine::Signal<> friendProfilesCompleteSignal;

private:
    Facebook();

    void receiptLoginResponse(const std::string& accessToken, const std::string& userId);
    void receiptLogoutResponse();
    void receiptUserProfile(const std::string& json);
    void receiptFriendProfile(const std::string& json);
    void receiptFriendProfilesComplete() { friendProfilesCompleteSignal.emit(); }
    void trackGraphRequestError(int errorCode, int errorSubcode, const std::string& errorType,
                                const std::string& errorMessage, const std::string& errorRecoveryMessage);

    FacebookAdapter adapter_;
    std::string accessToken_;
    std::string userId_;
    std::vector<std::string> appFriendIds_;
    std::unordered_map<std::string, Profile> profiles_;
};

}  // namespace FB
