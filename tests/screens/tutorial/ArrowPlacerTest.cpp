#include <gtest/gtest.h>

#include "screens/city/building/CityBuildingView.h"
#include "screens/tutorial/ArrowPlacer.h"

namespace {

using engine::Point;
using engine::Rect;

constexpr float kInset = 8;
constexpr float kSway = 30;

/// A screen of 1000 by 600 and an arrow 40 wide and 80 long, at a button of 100 by 60.
struct ArrowPlacerTest : testing::Test {
    ArrowPlacer placer{{0, 0, 1000, 600}, {40, 80}, kSway, kInset};
    ArrowPlacer::Target button{{450, 270, 100, 60}, {100, 60}, {}};
};

TEST_F(ArrowPlacerTest, TheTipComesInsideTheBorderAtTheNearestPointOfItsSwayAndRestsOnTheEdgeOfABadgeBelowOrRight) {
    EXPECT_EQ(placer.restPoint(button, ARROW_TOP), (Point{500, 330 - kInset}));
    EXPECT_EQ(placer.restPoint(button, ARROW_LEFT), (Point{450 + kInset, 300}));
    EXPECT_EQ(placer.restPoint(button, ARROW_LEFT, 12), (Point{450 + kInset, 312}));
    EXPECT_EQ(placer.restPoint(button, ARROW_RIGHT), (Point{550 + kInset, 300}));
    // A button without words shows its mark across the middle half of its face: from below, where the arrow sways
    // into it, the tip comes no farther than the mark's edge, a quarter of its height in, still past the inset.
    const Point belowMark = placer.restPoint(button, ARROW_BOTTOM);
    EXPECT_EQ(belowMark.x, 500);
    EXPECT_LE(belowMark.y + kSway, 270 + 60 / 4);
    EXPECT_GE(belowMark.y + kSway, 270 + kInset);

    // A count that stands half out of the top and of the bottom of the button, in the path of arrows from above and
    // below. The arrow above sways up, away from the button, so it rests on the button and not on the count.
    button.badges.push_back({480, 318, 30, 24});
    button.badges.push_back({480, 258, 30, 24});
    EXPECT_EQ(placer.restPoint(button, ARROW_TOP), (Point{500, 330 - kInset}));
    // The arrow below sways up into the button: it rests on the count's edge, and its sway still reaches inside.
    const Point below = placer.restPoint(button, ARROW_BOTTOM);
    EXPECT_EQ(below, (Point{500, 258}));
    EXPECT_GE(below.y + kSway, 270 + kInset);
    // Out of the path of an arrow from the left, they change nothing there.
    EXPECT_EQ(placer.restPoint(button, ARROW_LEFT), (Point{450 + kInset, 300}));
    // A badge that stands far out on the right holds the tip no farther out than its sway reaches back in.
    button.badges.push_back({550, 290, 60, 20});
    EXPECT_EQ(placer.restPoint(button, ARROW_RIGHT), (Point{550 + kSway - kInset, 300}));
    // A target too small for the inset has its tip in its middle.
    const ArrowPlacer::Target dot{{100, 100, 10, 10}, {10, 10}, {}};
    EXPECT_EQ(placer.restPoint(dot, ARROW_TOP), (Point{105, 105}));
}

TEST_F(ArrowPlacerTest, TheSwayReachesOutOfTheTargetAndASideOffTheScreenIsNeverTaken) {
    const Rect top = placer.sideArea(button, ARROW_TOP);
    EXPECT_EQ(top, (Rect{500 - 22, 322, 44, 80 * 1.1f + kSway}));
    const ArrowPlacer::Target corner{{0, 540, 100, 60}, {100, 60}, {}};
    EXPECT_EQ(placer.sideArea(corner, ARROW_TOP), Rect());
    EXPECT_NE(placer.sideArea(corner, ARROW_RIGHT), Rect());
}

TEST_F(ArrowPlacerTest, TheArrowTakesTheSideAskedForUnlessItHidesAWordOrAControlThere) {
    ArrowPlacer::Surroundings clear;
    EXPECT_EQ(placer.clearPlace(button, clear, ARROW_TOP).side, ARROW_TOP);

    // A price above the button: the arrow goes to the right, the first side that hides nothing.
    ArrowPlacer::Surroundings price;
    price.texts.push_back({470, 340, 60, 30});
    const ArrowPlacer::Place moved = placer.clearPlace(button, price, ARROW_TOP);
    EXPECT_EQ(moved.side, ARROW_RIGHT);
    EXPECT_EQ(moved.slide, 0);

    // At the top of the screen the arrow above would leave it: another side.
    const ArrowPlacer::Target high{{450, 530, 100, 60}, {100, 60}, {}};
    EXPECT_NE(placer.clearPlace(high, clear, ARROW_TOP).side, ARROW_TOP);
}

TEST_F(ArrowPlacerTest, WhereEverySideHidesAWordTheArrowSlidesAlongTheSideAskedForUntilItsStemIsClear) {
    // Words all round, and above, a slot that stands over the button's left half.
    ArrowPlacer::Surroundings crowded;
    crowded.texts = {{560, 280, 80, 40}, {360, 280, 80, 40}, {470, 200, 60, 40}, {440, 340, 62, 40}};
    const ArrowPlacer::Place place = placer.clearPlace(button, crowded, ARROW_TOP);
    EXPECT_EQ(place.side, ARROW_TOP);
    EXPECT_GT(place.slide, 0);
    const Point tip = placer.restPoint(button, place.side, place.slide);
    EXPECT_TRUE(button.box.contains(tip));
    EXPECT_GE(tip.x - 40 * 1.1f / 4, 502);
}

TEST_F(ArrowPlacerTest, TheArrowSlidesAlongItsSideOffACountInTheTargetsCornerWhileItsTipStaysOnTheTarget) {
    // A count in the button's upper right corner, the button's own, in the path of an arrow from the right.
    button.badges.push_back({530, 315, 30, 30});
    // Its title across its middle is no count: it alone moves nothing.
    ArrowPlacer::Target titled = button;
    titled.badges = {{470, 285, 60, 30}};
    EXPECT_EQ(placer.clearPlace(titled, {}, ARROW_RIGHT).slide, 0);

    const ArrowPlacer::Place place = placer.clearPlace(button, {}, ARROW_RIGHT);
    EXPECT_EQ(place.side, ARROW_RIGHT);
    const Point tip = placer.restPoint(button, place.side, place.slide);
    EXPECT_FALSE(placer.swayArea(place.side, tip).intersects(button.badges.front()));
    EXPECT_GT(tip.y, button.box.minY() + kInset / 2);
    EXPECT_LT(tip.y, button.box.maxY());
}

TEST_F(ArrowPlacerTest, OnAButtonWhoseTitleFillsItTheTipComesOntoTheButtonShortOfTheTitle) {
    const Point top = placer.restPoint(button, ARROW_TOP);
    const Point left = placer.restPoint(button, ARROW_LEFT);
    // A title that fills the button but for a few points at its edges, nearer to them than the inset.
    button.badges.push_back({455, 275, 90, 52});
    const Rect& title = button.badges.back();
    // Above and on the left the arrow sways away: it rests short of the title, still on the button.
    const Point above = placer.restPoint(button, ARROW_TOP);
    EXPECT_EQ(above.x, top.x);
    EXPECT_TRUE(above.y > title.maxY() && above.y < button.box.maxY() && above.y > top.y) << above.y;
    const Point onLeft = placer.restPoint(button, ARROW_LEFT);
    EXPECT_TRUE(onLeft.x < title.minX() && onLeft.x > button.box.minX() && onLeft.x < left.x) << onLeft.x;
    // On the right and below it sways in: at the nearest point of its sway the tip is on the button, short of it.
    const float right = placer.restPoint(button, ARROW_RIGHT).x - kSway;
    EXPECT_TRUE(right > title.maxX() && right < button.box.maxX()) << right;
    const float below = placer.restPoint(button, ARROW_BOTTOM).y + kSway;
    EXPECT_TRUE(below < title.minY() && below > button.box.minY()) << below;
    // A label as large as its button tells nothing of where its words stand: the tip rests as on a button without.
    button.badges.back() = button.box;
    EXPECT_EQ(placer.restPoint(button, ARROW_TOP), top);
    EXPECT_EQ(placer.restPoint(button, ARROW_LEFT), left);
}

TEST(ArrowPlacerBuildingTest, AnArrowFromAboveReachesOutOfTheTopOfATallBuildingWithItsTipStillOnIt) {
    // A building without bubble or bars, in its own space; the arrow 72 long at the near end of its sway.
    CityBuildingView building;
    constexpr float kLength = 72;
    const struct {
        Rect area;
        float tip;
    } cases[] = {
        // Taller than wide: resting a half width into it, the whole arrow would lie over it.
        {{-60, 50, 120, 150}, 200 - kLength + 1},
        // Wider than tall: it already reaches out of the top, and rests where it did.
        {{-100, 50, 200, 100}, 100},
    };
    for (const auto& [area, tip] : cases) {
        const Point rest = ArrowPlacer::buildingRestPoint(building, area, ARROW_TOP, 0, kLength);
        EXPECT_EQ(rest, (Point{area.midX(), tip})) << area.size.width << "x" << area.size.height;
        EXPECT_TRUE(rest.y < area.maxY() && rest.y > area.minY()) << rest.y;
    }
}

}  // namespace
