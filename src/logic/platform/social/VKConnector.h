#pragma once

#include <cstdint>
#include <map>
#include <queue>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Signal.h"

/// The player's VK account. The Java side's answers are recorded as they come, and handed on once a second.
class VKConnector {
public:
    enum VKEvent { CONNECTED = 1, DISCONNECTED = 2, CLUB_MEMBERSHIP_CHANGED = 3, PLATFORM_MEMBERSHIP_CHANGED = 4 };

    struct VKUser {
        enum State { NOT_PLAYER = 1, INVITED = 2, PLAYER = 3 };

        State state = NOT_PLAYER;
        std::string id;
        std::string name;
        std::string surname;
        std::string avatarURL;
    };

    using IdCallback = engine::Delegate<const std::string&>;
    /// Gets the user id and the access token.
    using TokenCallback = engine::Delegate<const std::string&, const std::string&>;

    /// The first use asks the Java side whether the player is signed in already.
    static VKConnector* getInstance();

    bool isConnected() const { return !userId_.empty(); }
    void connect();
    void disconnect();

    // A target is held until its callback has run, and asking again replaces that callback. Both may be null.

    /// These two answer at once when connected.
    void requestUserID(engine::Object* target, IdCallback callback);
    void requestUserIDandAccessToken(engine::Object* target, TokenCallback callback);
    void requestFriends(engine::Object* target, engine::Delegate<> callback);
    void inviteFriend(const std::string& id, engine::Object* target, engine::Delegate<> callback);

    void requestIsClubMember();
    void joinToGameClub();
    void joinToPlatformClub() {}
    bool getIsClubMember() const { return clubMember_; }
    bool getIsClubPlatformMember() const { return platformMember_; }
    const std::map<std::string, VKUser>& getFriends() const { return friends_; }

    /// The callback gets a `VKEvent`. The target is not held.
    void addListener(engine::Object* target, engine::Delegate<int> callback);
    void removeListener(const engine::Object* target) { listeners_.disconnectAll(target); }

    // The Java side's answers.

    void setUserID(const std::string& id);
    /// An empty value is not stored.
    void setUserIDandAccessToken(const std::string& id, const std::string& token);
    /// Tells the listeners at once, on the main thread that it is called on.
    void setDisconnected();
    void clearFriends() { friends_.clear(); }
    void addFriend(const std::string& id, const std::string& name, const std::string& surname,
                   const std::string& avatarURL, bool isPlayer);
    void finaliseFriends() { friendsFinished_ = true; }
    void inviteFriendFinished(bool success) { inviteResult_ = success ? Invitation::Sent : Invitation::Failed; }
    void setIsClubMember(bool member);
    void setIsClubPlatformMember(bool member);

    /// Hands on what has come, once a second of server time.
    void onServerTime(int64_t serverTimeMs);

private:
    enum class Invitation { None, Sent, Failed };

    template <class Callback>
    class Waiters {
    public:
        void add(engine::Object* target, Callback callback) {
            if (target && callback) {
                entries_[target] = {target, std::move(callback)};
            }
        }

        /// Whoever asks again from a callback waits for the next answer.
        template <class... Args>
        void answer(const Args&... args) {
            for (const auto& [address, entry] : std::exchange(entries_, {})) {
                entry.second(args...);
            }
        }

    private:
        std::map<const engine::Object*, std::pair<engine::Ref<engine::Object>, Callback>> entries_;
    };

    VKConnector();
    void handOnEvents();
    void finishInvitation(Invitation result);

    std::string userId_;
    std::string accessToken_;
    bool clubMember_ = false;
    bool platformMember_ = false;
    std::map<std::string, VKUser> friends_;
    std::string invitedId_;

    bool userIdChanged_ = false;
    bool accessTokenChanged_ = false;
    bool friendsFinished_ = false;
    Invitation inviteResult_ = Invitation::None;
    std::queue<VKEvent> events_;

    Waiters<IdCallback> idWaiters_;
    Waiters<TokenCallback> tokenWaiters_;
    Waiters<engine::Delegate<>> friendWaiters_;
    Waiters<engine::Delegate<>> inviteWaiters_;
    engine::Signal<int> listeners_;
};
