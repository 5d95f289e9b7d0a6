#pragma once

#include <algorithm>
#include <cmath>

#include "engine/base/Geometry.h"
#include "engine/render/Quad.h"

/// Upright boxes and the quads in them, as the parts of the renderer compare them.
namespace engine::boxes {

inline Rect intersection(const Rect& a, const Rect& b) {
    const Point low{std::max(a.minX(), b.minX()), std::max(a.minY(), b.minY())};
    return {
        low,
        {std::max(0.0f, std::min(a.maxX(), b.maxX()) - low.x), std::max(0.0f, std::min(a.maxY(), b.maxY()) - low.y)}};
}

/// Whether two upright boxes overlap, so that a pixel could be drawn by both. Boxes that only share an edge cannot: a
/// pixel whose centre lies on the edge belongs to one side alone.
inline bool touches(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

/// Whether two upright boxes share a point, their edges included.
inline bool meets(const Rect& a, const Rect& b) {
    return a.minX() <= b.maxX() && b.minX() <= a.maxX() && a.minY() <= b.maxY() && b.minY() <= a.maxY();
}

/// Whether the box lies wholly within the outer one, their edges included.
inline bool within(const Rect& outer, const Rect& inner) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

/// What an opaque upright cover hides of any quad wholly within it, whatever the quad's edges: it lies a point inside
/// the cover's, so that no pixel on them is left to the quad.
inline Rect insideOf(const Rect& cover) {
    return {{cover.minX() + 1, cover.minY() + 1}, {cover.size.width - 2, cover.size.height - 2}};
}

inline Rect unite(const Rect& a, const Rect& b) {
    const Point low{std::min(a.minX(), b.minX()), std::min(a.minY(), b.minY())};
    return {low, {std::max(a.maxX(), b.maxX()) - low.x, std::max(a.maxY(), b.maxY()) - low.y}};
}

/// The upright box round both, whose far edges lie on or beyond theirs however its size rounds.
inline Rect enclosing(const Rect& a, const Rect& b) {
    const Point low{std::min(a.minX(), b.minX()), std::min(a.minY(), b.minY())};
    const Point high{std::max(a.maxX(), b.maxX()), std::max(a.maxY(), b.maxY())};
    Rect box{low, {high.x - low.x, high.y - low.y}};
    while (box.maxX() < high.x) {
        box.size.width = std::nextafter(box.size.width, INFINITY);
    }
    while (box.maxY() < high.y) {
        box.size.height = std::nextafter(box.size.height, INFINITY);
    }
    return box;
}

/// Whether the quad is a rectangle with upright edges, as a sprite's is unless it is turned or skewed.
inline bool isUpright(const Quad& quad) {
    return quad[0].position.y == quad[1].position.y && quad[2].position.y == quad[3].position.y &&
           quad[0].position.x == quad[2].position.x && quad[1].position.x == quad[3].position.x;
}

/// Whether every corner of the quad is opaque.
inline bool opaqueCorners(const Quad& quad) {
    return (quad[0].color.a & quad[1].color.a & quad[2].color.a & quad[3].color.a) == 255;
}

/// The lowest and highest positions of the quad's corners.
inline void positionBounds(const Quad& quad, Point& low, Point& high) {
    const Point &a = quad[0].position, &b = quad[1].position, &c = quad[2].position, &d = quad[3].position;
    low = {std::min(std::min(a.x, b.x), std::min(c.x, d.x)), std::min(std::min(a.y, b.y), std::min(c.y, d.y))};
    high = {std::max(std::max(a.x, b.x), std::max(c.x, d.x)), std::max(std::max(a.y, b.y), std::max(c.y, d.y))};
}

inline Rect boxAround(const Quad& quad) {
    Point low;
    Point high;
    positionBounds(quad, low, high);
    return {low, {high.x - low.x, high.y - low.y}};
}

/// The lowest and highest texture coordinates of the quad's corners, taken corner by corner in order. Each quad walked
/// asks for them, so they are worked out where they are asked.
[[gnu::always_inline]] inline void uvBounds(const Quad& quad, Point& low, Point& high) {
    const Point &a = quad[0].uv, &b = quad[1].uv, &c = quad[2].uv, &d = quad[3].uv;
    low = {std::min(std::min(std::min(a.x, b.x), c.x), d.x), std::min(std::min(std::min(a.y, b.y), c.y), d.y)};
    high = {std::max(std::max(std::max(a.x, b.x), c.x), d.x), std::max(std::max(std::max(a.y, b.y), c.y), d.y)};
}

}  // namespace engine::boxes
