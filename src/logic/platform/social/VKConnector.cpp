/*
 * Turns VK requests into Java calls and keeps the callers as waiters until an answer is recorded.
 * The setters store values, raise flags and queue events; onServerTime then serves the id waiters,
 * the token waiters, the listeners, the friend waiters and the invitation waiters, in that order.
 * A disconnect is the exception, as it empties the event queue at once. Being connected means no
 * more than having a non-empty user id.
 */
#include "logic/platform/social/VKConnector.h"

#include "logic/core/TextSource.h"
#include "logic/platform/JavaClasses.h"
#include "logic/platform/TracedJavaCall.h"
#include "logic/ports/GameState.h"
#include "logic/ports/Popups.h"

using javaClass::kPlayUtils;

namespace {

constexpr int64_t kTickMs = 1000;
constexpr TextId kInvitationSentText{41972940};
constexpr TextId kInvitationFailedText{41973015};

}  // namespace

VKConnector* VKConnector::getInstance() {
    // Never destroyed: its waiters must not outlive the engine's statics.
    static auto* const instance = new VKConnector;
    return instance;
}

VKConnector::VKConnector() {
    GameState::get().every(kTickMs, [this](int64_t serverTimeMs) { onServerTime(serverTimeMs); });
    // The user id is still empty here, so the Java side is asked; with a null target no waiter is
    // stored.
    requestUserIDandAccessToken(nullptr, nullptr);
}

void VKConnector::connect() {
    engine::trace("VKConnector::connect start");
    callJavaTraced(kPlayUtils, "connectToVK");
    engine::trace("VKConnector::connect finish");
}

void VKConnector::disconnect() {
    engine::trace("VKConnector::disconnect start");
    callJavaTraced(kPlayUtils, "disconnectFromVK");
    engine::trace("VKConnector::disconnect finish");
}

void VKConnector::requestUserID(engine::Object* target, IdCallback callback) {
    if (!isConnected()) {
        idWaiters_.add(target, std::move(callback));
        callJavaTraced(kPlayUtils, "requestUserIDVK");
    } else if (target) {
        callback(userId_);
    }
}

void VKConnector::requestUserIDandAccessToken(engine::Object* target, TokenCallback callback) {
    if (!isConnected()) {
        tokenWaiters_.add(target, std::move(callback));
        callJavaTraced(kPlayUtils, "requestUserIDVK");
    } else if (target) {
        callback(userId_, accessToken_);
    }
}

void VKConnector::requestFriends(engine::Object* target, engine::Delegate<> callback) {
    friendWaiters_.add(target, std::move(callback));
    callJavaTraced(kPlayUtils, "requestFriendsVK");
}

void VKConnector::inviteFriend(const std::string& id, engine::Object* target, engine::Delegate<> callback) {
    inviteWaiters_.add(target, std::move(callback));
    // Only the latest id is kept, and finishInvitation marks the friend with that id.
    invitedId_ = id;
    callJavaTraced(kPlayUtils, "inviteFriendVK", id);
}

void VKConnector::requestIsClubMember() {
    callJavaTraced(kPlayUtils, "requestIsVKClubMember");
}

void VKConnector::joinToGameClub() {
    callJavaTraced(kPlayUtils, "joinToTheVKClub");
}

void VKConnector::addListener(engine::Object* target, engine::Delegate<int> callback) {
    if (target && callback) {
        // Drops the target's earlier callback, so that it hears each event once.
        removeListener(target);
        listeners_.connect(target, [callback](int event) { callback(event); });
    }
}

void VKConnector::setUserID(const std::string& id) {
    userId_ = id;
    userIdChanged_ = true;
    events_.push(isConnected() ? CONNECTED : DISCONNECTED);
}

void VKConnector::setUserIDandAccessToken(const std::string& id, const std::string& token) {
    // With id "42" and token "abc" both flags are raised and CONNECTED is queued. With an empty id
    // only the token flag is raised, and no event follows.
    if (!token.empty()) {
        accessToken_ = token;
        accessTokenChanged_ = true;
    }
    if (!id.empty()) {
        setUserID(id);
    }
}

void VKConnector::setDisconnected() {
    accessToken_.clear();
    // A token recorded since the last tick may still have its flag set. Left so, it would make the
    // next tick answer the token waiters with two empty strings; instead they stay registered
    // until a token comes.
    accessTokenChanged_ = false;
    setUserID("");
    // Mends a refused sign-in whose window stood for up to a second, spinner and all, before it closed: the answer has
    // reached the main thread already, so the listeners hear of it now rather than on the next tick.
    handOnEvents();
}

void VKConnector::addFriend(const std::string& id, const std::string& name, const std::string& surname,
                            const std::string& avatarURL, bool isPlayer) {
    // Replaces an entry with the same id, so an INVITED friend becomes PLAYER or NOT_PLAYER again
    // when the list is sent anew. The trace prints this state, 3 or 1, as isPlayer.
    const VKUser& user = friends_[id] = {isPlayer ? VKUser::PLAYER : VKUser::NOT_PLAYER, id, name, surname, avatarURL};
    engine::trace("[VKConnector::addFriend] id='%s' name='%s' surname='%s' avatarURL='%s' isPlayer='%d'", id.c_str(),
                  name.c_str(), surname.c_str(), avatarURL.c_str(), user.state);
}

void VKConnector::setIsClubMember(bool member) {
    // The exchange returns the former value, so only a change queues an event; a first answer of
    // false is silent.
    if (std::exchange(clubMember_, member) != member) {
        events_.push(CLUB_MEMBERSHIP_CHANGED);
    }
}

void VKConnector::setIsClubPlatformMember(bool member) {
    if (std::exchange(platformMember_, member) != member) {
        events_.push(PLATFORM_MEMBERSHIP_CHANGED);
    }
}

void VKConnector::onServerTime(int64_t) {
    // The flag is cleared before the callbacks run, so a change that one of them records is not
    // wiped. After a disconnect the id waiters get an empty id here.
    if (std::exchange(userIdChanged_, false)) {
        idWaiters_.answer(userId_);
        if (isConnected()) {
            requestIsClubMember();
        }
    }
    if (std::exchange(accessTokenChanged_, false)) {
        tokenWaiters_.answer(userId_, accessToken_);
    }
    handOnEvents();
    if (std::exchange(friendsFinished_, false)) {
        friendWaiters_.answer();
    }
    if (inviteResult_ != Invitation::None) {
        finishInvitation(std::exchange(inviteResult_, Invitation::None));
    }
}

void VKConnector::handOnEvents() {
    while (!events_.empty()) {
        // Copied and removed before the listeners run, as one of them may queue more events or
        // enter this loop again through setDisconnected, and must not meet the same event twice.
        const VKEvent event = events_.front();
        events_.pop();
        listeners_.emit(event);
    }
}

void VKConnector::finishInvitation(Invitation result) {
    const bool sent = result == Invitation::Sent;
    if (const auto invited = friends_.find(invitedId_); sent && invited != friends_.end()) {
        invited->second.state = VKUser::INVITED;
    }
    Popups::get().showMessage(TextSource::get().text(sent ? kInvitationSentText : kInvitationFailedText),
                              {255, 255, 255});
    // Cleared before the waiters run, because a callback may invite another friend and so store a
    // new id. The waiters are not told whether the invitation was sent.
    invitedId_.clear();
    inviteWaiters_.answer();
}
