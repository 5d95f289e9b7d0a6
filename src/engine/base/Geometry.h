#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

constexpr float toRadians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180;
}

constexpr float toDegrees(float radians) {
    return radians * 180 / std::numbers::pi_v<float>;
}

/// A position or an offset in points; y points up.
struct Point {
    float x = 0;
    float y = 0;

    constexpr Point operator+(Point other) const { return {x + other.x, y + other.y}; }
    constexpr Point operator-(Point other) const { return {x - other.x, y - other.y}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Point operator/(float divisor) const { return {x / divisor, y / divisor}; }
    constexpr Point& operator+=(Point other) { return *this = *this + other; }
    constexpr Point& operator-=(Point other) { return *this = *this - other; }
    constexpr bool operator==(const Point&) const = default;

    float length() const { return std::hypot(x, y); }
    float distanceTo(Point other) const { return (other - *this).length(); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size operator*(float factor) const { return {width * factor, height * factor}; }
    constexpr Size operator/(float divisor) const { return {width / divisor, height / divisor}; }
    constexpr bool operator==(const Size&) const = default;

    constexpr Point center() const { return {width / 2, height / 2}; }
};

/// An upright rectangle that contains its edges. `Rect{x, y, width, height}` and `Rect{origin, size}` both make one.
struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point origin, Size size) : origin(origin), size(size) {}
    constexpr Rect(float x, float y, float width, float height) : origin{x, y}, size{width, height} {}

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return center().x; }
    constexpr float midY() const { return center().y; }
    constexpr Point center() const { return origin + size.center(); }
    constexpr bool operator==(const Rect&) const = default;

    constexpr bool contains(Point point) const {
        return point.x >= minX() && point.x <= maxX() && point.y >= minY() && point.y <= maxY();
    }

    constexpr bool intersects(const Rect& other) const {
        return minX() <= other.maxX() && other.minX() <= maxX() && minY() <= other.maxY() && other.minY() <= maxY();
    }

    /// The common part, which has no area when there is none.
    constexpr Rect intersection(const Rect& other) const {
        // Written out, with the comparisons of std::max and std::min, as the searches for a place call it for every
        // area at every place they try, and an unoptimised build would call each accessor.
        const float lowX = origin.x < other.origin.x ? other.origin.x : origin.x;
        const float lowY = origin.y < other.origin.y ? other.origin.y : origin.y;
        const float ownHighX = origin.x + size.width;
        const float ownHighY = origin.y + size.height;
        const float otherHighX = other.origin.x + other.size.width;
        const float otherHighY = other.origin.y + other.size.height;
        const float width = (otherHighX < ownHighX ? otherHighX : ownHighX) - lowX;
        const float height = (otherHighY < ownHighY ? otherHighY : ownHighY) - lowY;
        return {lowX, lowY, 0.f < width ? width : 0.f, 0.f < height ? height : 0.f};
    }

    constexpr Rect united(const Rect& other) const {
        const Point low{std::min(minX(), other.minX()), std::min(minY(), other.minY())};
        return {low, {std::max(maxX(), other.maxX()) - low.x, std::max(maxY(), other.maxY()) - low.y}};
    }
};

/// An affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Transform {
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float tx = 0;
    float ty = 0;

    constexpr Point apply(Point point) const {
        return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
    }

    /// The upright box round the mapped rectangle.
    constexpr Rect apply(const Rect& rect) const {
        const Point across{a * rect.size.width, b * rect.size.width};
        const Point up{c * rect.size.height, d * rect.size.height};
        const Point low{std::min(across.x, 0.f) + std::min(up.x, 0.f), std::min(across.y, 0.f) + std::min(up.y, 0.f)};
        const Point high{std::max(across.x, 0.f) + std::max(up.x, 0.f), std::max(across.y, 0.f) + std::max(up.y, 0.f)};
        return {apply(rect.origin) + low, {high.x - low.x, high.y - low.y}};
    }

    /// The map that applies `inner` first, then this one.
    constexpr Transform operator*(const Transform& inner) const {
        const Point offset = apply(Point{inner.tx, inner.ty});
        return {a * inner.a + c * inner.b,
                b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,
                b * inner.c + d * inner.d,
                offset.x,
                offset.y};
    }

    /// A map that flattens its input has no inverse; the result then yields NaN, which lies in no rectangle.
    constexpr Transform inverted() const {
        const float determinant = a * d - b * c;
        const float k = determinant == 0 ? NAN : 1 / determinant;
        return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
    }
};

}  // namespace engine
