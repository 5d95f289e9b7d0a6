#pragma once

#include <ostream>
#include <string>

#include <gtest/gtest.h>

/// A screen's shape in pixels, for a test that runs at several.
struct Shape {
    float width;
    float height;
};

inline void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.width << "x" << shape.height;
}

/// Names an instance of a test by its shape: "1280x720".
inline std::string shapeName(const testing::TestParamInfo<Shape>& info) {
    return std::to_string(static_cast<int>(info.param.width)) + "x" +
           std::to_string(static_cast<int>(info.param.height));
}
