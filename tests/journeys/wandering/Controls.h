#pragma once

#include <cstddef>
#include <string>

#include "journeys/wandering/Holdings.h"

namespace engine {
class Node;
}  // namespace engine

namespace wandering {

class WanderingPlayerJourney;

/// Whether the control may rightly change nothing when pressed: the quiet list says so for it.
bool mayStayQuiet(const engine::Node& control);

/// The live controls' check: a tap that reaches a button must change the screen or the game, send a request or
/// show a message, unless the button may rightly stay quiet.
class Answer {
public:
    /// Sees the screen and the game before the tap.
    explicit Answer(WanderingPlayerJourney& player);
    /// After the tap: a fault when nothing came of it.
    void check(const engine::Node& control, const std::string& name) const;

private:
    WanderingPlayerJourney& player_;
    std::string screen_;
    size_t asked_;
    size_t told_;
    Holdings held_;
    const engine::Node* scene_;
};

}  // namespace wandering
