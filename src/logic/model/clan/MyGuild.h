#pragma once

#include <cstdint>

#include "guild_command.pb.h"

#include "logic/core/ListenerSet.h"
#include "logic/model/ProcessCenter.h"
#include "logic/net/Router.h"

class MyGuildChangeListener {
public:
    virtual void onMyGuildChange() {}

protected:
    ~MyGuildChangeListener() = default;
};

/// The player's own clan. It asks the server for it again after every message that may have changed it.
class MyGuild : public Router::RouterListener, public ProcessCenter::ServerTimeListener {
public:
    /// Starts listening and asks for the clan and the season's end; part of every login.
    void initMyGuild();
    void refreshSeasonEndTime();

    /// The last reply; its `guild` has id 0 while the player has no clan.
    const proto::GMyGuild_out& getGuild() const { return reply_; }
    /// -1 until the server has told.
    int64_t getSeasonFinishTime() const { return seasonFinishTime_; }

    bool HasGuild() const { return reply_.guild().id() != 0; }
    bool HasGuildAndRole() const { return HasGuild() && getRole() != pb::guild::NOTINGUILD; }
    bool IsHead() const { return getRole() == pb::guild::HEAD; }
    /// Whether nobody but the player is in it.
    bool isEmpty() const;
    bool isIn(int64_t userId) const { return findMember(userId) != nullptr; }
    bool isInAndHasRole(int64_t userId) const { return getRole(userId) != pb::guild::NOTINGUILD; }
    pb::guild::GuildRole getRole(int64_t userId) const;
    pb::guild::GuildRole getRole() const;
    /// An empty member for a stranger.
    pb::guild::GuildMember getMemberById(int64_t userId) const;
    pb::guild::GuildMember getMe() const;
    bool canSendSpecialGift() const;

    /// The static record of a clan level, or null.
    static const pb::guild::GuildLevel* getLevel(int level);
    const pb::guild::GuildLevel* getLevel() const;
    const pb::guild::GuildLevel* getNextLevel() const;

    void setClanChestComplete(bool complete);
    /// Shows or removes the notice that lures a player without a clan.
    void addClanChestNotification();

    void addListener(MyGuildChangeListener* listener) { listeners_.add(listener); }
    void removeListener(MyGuildChangeListener* listener) { listeners_.removeAll(listener); }
    void informListeners() { listeners_.notify(&MyGuildChangeListener::onMyGuildChange); }

    void onServerTime(int64_t /*serverTimeMs*/) override { refreshSeasonEndTime(); }

private:
    /// A request for help stands for all the armies at once, whichever one it names.
    static constexpr int64_t kAnyArmy = 0;

    const pb::guild::GuildMember* findMember(int64_t userId) const;
    /// The player's request for help that his clan shows as standing is also the armies' one.
    void rememberHelpAsked();
    void requestGuild();
    void onGuildUpdate();
    void onMyGuild(const GameServer::rttiMsg& envelope);
    void onGuildGetSeasonEndTime(const GameServer::rttiMsg& envelope);

    ListenerList<MyGuildChangeListener> listeners_;
    bool clanChestComplete_ = false;
    proto::GMyGuild_out reply_;
    int64_t seasonFinishTime_ = -1;
};
