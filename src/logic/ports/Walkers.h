#pragma once

#include <cstdint>

#include "walker.pb.h"

#include "logic/ports/Port.h"

/// What the model and the notices need of the figures that walk through the city.
class Walkers : public Port<Walkers> {
public:
    using WalkerList = google::protobuf::RepeatedPtrField<pb::walker::Walker>;

    virtual void setWalkers(const WalkerList&) {}
    /// -1 for an unknown walker.
    virtual int64_t getOwnWalkerTypeId(int /*walkerId*/) { return -1; }
    virtual void update(float /*seconds*/) {}
    virtual void setRealBotEnd(int64_t /*serverTimeMs*/) {}

    /// The server time at which the daily clicks are renewed.
    virtual int64_t refreshat() { return 0; }
    /// `refreshat` while that is still to come, otherwise 0.
    virtual int64_t getNextClickTime() { return 0; }
    virtual void updateNotifications() {}
};
