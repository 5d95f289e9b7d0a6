#include "engine/render/Outline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace engine {

namespace {

float cross(Point a, Point b) {
    return a.x * b.y - a.y * b.x;
}

/// Whether `b` turns left on the way from `a` to `c`.
bool turnsLeft(Point a, Point b, Point c) {
    return cross(b - a, c - b) > 0;
}

/// Where the side from `corner` to `next` goes when it is dropped: the side before it, drawn on beyond `corner`, meets
/// the side after it, drawn back beyond `next`. None where they part.
std::optional<Point> meetingBeyond(Point before, Point corner, Point next, Point after) {
    const Point in = corner - before;
    const Point out = after - next;
    const float turn = cross(in, out);
    if (turn <= 0) {
        return std::nullopt;
    }
    const float along = cross(next - corner, out) / turn;
    if (!(along >= 0)) {
        return std::nullopt;
    }
    return corner + in * along;
}

}  // namespace

// Andrew's monotone chain: the lower half from left to right, then the upper half back.
std::vector<Point> convexHull(std::vector<Point> points) {
    std::sort(points.begin(), points.end(), [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) {
        return points;
    }
    std::vector<Point> hull(2 * points.size());
    size_t count = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (count >= 2 && !turnsLeft(hull[count - 2], hull[count - 1], points[i])) {
            --count;
        }
        hull[count++] = points[i];
    }
    const size_t lower = count + 1;
    for (size_t i = points.size() - 1; i-- > 0;) {
        while (count >= lower && !turnsLeft(hull[count - 2], hull[count - 1], points[i])) {
            --count;
        }
        hull[count++] = points[i];
    }
    hull.resize(count - 1);
    return hull;
}

std::vector<Point> withFewerCorners(std::vector<Point> polygon, size_t corners, const Rect& bounds) {
    // A hair of slack, as the meeting point of two sides along the bounds' own edges is computed, not copied.
    constexpr float kSlack = 1e-3f;
    const Rect within{bounds.minX() - kSlack, bounds.minY() - kSlack, bounds.size.width + 2 * kSlack,
                      bounds.size.height + 2 * kSlack};
    while (polygon.size() > corners) {
        const size_t n = polygon.size();
        size_t best = n;
        Point bestPoint;
        float bestArea = std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < n; ++i) {
            const Point corner = polygon[i];
            const Point next = polygon[(i + 1) % n];
            const std::optional<Point> meeting =
                meetingBeyond(polygon[(i + n - 1) % n], corner, next, polygon[(i + 2) % n]);
            if (!meeting || !within.contains(*meeting)) {
                continue;
            }
            const float added = std::abs(cross(*meeting - corner, next - corner)) / 2;
            if (added < bestArea) {
                best = i;
                bestPoint = *meeting;
                bestArea = added;
            }
        }
        if (best == n) {
            return {};
        }
        polygon[best] = Point{std::clamp(bestPoint.x, bounds.minX(), bounds.maxX()),
                              std::clamp(bestPoint.y, bounds.minY(), bounds.maxY())};
        polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>((best + 1) % n));
    }
    return polygon;
}

float areaOf(std::span<const Point> polygon) {
    float twice = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        twice += cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    }
    return std::abs(twice) / 2;
}

}  // namespace engine
