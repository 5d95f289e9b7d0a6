#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

/// A screen's shape in pixels, for a test that runs at several.
struct Shape {
    float width;
    float height;
    /// Of a shape drawn at random, its place among them; its size then comes from the run's seed.
    int slot = -1;
};

inline void PrintTo(const Shape& shape, std::ostream* out) {
    // A drawn shape's test keeps its name from run to run, whatever its size.
    if (shape.slot >= 0) {
        *out << "random shape " << shape.slot;
    } else {
        *out << shape.width << "x" << shape.height;
    }
}

/// A shape's size: "1280x720".
inline std::string sizeName(const Shape& shape) {
    return std::to_string(static_cast<int>(shape.width)) + "x" + std::to_string(static_cast<int>(shape.height));
}

/// Names an instance of a test by its shape: "1280x720", or a drawn shape by its place: "7".
inline std::string shapeName(const testing::TestParamInfo<Shape>& info) {
    if (info.param.slot >= 0) {
        return std::to_string(info.param.slot);
    }
    return sizeName(info.param);
}

/// How many shapes each sweep draws at random in a run.
constexpr int kDrawnShapes = 24;

/// The seed of the shapes drawn in this run: VORN_SHAPE_SEED where it is set, as `./check` sets it, or else the day's
/// number, so that the tests of one run agree.
inline uint64_t shapeSeed() {
    if (const char* given = std::getenv("VORN_SHAPE_SEED"); given && *given) {
        return std::strtoull(given, nullptr, 10);
    }
    using Days = std::chrono::duration<int64_t, std::ratio<86400>>;
    return static_cast<uint64_t>(
        std::chrono::duration_cast<Days>(std::chrono::system_clock::now().time_since_epoch()).count());
}

/// The shapes of the phones' range, drawn from the seed: from 4:3 to 21:9 across, and from 640 to 1600 pixels high.
inline std::vector<Shape> drawnShapes(uint64_t seed = shapeSeed()) {
    std::vector<Shape> shapes;
    for (int slot = 0; slot < kDrawnShapes; ++slot) {
        // Each slot from a source of its own, so that a slot's shape depends on the seed alone.
        std::mt19937_64 source(seed * kDrawnShapes + static_cast<uint64_t>(slot));
        const auto height = static_cast<float>(std::uniform_int_distribution<int>(640, 1600)(source));
        const double across = std::uniform_real_distribution<double>(4.0 / 3, 21.0 / 9)(source);
        shapes.push_back({static_cast<float>(std::lround(height * across)), height, slot});
    }
    return shapes;
}

/// Tells which shape a drawn slot has in this run, and from which seed: the line to rerun it with.
inline void tellShape(const Shape& shape) {
    if (shape.slot >= 0) {
        std::cout << "Drawn shape " << shape.slot << " of seed " << shapeSeed() << ": " << shape.width << "x"
                  << shape.height << " (VORN_SHAPE_SEED=" << shapeSeed() << " draws it again)\n";
        testing::Test::RecordProperty("shape", std::to_string(static_cast<int>(shape.width)) + "x" +
                                                   std::to_string(static_cast<int>(shape.height)));
    }
}

/// Shapes that one test takes in turn, in one process, the game reopened at each.
using Shapes = std::vector<Shape>;

inline void PrintTo(const Shapes& shapes, std::ostream* out) {
    for (size_t i = 0; i < shapes.size(); ++i) {
        *out << (i > 0 ? " " : "");
        PrintTo(shapes[i], out);
    }
}

/// Names an instance by its shapes: "1280x720_1024x768", or drawn shapes by their places: "random_shapes_4_to_7".
inline std::string shapesName(const testing::TestParamInfo<Shapes>& info) {
    const Shapes& shapes = info.param;
    if (!shapes.empty() && shapes.front().slot >= 0) {
        return "random_shapes_" + std::to_string(shapes.front().slot) + "_to_" + std::to_string(shapes.back().slot);
    }
    std::string name;
    for (const Shape& shape : shapes) {
        name += (name.empty() ? "" : "_") + sizeName(shape);
    }
    return name;
}

/// The shapes in groups of `size`, the last one perhaps smaller, in their order.
inline std::vector<Shapes> groupsOf(const Shapes& shapes, size_t size) {
    std::vector<Shapes> groups;
    for (size_t i = 0; i < shapes.size(); i += size) {
        groups.emplace_back(shapes.begin() + static_cast<std::ptrdiff_t>(i),
                            shapes.begin() + static_cast<std::ptrdiff_t>(std::min(i + size, shapes.size())));
    }
    return groups;
}

/// Tells the shapes that a test takes, and the seed of those drawn.
inline void tellShapes(const Shapes& shapes) {
    std::cout << "Shapes:";
    for (const Shape& shape : shapes) {
        std::cout << " " << sizeName(shape);
    }
    std::cout << "\n";
    for (const Shape& shape : shapes) {
        tellShape(shape);
    }
}
