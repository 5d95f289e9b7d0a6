#pragma once

#include <cstdint>

namespace go {
class CTFEvent;
}

/// The capture-the-flag event that runs for the player's hall level.
class CTFModel {
public:
    /// The static record of the running event, or null.
    const go::CTFEvent* getCTFEvent() const;
    bool hasEvent() const { return getCTFEvent() != nullptr; }
    /// 0 without an event.
    int64_t getFinishTime() const;
    /// Joining gives the player the event's buff.
    bool isEventJoined() const;
    void join();

    bool getJoinWindowShowed() const { return joinWindowShowed_; }
    void setJoinWindowShowed(bool showed) { joinWindowShowed_ = showed; }

private:
    bool joinWindowShowed_ = false;
};
