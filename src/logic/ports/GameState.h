#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "static.pb.h"

#include "logic/core/Port.h"

class FileDelivery;

/// What the device's services and the downloads ask of the running game. The model serves it.
class GameState : public Port<GameState> {
public:
    /// The id of the player who is logged in; 0 before the first login.
    virtual int64_t userId() const { return 0; }
    /// The game server's time in milliseconds.
    virtual int64_t serverTime() const { return 0; }
    /// Calls `tick` with the server time about every `periodMs` of it, for as long as the program runs.
    virtual void every(int64_t /*periodMs*/, std::function<void(int64_t)> /*tick*/) {}
    /// Where a relative avatar address is found, as the server configured it.
    virtual std::string avatarBaseUrl() const { return {}; }
    /// The player's achievement counters, by achievement id.
    virtual const std::map<int64_t, go::AchievementCounter>& achievementCounters() const { return kNoCounters; }
    /// The achievements of the static data, by id.
    virtual const std::map<int64_t, go::AchievementType>& achievementTypes() const { return kNoTypes; }
    /// The downloads that the game shares; null while there are none.
    virtual std::shared_ptr<FileDelivery> fileDelivery() const { return nullptr; }

private:
    static inline const std::map<int64_t, go::AchievementCounter> kNoCounters;
    static inline const std::map<int64_t, go::AchievementType> kNoTypes;
};
