#pragma once

#include <vector>

#include "logic/model/city/StoreRoom.h"

namespace engine {
class Node;
}
class ValueLineCreator;

/// The note on a card of goods that tells, before the buy, what of their gold, ore and wood the stores have no room
/// for: "No room in storage, lost:" and each resource's picture with the amount, in red.
class StoreLossLine {
public:
    /// Null when the current city's stores take all of `goods`.
    static ValueLineCreator* create(const std::vector<ResourceAmount>& goods, const char* fontName);

    /// Puts the note in the middle of `slot`, in two rows where one would not fit and two would, made small enough to
    /// fit, and shows the slot only while there is something to tell. Returns whether there is.
    static bool show(engine::Node& slot, const std::vector<ResourceAmount>& goods, const char* fontName);
};
