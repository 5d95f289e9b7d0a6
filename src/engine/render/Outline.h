#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

/// The smallest convex polygon that holds the points, its corners in order round it, with none on a straight side.
std::vector<Point> convexHull(std::vector<Point> points);

/// A convex polygon of at most `corners` corners that holds the convex `polygon` and stays inside `bounds`, made by
/// dropping, one at a time, the side whose dropping adds least: its neighbours are drawn on to meet. Empty when no side
/// can go before that many remain.
std::vector<Point> withFewerCorners(std::vector<Point> polygon, size_t corners, const Rect& bounds);

/// The area of a polygon.
float areaOf(std::span<const Point> polygon);

}  // namespace engine
