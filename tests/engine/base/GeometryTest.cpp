#include <gtest/gtest.h>

#include "engine/base/Geometry.h"

namespace engine {
namespace {

TEST(GeometryTest, TheCommonPartOfTwoRectanglesIsWhereBothReachAndHasNoAreaWhereTheyDoNotMeet) {
    const struct {
        Rect a;
        Rect b;
        Rect common;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{5, 5, 10, 10}, {0, 0, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {{-4, -6, 8, 12}, {-10, 0, 8, 2}, {-4, 0, 2, 2}},
        // Touching along an edge, and apart: the place where they would meet, with no width or height.
        {{0, 0, 10, 10}, {10, 2, 5, 5}, {10, 2, 0, 5}},
        {{0, 0, 10, 10}, {20, 30, 5, 5}, {20, 30, 0, 0}},
        {{0.25f, 0.5f, 1.5f, 2.25f}, {1, 1, 3, 3}, {1, 1, 0.75f, 1.75f}},
    };
    for (const auto& [a, b, common] : cases) {
        EXPECT_EQ(a.intersection(b), common) << a.minX() << "," << a.minY() << " with " << b.minX() << "," << b.minY();
    }
    static_assert(Rect(0, 0, 4, 4).intersection({1, 1, 4, 4}) == Rect(1, 1, 3, 3));
}

}  // namespace
}  // namespace engine
