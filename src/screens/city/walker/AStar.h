#pragma once

#include <deque>

#include "engine/base/Geometry.h"

class AnimationNetModel;

/// Cells of the walk grid, in the order they are visited.
using WalkPath = std::deque<engine::Point>;

namespace AStar {

/// A cheap route that includes both ends. Empty when there is none, or when the search grows too large.
WalkPath find(const AnimationNetModel& grid, engine::Point start, engine::Point goal);

}  // namespace AStar
