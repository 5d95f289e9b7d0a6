#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "Palette.h"

namespace assets {

/// A place over the tile grid: x runs up and to the right, y up and to the left, z straight up; all in tiles.
struct Vec {
    double x = 0, y = 0, z = 0;

    Vec operator+(Vec other) const { return {x + other.x, y + other.y, z + other.z}; }
    Vec operator-(Vec other) const { return {x - other.x, y - other.y, z - other.z}; }
    Vec operator*(double factor) const { return {x * factor, y * factor, z * factor}; }
    double length() const;
};

/// A flat four-cornered face, anticlockwise from its lower left corner as seen from outside.
struct Quad {
    Vec a, b, c, d;

    /// The point at shares `u` across and `v` up.
    Vec at(double u, double v) const { return (a + (b - a) * u) * (1 - v) + (d + (c - d) * u) * v; }
    Quad part(double u0, double v0, double u1, double v1) const {
        return {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
    }
    double width() const { return (b - a).length(); }
    double height() const { return (at(0.5, 1) - at(0.5, 0)).length(); }
};

/// Draws on the tile grid into SVG, in the order of the calls, with the grid's origin at (0, 0).
class Isometric {
public:
    static constexpr double kTileWidth = 42.5;
    static constexpr double kTileHeight = 25;
    /// The pixels that one tile of a circle's radius takes across the screen.
    static constexpr double kRadius = kTileWidth / 1.41421356;

    struct Pixel {
        double x, y;
    };
    static Pixel project(Vec at) { return {(at.x - at.y) * kTileWidth / 2, -((at.x + at.y) / 2 + at.z) * kTileHeight}; }

    /// `color` in the light that falls on the face.
    static Color lit(const Quad& face, Color color);
    static bool facesViewer(const Quad& face);

    void polygon(const std::vector<Vec>& corners, Color fill, bool outlined = true, double opacity = 1);
    void quad(const Quad& face, Color fill, bool outlined = true, double opacity = 1) {
        polygon({face.a, face.b, face.c, face.d}, fill, outlined, opacity);
    }
    /// `width` is in pixels.
    void line(Vec from, Vec to, Color color, double width, double opacity = 1);
    /// An outlined line.
    void beam(Vec from, Vec to, Color color, double width);

    /// An outlined SVG path in pixels around `at`, enlarged by `scale`. `fill` is a colour or what `rounded` gave.
    void shape(Vec at, double scale, const std::string& path, const std::string& fill, bool outlined = true,
               double opacity = 1);
    /// A fill that makes a shape look round in the common light.
    std::string rounded(Color color);
    static std::string ellipse(double radiusX, double radiusY, double x = 0, double y = 0);

    /// Paints flat on the ground, below every shadow. The elements are in tile coordinates.
    void paintGround(const std::string& elements) { ground_ << elements; }
    /// The shadow of a body that stands on the rectangle.
    void castShadow(Vec corner, double width, double depth, double height);
    void castRoundShadow(Vec centre, double radius, double height);

    /// The SVG elements of all that was drawn.
    std::string elements() const;

private:
    std::vector<std::string> gradients_;
    std::ostringstream ground_, shadows_, bodies_;
};

/// Its arguments written one after another.
template <class... Args>
std::string text(const Args&... args) {
    std::ostringstream out;
    out.precision(5);
    (out << ... << args);
    return std::move(out).str();
}

}  // namespace assets
