#pragma once

#include <vector>

#include "engine/base/Geometry.h"

class CityHud;

namespace engine {
class Node;
}

/// Where a window over the city stands, so that the HUD's counters stay in sight, and its bottom bar too where the
/// screen is tall enough to hold the window above the bar.
namespace hudClearance {

/// What a node shows in the world: its pictures and texts, with what stands out of a frame, and of a list only what its
/// view lets through.
engine::Rect drawnBox(const engine::Node& node);

/// The HUD around a window: the counters that stay in sight above it, and the buttons of the bottom bar.
struct Surround {
    std::vector<const engine::Node*> counters;
    std::vector<const engine::Node*> bar;
};

/// Moves the window, placed where its owner puts it, into the band that the HUD leaves free, by as little as it can,
/// and makes it just small enough where it is taller than that band.
void keepClear(engine::Node& window, const Surround& hud);
/// The city's HUD.
void keepClear(engine::Node& window, const CityHud& hud);

}  // namespace hudClearance
