#pragma once

#include <limits>

#include "static.pb.h"

/// A target offered by the target search, with what the client has learnt about it since.
struct ThiefNextTarget {
    go::NextTarget target;
    /// An army sent to the bought position is on its way back, so the target's row shows as empty.
    bool attacked = false;
    /// The target's map cell, once the player has paid to see it.
    int boughtX = std::numeric_limits<int>::min();
    int boughtY = std::numeric_limits<int>::max();
};
