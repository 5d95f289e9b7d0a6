#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "logic/ports/Walkers.h"
#include "screens/city/walker/AnimationMovingModel.h"
#include "screens/city/walker/AnimationNetModel.h"

/// The sets of walkers, as bits.
enum AnimationMovingCenterState { AMCS_NONE = 0, AMCS_OWN = 1, AMCS_GUEST = 2, AMCS_RESERVED = 4 };

/// Moves the player's walkers, in the own city and in a visited one, and decides which of them can be clicked.
class AnimationMovingCenter : public Walkers {
public:
    using WalkerSet = std::map<int, engine::Ref<AnimationMovingModel>>;

    /// The centre behind the `Walkers` port, installed now if it is not there yet.
    static AnimationMovingCenter& current();

    /// Whether the player's walker of that kind cannot be improved any further.
    bool checkMaxLevel(pb::walker::WalkerKeyType kind) const;

    /// Models are never taken out of a set.
    const WalkerSet& getModels(AnimationMovingCenterState state) { return models_[state]; }
    void initModels(AnimationMovingCenterState state, const WalkerList& walkers);
    /// Fills the guest set again from the last list.
    void refreshFriend() { initModels(AMCS_GUEST, walkers_); }

    /// A grid that is new to the set sends its walkers on new ways.
    void setNetModel(AnimationMovingCenterState state, AnimationNetModel* grid);
    /// To be called after a change of the set's grid.
    void correct(AnimationMovingCenterState state);
    void start(AnimationMovingCenterState state);
    void stop(AnimationMovingCenterState state) { activeStates_ &= ~state; }
    bool isActive(AnimationMovingCenterState state) const { return (activeStates_ & state) != 0; }

    /// Sends the click on a walker, once for each walker and owner until the walker's next collection is due.
    void doPass(int walkerId, int64_t ownerId);
    bool isPassed(int walkerId, int64_t ownerId, bool record);

    int64_t getGuestUserId() const { return guestUserId_; }
    void setGuestUserId(int64_t id) { guestUserId_ = id; }
    int64_t getGuestGuildId() const { return guestGuildId_; }
    void setGuestGuildId(int64_t id) { guestGuildId_ = id; }
    void updateInTheHeavenGuestCity(bool inTheHeaven) { inTheHeavenGuestCity_ = inTheHeaven; }
    /// Leaves for the city of a friend, each in turn; false without friends.
    bool tryVisitFriend();

    int64_t getRealBotEnd() const { return realBotEnd_; }
    /// Whether there has been a moment with none of the own walkers left to click.
    bool getIsAllWalkersClicked() const { return isAllWalkersClicked_; }
    int getLeftFriendActiveWalkers() const;

    void setWalkers(const WalkerList& walkers) override;
    int64_t getOwnWalkerTypeId(int walkerId) override;
    void update(float seconds) override;
    void updateNotifications() override;
    int64_t refreshat() override;
    int64_t getNextClickTime() override;
    void setRealBotEnd(int64_t timeMs) override { realBotEnd_ = timeMs; }

private:
    void update(AnimationMovingCenterState state, float seconds);
    /// What decides whether walkers can be clicked, read for all the walkers of one update at once.
    struct ClickRules {
        bool open = false;
        /// The collection interval, once a walker needs it.
        std::optional<std::chrono::milliseconds> cooldown;
    };

    void correctModel(AnimationMovingCenterState state, AnimationMovingModel& model, ClickRules& rules);
    /// The collection interval, read again only once the constants or the buffs have changed: a read goes through the
    /// constants' reflection, whose tables a frame's drawing pushes out of the caches, and cost most of an update.
    std::chrono::milliseconds clickCooldown();
    bool areClicksOpen() const;
    static bool mayClickAtHome(const AnimationMovingModel& model);
    bool mayClickAsGuest(const AnimationMovingModel& model) const;
    /// When the walker was last collected for that owner, as the last list says; -1 for a walker not in it.
    int64_t lastCollected(int walkerId, int64_t ownerId) const;

    /// The collection interval as last read, with the revisions of the constants and the buffs that it was read from.
    struct CooldownReading {
        uint64_t constants = 0;
        uint64_t buffs = 0;
        std::chrono::milliseconds cooldown{};
    };
    std::optional<CooldownReading> cooldown_;
    std::map<AnimationMovingCenterState, WalkerSet> models_;
    std::map<AnimationMovingCenterState, engine::Ref<AnimationNetModel>> netModels_;
    WalkerList walkers_;
    std::set<int64_t> visitedFriends_;
    /// The clicks sent, with the collection time that each of them answered.
    std::map<std::pair<int, int64_t>, int64_t> passedClicks_;
    int64_t realBotEnd_ = 0;
    int64_t guestGuildId_ = -1;
    int64_t guestUserId_ = -1;
    int activeStates_ = AMCS_NONE;
    bool isRunning_ = false;
    bool inTheHeavenGuestCity_ = false;
    bool isAllWalkersClicked_ = false;
};
