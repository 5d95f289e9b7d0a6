#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Object.h"
#include "logic/core/ListenerSet.h"

enum NoticeType : int {
    NT_BATTLE_WIN = 0,
    NT_BATTLE_LOSE = 1,
    NT_NEWBIE_OFFER = 3,
    NT_UNDER_ATTACK = 4,
    NT_FACEBOOK_LIKE = 5,
    NT_X2_OFFER = 7,
    NT_FRIEND_CLICKS = 8,
    NT_CLAN_CHEST = 9,
    NT_CAVES = 11,
    NT_DAILY_QUESTS = 12,
    NT_EXPEDITION_LETTERS = 13,
    NT_EXPEDITIONS_AVAILABLE = 14,
    NT_ADVENTURES = 15,
    NT_PORTAL = 16,
    NT_WALKERS_CLICK = 17,
    NT_CAMP_CAPTURED = 18,
    NT_CAMP_BESIEGED = 19,
    NT_BATTLE_NOFIGHT = 20,
    NT_MORWICK_TIME = 21,
    NT_MORWICK_WIN = 22,
    NT_CLAN_GIFT = 23,
    NT_CTF_EVENT = 24,
    NT_RANDOM_TASK = 25,
    NT_VK_CLUB = 26,
    NT_VK_PLATFORM_CLUB = 27,
};

/// One standing notice.
struct GameNotification {
    bool isNew() const { return markedNew; }
    void setIsNew(bool value) { markedNew = value; }
    /// For the log.
    std::string getString() const;

    static inline int generated_id = 0;

    /// A task's notice has the task's id.
    int id = ++generated_id;
    /// The server time that the notice refers to, or 0.
    int64_t actionTime = 0;
    NoticeType type = NT_BATTLE_WIN;
    /// Screens order notices by it.
    int sorter = 0;
    /// 1 urgent, 2 done, 3 routine.
    int group = 0;
    int count = 0;
    std::string text;
    bool markedNew = false;
};

class GameNotificationListener {
public:
    virtual void onAdd(const GameNotification&) {}
    virtual void onUpdate(const GameNotification&) {}
    virtual void onDelete(int /*id*/) {}

protected:
    ~GameNotificationListener() = default;
};

/// The notices that stand until their cause is gone: an attack on the way, unread reports, a task to claim.
class GameNotificationCenter : public engine::Object {
public:
    /// Starts looking at the time-driven notices twice a second.
    void start();
    void stop();
    /// Drops every notice, as before the first login: they were another account's.
    void forgetNotices() { notices_.clear(); }
    void update(float seconds);

    const std::map<int, GameNotification>& getNotificationMap() const { return notices_; }
    /// The first notice of the type, or null.
    GameNotification* getNotification(NoticeType type);
    bool exists(NoticeType type) { return getNotification(type) != nullptr; }

    /// Replaces a held notice of the same id.
    void addMessage(const GameNotification& notice);
    /// For the types without a count; an existing notice stays as it is.
    void addNotice(NoticeType type);
    /// For the counted types; a changed count marks the notice new.
    void addNotice(NoticeType type, int count);
    void addFriendClicks(int clicks, int max);
    void addDailyAction(int done, int max);
    void addTaskComplete(int64_t taskId);
    void addFirstDonateNotice(int64_t time);
    /// The newbie box has no notice.
    void addNewbieBox(int64_t /*time*/) {}
    void updateUnderAttack();

    void delNotice(NoticeType type);
    /// Does not tell the listeners.
    void delNotice(int64_t id) { notices_.erase(static_cast<int>(id)); }

    void setIsNewFor(NoticeType type, bool isNew);
    /// Marks every notice as seen without telling the listeners, who keep the marks they were told of.
    void clearNewMarks();
    /// Announces a held notice that was changed in place.
    void update(GameNotification& notice);

    /// The listener is not owned, and at once hears of the notices that are held.
    void addListener(GameNotificationListener* listener);
    void removeListner(GameNotificationListener* listener) { listeners_.remove(listener); }

    // Each is empty where there is none.
    static std::string getIconByType(NoticeType type);
    static std::string getTitleByType(NoticeType type);
    static std::string getIconBackByGroup(int group);
    static std::string getArrowByGroup(int group);

private:
    void tick(float seconds) { update(seconds); }
    void setProgress(NoticeType type, int value, int max);
    /// False when no cave is left today.
    bool refreshCaves(GameNotification& notice);
    /// Survives listeners that add or remove notices.
    template <class Visit>
    void forEachNotice(Visit visit);

    std::map<int, GameNotification> notices_;
    ListenerSet<GameNotificationListener> listeners_;
};
