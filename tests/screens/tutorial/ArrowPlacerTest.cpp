#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "screens/city/building/CityBuildingView.h"
#include "screens/tutorial/ArrowPlacer.h"

namespace {

using engine::Point;
using engine::Rect;

constexpr float kInset = 8;
constexpr float kSway = 30;

/// How much of the area the arrow at that place draws over its whole sway, in square points.
float drawnCover(const ArrowPlacer& placer, const ArrowPlacer::Target& target, const ArrowPlacer::Place& place,
                 const Rect& area) {
    float sum = 0;
    for (const Rect& part :
         placer.drawnAt(place.side, placer.restPoint(target, place.side, place.slide, place.depth))) {
        const Rect common = part.intersection(area);
        sum += std::max(common.size.width, 0.f) * std::max(common.size.height, 0.f);
    }
    return sum;
}

/// A screen of 1000 by 600 and an arrow 40 wide and 80 long, at a button of 100 by 60.
struct ArrowPlacerTest : testing::Test {
    ArrowPlacer placer{{0, 0, 1000, 600}, {40, 80}, kSway, kInset};
    ArrowPlacer::Target button{{450, 270, 100, 60}, {100, 60}, {}};

    /// Whether the arrow resting there draws over the area at some point of its sway.
    bool drawnOver(TutorialArrowLocation side, Point rest, const Rect& area) const {
        const std::vector<Rect> shape = placer.drawnAt(side, rest);
        return std::any_of(shape.begin(), shape.end(), [&](const Rect& part) {
            const Rect common = part.intersection(area);
            return common.size.width > 0 && common.size.height > 0;
        });
    }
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
    const Point tip = placer.restPoint(button, place.side, place.slide, place.depth);
    EXPECT_FALSE(drawnOver(place.side, tip, button.badges.front()));
    EXPECT_GT(tip.y, button.box.minY() + kInset / 2);
    EXPECT_LT(tip.y, button.box.maxY());
}

TEST_F(ArrowPlacerTest, WhatTheArrowDrawsOverItsSwayIsANarrowTipBarbsThatSpanMostOfItsWidthAndANarrowStem) {
    // The arrow 44 wide and 88 long at the far end of its sway; from above, resting on the button's top.
    const Point above{500, 330 - kInset};
    // From the right it rests outside its target and sways into it.
    const Point right{550 + kInset, 300};
    const struct {
        TutorialArrowLocation side;
        Point rest;
        Point at;
        bool drawn;
    } cases[] = {
        {ARROW_TOP, above, above + Point{0, 1}, true},
        // Beside the tip the head is still narrow.
        {ARROW_TOP, above + Point{0, 1}, above + Point{13, 3}, false},
        // The barbs, as they sway out.
        {ARROW_TOP, above, above + Point{16, 41}, true},
        {ARROW_TOP, above, above + Point{16, 41 + kSway}, true},
        {ARROW_TOP, above, above + Point{16, 100}, false},
        {ARROW_TOP, above, above + Point{0, 100}, true},
        {ARROW_TOP, above, above + Point{0, -1}, false},
        {ARROW_RIGHT, right, right + Point{1 - kSway, 0}, true},
        {ARROW_RIGHT, right, right + Point{-1 - kSway, 0}, false},
        {ARROW_RIGHT, right, right + Point{41 - kSway, -16}, true},
        {ARROW_RIGHT, right, right + Point{41 - kSway, -24}, false},
    };
    for (const auto& each : cases) {
        const std::vector<Rect> shape = placer.drawnAt(each.side, each.rest);
        const Point at = each.at;
        EXPECT_EQ(std::any_of(shape.begin(), shape.end(), [&at](const Rect& part) { return part.contains(at); }),
                  each.drawn)
            << each.side << " at " << at.x << "," << at.y;
        // From above, the arrow sways out of its target: all that it draws lies in its sway's box.
        const Rect area = placer.swayArea(each.side, each.rest);
        for (const Rect& part : each.side == ARROW_TOP ? shape : std::vector<Rect>{}) {
            EXPECT_TRUE(part.minX() >= area.minX() - 0.01f && part.maxX() <= area.maxX() + 0.01f &&
                        part.minY() >= area.minY() - 0.01f && part.maxY() <= area.maxY() + 0.01f)
                << each.side;
        }
    }
}

TEST_F(ArrowPlacerTest, WhereTheBarbsLieOverACountAtEverySlideTheTipComesLessFarInAndTheHeadPassesBetweenThem) {
    // The book's own count in its upper right corner, and the count of the button under it, whose plate reaches the
    // book's foot: the arrow from the right sways into the book, and at every slide its barbs cross one of them.
    ArrowPlacer::Target book{{100, 300, 84, 84}, {84, 84}, {{153, 318, 30, 66}}};
    ArrowPlacer::Surroundings around;
    around.texts = {{153, 269, 30, 31}};
    const ArrowPlacer::Place place = placer.clearPlace(book, around, ARROW_RIGHT);
    EXPECT_EQ(place.side, ARROW_RIGHT);
    EXPECT_LT(place.depth, 0);
    const Point rest = placer.restPoint(book, place.side, place.slide, place.depth);
    EXPECT_FALSE(drawnOver(place.side, rest, book.badges.front()));
    EXPECT_FALSE(drawnOver(place.side, rest, around.texts.front()));
    // Still past the book's rim at the nearest point of its sway.
    EXPECT_LE(rest.x - kSway, book.box.maxX() - kInset);
}

TEST_F(ArrowPlacerTest, WhereTheBarbsSwayOverASlotBesideTheTargetTheTipComesFartherInShortOfTheTitle) {
    // Words above, right and below the button, and on the left a slot whose foot stands a little below the button's
    // top, so near that the barbs, which sway out behind the tip, reach it at every slide.
    button.badges = {{480, 285, 40, 30}};
    ArrowPlacer::Surroundings around;
    around.texts = {{470, 340, 60, 30}, {560, 280, 80, 40}, {470, 200, 60, 40}};
    around.controls = {{332, 290, 68, 68}};
    ASSERT_TRUE(drawnOver(ARROW_LEFT, placer.restPoint(button, ARROW_LEFT, -26), around.controls.front()));
    const ArrowPlacer::Place place = placer.clearPlace(button, around, ARROW_LEFT);
    EXPECT_EQ(place.side, ARROW_LEFT);
    EXPECT_GT(place.depth, 0);
    const Point rest = placer.restPoint(button, place.side, place.slide, place.depth);
    EXPECT_FALSE(drawnOver(place.side, rest, around.controls.front()));
    EXPECT_LT(rest.x, button.badges.front().minX());
}

TEST_F(ArrowPlacerTest, ASideOnWhichTheTitleStopsTheTipAtTheTargetsRimIsTakenOnlyWhereEverySideDoes) {
    // A title that reaches down to a few points over the button's foot: from below the tip would stop at the rim.
    button.badges = {{460, 273, 80, 40}};
    const ArrowPlacer::Place place = placer.clearPlace(button, {}, ARROW_BOTTOM);
    EXPECT_NE(place.side, ARROW_BOTTOM);
    // A title as near to every edge leaves no better side.
    button.badges = {{452, 272, 96, 56}};
    EXPECT_EQ(placer.clearPlace(button, {}, ARROW_BOTTOM).side, ARROW_BOTTOM);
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

TEST_F(ArrowPlacerTest, AnArrowWhoseTipWouldComeOntoTheTitleOfALabelAsLargeAsItsButtonSlidesOffTheWords) {
    // The label fills the button, so the tip knows nothing of where its words stand: low on the button, 4 points
    // above its foot, nearer to it than the inset.
    button.badges = {button.box};
    // Words on the left, on the right and above: the arrow comes from below.
    ArrowPlacer::Surroundings around;
    around.texts = {{560, 280, 80, 40}, {360, 280, 80, 40}, {470, 340, 60, 40}};
    const Rect words{480, 274, 40, 20};
    around.ownTexts = {words};
    ASSERT_TRUE(drawnOver(ARROW_BOTTOM, placer.restPoint(button, ARROW_BOTTOM), words));
    const ArrowPlacer::Place place = placer.clearPlace(button, around, ARROW_BOTTOM);
    EXPECT_EQ(place.side, ARROW_BOTTOM);
    const Point rest = placer.restPoint(button, place.side, place.slide, place.depth);
    EXPECT_FALSE(drawnOver(place.side, rest, words)) << place.slide << " " << place.depth;
    // Its tip still comes onto the button at the nearest point of its sway.
    EXPECT_TRUE(button.box.contains(rest + Point{0, kSway})) << rest.x << "," << rest.y;
}

TEST_F(ArrowPlacerTest, TheArrowSlidesOffAPictureOrAPanelOfItsWindowBesideTheTargetWhereItsWordsAndControlsAllowIt) {
    // Beside the button on the right, over the upper half of the arrow's way: a description's ground, or a picture,
    // with pictures on every other side too, so that the arrow stays on the right.
    const Rect beside{560, 312, 120, 80};
    ArrowPlacer::Surroundings panel;
    panel.panels = {beside};
    ArrowPlacer::Surroundings picture;
    picture.pictures = {beside, {320, 312, 120, 80}, {470, 340, 60, 40}, {470, 180, 60, 40}};
    for (const ArrowPlacer::Surroundings& around : {panel, picture}) {
        ASSERT_TRUE(drawnOver(ARROW_RIGHT, placer.restPoint(button, ARROW_RIGHT), beside));
        const ArrowPlacer::Place place = placer.clearPlace(button, around, ARROW_RIGHT);
        EXPECT_EQ(place.side, ARROW_RIGHT);
        const Point rest = placer.restPoint(button, place.side, place.slide, place.depth);
        EXPECT_FALSE(drawnOver(place.side, rest, beside)) << place.slide << " " << place.depth;
        EXPECT_TRUE(button.box.contains(rest - Point{kSway, 0})) << rest.x << "," << rest.y;
    }

    // A list's ground, many times as large as the arrow, is a part of the window that the arrow crosses as it points:
    // it moves nothing.
    ArrowPlacer::Surroundings ground;
    ground.panels = {{560, 200, 400, 300}};
    const ArrowPlacer::Place crossing = placer.clearPlace(button, ground, ARROW_RIGHT);
    EXPECT_EQ(crossing.slide, 0);
    EXPECT_EQ(crossing.depth, 0);

    // A word under the arrow's lower barb, where it would slide to: the word weighs more than the panel.
    panel.texts = {{570, 262, 40, 14}};
    ASSERT_TRUE(drawnOver(ARROW_RIGHT, placer.restPoint(button, ARROW_RIGHT, -12), panel.texts.front()));
    const ArrowPlacer::Place wordFirst = placer.clearPlace(button, panel, ARROW_RIGHT);
    EXPECT_FALSE(drawnOver(ARROW_RIGHT, placer.restPoint(button, ARROW_RIGHT, wordFirst.slide, wordFirst.depth),
                           panel.texts.front()));
}

TEST(ArrowPlacerMenuTest, AtABuildingMenusSpeedUpTheArrowKeepsOffCancelAndLiesOverLittleOfTheDescriptionAbove) {
    // A building's menu on a screen of 1655 by 740 points: the description's panel 8 points above Speed up, Cancel 4
    // points under it, both nearer than the arrow's barbs are wide, so that no place clears both.
    const ArrowPlacer placer{{0, 0, 1655, 740}, {84, 84}, 60, 16, 8};
    const ArrowPlacer::Target speedUp{{1037, 323.6f, 180, 40}, {180, 40}, {{1037, 323.6f, 180, 40}}};
    const Rect cancel{1037, 279.6f, 180, 40};
    const Rect panel{999, 370.6f, 256, 75.6f};
    ArrowPlacer::Surroundings around;
    around.texts = {{1048.1f, 455.5f, 121.7f, 27},
                    {1108.8f, 418.2f, 36.4f, 21.9f},
                    {1046.1f, 379.6f, 161.8f, 38.6f},
                    {1095.1f, 287.4f, 63.8f, 24.4f}};
    around.ownTexts = {{1081.8f, 331.4f, 90.3f, 24.4f}};
    around.controls = {cancel, {1217, 447.1f, 48, 48}};
    around.pictures = {{1222, 452.1f, 38, 38}};
    around.windowBox = {987, 249.6f, 280, 243.6f};
    const auto covered = [&](const ArrowPlacer::Place& place, const Rect& area) {
        return drawnCover(placer, speedUp, place, area);
    };
    const ArrowPlacer::Place blind = placer.clearPlace(speedUp, around, ARROW_TOP);
    around.panels = {panel};
    const ArrowPlacer::Place place = placer.clearPlace(speedUp, around, ARROW_TOP);
    ASSERT_GT(covered(blind, panel), 0);
    EXPECT_EQ(covered(place, cancel), 0);
    // The barbs' corner over the panel's corner, not half its width over it.
    EXPECT_LT(covered(place, panel), covered(blind, panel) / 4);
    const Point tip = placer.restPoint(speedUp, place.side, place.slide, place.depth);
    const Point nearest = place.side == ARROW_RIGHT ? tip - Point{60, 0} : tip;
    EXPECT_TRUE(speedUp.box.contains(nearest)) << nearest.x << "," << nearest.y;
}

TEST(ArrowPlacerBarTest, BesideTheBarsLastButtonTheArrowLiesOverTheLeastOfTheButtonsBesideItWhereNoSlideClearsThem) {
    // The bar's build button on a screen of 1005 by 740 points, its neighbour 8 points off on the left, and the map's
    // corner button, drawn larger on a small screen, over its outer half and far above it. At every slide the arrow
    // from above draws over one of them: its head's edge over the neighbour's corner, or its barbs over the map's.
    const ArrowPlacer placer{{0, 0, 1005, 740}, {84, 84}, 60, 16, 8};
    const ArrowPlacer::Target build{{785, 8, 80, 80}, {80, 80}, {{796, 9, 58, 26}}};
    const Rect neighbour{697, 8, 80, 80};
    const struct {
        /// The map button as large as it is drawn on a screen of 6.8 inches, and of 7, where it is largest.
        Rect map;
        /// How much of it the arrow may draw over, as a share of what it draws from the middle of the side.
        float share;
    } cases[] = {{{832.66f, 13.68f, 158.66f, 158.66f}, 0}, {{828.6f, 14, 162.4f, 162.4f}, 0.1f}};
    for (const auto& [map, share] : cases) {
        ArrowPlacer::Surroundings around;
        around.controls = {{609, 8, 80, 80}, neighbour, map, {10, 10, 116, 116}};
        for (const float slide : {-32.f, 0.f, 32.f}) {
            const ArrowPlacer::Place at{ARROW_TOP, slide};
            ASSERT_GT(drawnCover(placer, build, at, neighbour) + drawnCover(placer, build, at, map), 0) << slide;
        }
        const ArrowPlacer::Place place = placer.clearPlace(build, around, ARROW_TOP);
        EXPECT_EQ(place.side, ARROW_TOP);
        EXPECT_LE(drawnCover(placer, build, place, map), drawnCover(placer, build, {ARROW_TOP, 0}, map) * share)
            << map.minX() << ": " << place.slide;
        EXPECT_LT(drawnCover(placer, build, place, neighbour), 8) << map.minX() << ": " << place.slide;
        EXPECT_TRUE(build.box.contains(placer.restPoint(build, place.side, place.slide, place.depth)));
    }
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
