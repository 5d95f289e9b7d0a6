#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "screens/tutorial/HintPlacer.h"

namespace {

using engine::Rect;
using engine::Size;

/// How far apart two boxes stand: nought where they touch or overlap.
float gapBetween(const Rect& one, const Rect& other) {
    const float dx = std::max({other.minX() - one.maxX(), one.minX() - other.maxX(), 0.f});
    const float dy = std::max({other.minY() - one.maxY(), one.minY() - other.maxY(), 0.f});
    return std::hypot(dx, dy);
}

/// The four strips of a window's rim, 16 deep.
void addRim(HintPlacer::Surroundings& around, const Rect& window) {
    for (const Rect& strip : {Rect{window.minX(), window.minY(), window.size.width, 16},
                              Rect{window.minX(), window.maxY() - 16, window.size.width, 16},
                              Rect{window.minX(), window.minY(), 16, window.size.height},
                              Rect{window.maxX() - 16, window.minY(), 16, window.size.height}}) {
        around.add(HintPlacer::kRimConcern, strip);
    }
}

/// A screen of 1000 by 600, places tried every 10, and a hint of 300 by 100 that its lesson asks for at the bottom.
struct HintPlacerTest : testing::Test {
    HintPlacer placer{{0, 0, 1000, 600}, 10};
    Rect asked{350, 0, 300, 100};
    HintPlacer::Papers layout{{{300, 100}}, 1};
    HintPlacer::Surroundings around;
};

TEST_F(HintPlacerTest, AHintTakesThePlaceAskedForWhereItIsClearAndElseTheNearestThatIs) {
    EXPECT_EQ(placer.place(around, asked, layout, std::nullopt), asked);

    around.add(HintPlacer::kTargetConcern, {450, 50, 100, 60});
    const Rect moved = placer.place(around, asked, layout, std::nullopt);
    EXPECT_FALSE(moved.intersects(Rect{450, 50, 100, 60}));
    EXPECT_EQ(moved.minX(), 350);
    EXPECT_TRUE(moved.minY() >= 110 && moved.minY() <= 115) << moved.minY();
}

TEST_F(HintPlacerTest, ItCoversTheLessImportantRatherThanTheMoreAndStaysPutWhileThatHolds) {
    // The whole screen's width over the bottom is the target's window; a button of the screen stands just above it.
    around.add(HintPlacer::kStepConcern, {0, 0, 1000, 100});
    around.add(HintPlacer::kOtherConcern, {400, 100, 200, 40});
    const Rect place = placer.place(around, asked, layout, std::nullopt);
    EXPECT_EQ(place.minY(), 140);
    // A hint that was read where it covers a button of the screen stays there, where it is as clear of the step.
    const Rect read{350, 100, 300, 100};
    EXPECT_EQ(placer.place(around, asked, layout, read), read);
    // One that now covers the step's window makes way.
    EXPECT_EQ(placer.place(around, asked, layout, Rect{350, 50, 300, 100}), place);
}

TEST_F(HintPlacerTest, AReadHintKeepsItsPlaceOnlyOnAPaperThatItMayStillTake) {
    const Rect read{350, 200, 300, 100};
    EXPECT_EQ(placer.place(around, asked, layout, read), read);
    // A button came under its words, and its paper grows to hold it.
    const HintPlacer::Papers withButton{{{300, 150}}, 1};
    EXPECT_EQ(placer.place(around, asked, withButton, read), (Rect{350, 0, 300, 150}));
}

TEST_F(HintPlacerTest, PapersCutToTheTextAreTriedOnlyWhereTheLayoutsOwnWouldHideTheTargetsWindow) {
    const HintPlacer::Papers papers{{{300, 100}, {450, 60}}, 1};
    EXPECT_EQ(placer.place(around, asked, papers, std::nullopt).size, (Size{300, 100}));

    // A window that leaves a strip of 70 at the top, too low for the layout's paper.
    around.add(HintPlacer::kWindowConcern, {0, 0, 1000, 530});
    const Rect snug = placer.place(around, asked, papers, std::nullopt);
    EXPECT_EQ(snug.size, (Size{450, 60}));
    EXPECT_GE(snug.minY(), 530);
}

TEST_F(HintPlacerTest, ItLeavesTheHudInSightAndCoversItRatherThanTheRowsOfAWindow) {
    // A window whose rows fill the screen above the bottom bar, which leaves a gap between its buttons.
    around.add(HintPlacer::kWindowConcern, {0, 100, 1000, 500});
    around.add(HintPlacer::kHudConcern, {0, 0, 340, 90});
    around.add(HintPlacer::kHudConcern, {660, 0, 340, 90});
    around.add(HintPlacer::kOtherConcern, {340, 0, 320, 100});
    const Rect place = placer.place(around, asked, layout, std::nullopt);
    EXPECT_TRUE(place.minX() >= 340 && place.maxX() <= 660 && place.minY() == 0) << place.minX() << "," << place.minY();

    // Where the bar leaves no gap, the hint lies over it rather than over a row.
    around.add(HintPlacer::kHudConcern, {340, 0, 320, 90});
    const Rect read = placer.place(around, asked, layout, std::nullopt);
    EXPECT_EQ(read.minY(), 0);
    // Where it was read it stays when the window goes, though the bar, which does not move, would have it elsewhere.
    HintPlacer::Surroundings bar;
    bar.add(HintPlacer::kHudConcern, {0, 0, 1000, 90});
    EXPECT_EQ(placer.place(bar, asked, layout, read), read);
    EXPECT_GE(placer.place(bar, asked, layout, std::nullopt).minY(), 90);
}

TEST_F(HintPlacerTest, APaperThatJustFitsBetweenTheBarAndAWindowIsFoundBetweenTheStepsTried) {
    around.add(HintPlacer::kHudConcern, {0, 0, 1000, 93});
    around.add(HintPlacer::kWindowConcern, {0, 198, 1000, 402});
    around.add(HintPlacer::kRimConcern, {0, 198, 1000, 16});
    const Rect place = placer.place(around, asked, layout, std::nullopt);
    EXPECT_TRUE(place.minY() >= 93 && place.maxY() <= 198) << place.minY();
}

TEST_F(HintPlacerTest, APaperOfMoreLinesGivesWayToAWiderOneAndATallNarrowOneEvenToOneOverTheHud) {
    // The layout's paper holds the text in two lines, its narrower share in five, a wide paper cut to it in one.
    HintPlacer::Papers papers{{{300, 100}, {180, 100}, {800, 40}}, 2, {2, 5, 1}};
    // A window that leaves a gap of 200 by 100 at the top left and a strip of 50 over the bottom.
    around.add(HintPlacer::kWindowConcern, {0, 50, 1000, 450});
    around.add(HintPlacer::kWindowConcern, {200, 500, 800, 100});
    const Rect wide = placer.place(around, asked, papers, std::nullopt);
    EXPECT_EQ(wide.size, (Size{800, 40}));
    EXPECT_LE(wide.maxY(), 50);

    // Where the strip is the bar's, the wide paper lies over it rather than the text stand in five narrow lines.
    around.add(HintPlacer::kHudConcern, {0, 0, 1000, 50});
    EXPECT_EQ(placer.place(around, asked, papers, std::nullopt), wide);
    // Twice the layout's lines are no tall paper: in four, the narrow one leaves the bar in sight.
    papers.lines = {2, 4, 1};
    const Rect narrow = placer.place(around, asked, papers, std::nullopt);
    EXPECT_EQ(narrow.size, (Size{180, 100}));
    EXPECT_GE(narrow.minY(), 500);
    EXPECT_LE(narrow.maxX(), 200);
}

TEST_F(HintPlacerTest, AHintStandsOffTheScreensEdgesWhereItCanButTakesNoMoreLinesForIt) {
    for (const Rect& strip : {Rect{0, 0, 1000, 4}, Rect{0, 596, 1000, 4}, Rect{0, 0, 4, 600}, Rect{996, 0, 4, 600}}) {
        around.add(HintPlacer::kEdgeConcern, strip);
    }
    const Rect place = placer.place(around, asked, layout, std::nullopt);
    EXPECT_EQ(place.minX(), 350);
    EXPECT_TRUE(place.minY() > 4 && place.minY() < 10) << place.minY();

    // A window that leaves a strip of the paper's height over the bottom, where a paper of more lines would stand off
    // the edge beside it.
    around.add(HintPlacer::kWindowConcern, {0, 100, 800, 500});
    const HintPlacer::Papers papers{{{300, 100}, {180, 140}}, 2, {2, 3}};
    const Rect flush = placer.place(around, asked, papers, std::nullopt);
    EXPECT_EQ(flush.size, (Size{300, 100}));
    EXPECT_EQ(flush.minY(), 0);
}

TEST_F(HintPlacerTest, APaperThatJustFitsBetweenTheTargetsOtherSideAndTheScreensEdgeStandsOffTheEdge) {
    for (const Rect& strip : {Rect{0, 0, 1000, 4}, Rect{0, 596, 1000, 4}, Rect{0, 0, 4, 600}, Rect{996, 0, 4, 600}}) {
        around.add(HintPlacer::kEdgeConcern, strip);
    }
    // A window on the left, and where the arrow would stand on the target's right side, 695 from the left: the gap
    // of a point beside it, narrower than the air kept from what stands, is found.
    around.add(HintPlacer::kWindowConcern, {0, 0, 690, 600});
    around.add(HintPlacer::kSidesConcern, {600, 0, 95, 600});
    const Rect place = placer.place(around, {650, 0, 300, 100}, layout, std::nullopt);
    EXPECT_TRUE(place.minX() >= 695 && place.maxX() <= 996) << place.minX();
    EXPECT_TRUE(place.minY() >= 4 && place.maxY() <= 596) << place.minY();
}

TEST_F(HintPlacerTest, APaperWithNoPlaceOffTheScreensEdgeOnTheStepsTriedMovesOffItAsFarAsItsRoomAllows) {
    for (const Rect& strip : {Rect{0, 0, 1000, 4}, Rect{0, 596, 1000, 4}, Rect{0, 0, 4, 600}, Rect{996, 0, 4, 600}}) {
        around.add(HintPlacer::kEdgeConcern, strip);
    }
    // Between a window and the screen's right side, where the target's other side leaves just the paper's width: it
    // reaches into that side by the strip's width rather than stand on it.
    HintPlacer::Surroundings beside = around;
    beside.add(HintPlacer::kWindowConcern, {0, 0, 690, 600});
    beside.add(HintPlacer::kSidesConcern, {600, 0, 100, 600});
    const Rect right = placer.place(beside, {650, 200, 300, 100}, layout, std::nullopt);
    EXPECT_EQ(right.minX(), 696);
    EXPECT_TRUE(right.minY() >= 4 && right.maxY() <= 596) << right.minY();
    // Between the foot and a window's rim 104 high, less than twice the strip off it: midway.
    HintPlacer::Surroundings under = around;
    under.add(HintPlacer::kWindowConcern, {0, 104, 1000, 496});
    under.add(HintPlacer::kRimConcern, {0, 104, 1000, 16});
    const Rect foot = placer.place(under, asked, layout, std::nullopt);
    EXPECT_FLOAT_EQ(foot.minY(), 2) << foot.minX();
}

TEST_F(HintPlacerTest, APaperLeavesTheHudWholeInSightThoughItWouldCoverLessThanASquarePointOfIt) {
    // The chat button's box, whose corner the place asked for covers by 1.7 by 0.3.
    const Rect chat{0, 0, 201.7f, 80.3f};
    around.add(HintPlacer::kHudConcern, chat);
    const Rect asked{200, 80, 300, 100};
    EXPECT_FALSE(placer.leavesClear(around, asked, layout));
    const Rect place = placer.place(around, asked, layout, std::nullopt);
    EXPECT_EQ(place.intersection(chat).size.width * place.intersection(chat).size.height, 0)
        << place.minX() << "," << place.minY();
}

TEST_F(HintPlacerTest, WhereNoPlaceBesideTheWindowLeavesTheHudInSightTheHintLiesOverItsPanelsEmptyPartOrItsRim) {
    // A list whose rows fill the top of a window, over the empty rest of the list, and a bar along the foot that
    // leaves no gap; the window's rim runs round it.
    around.add(HintPlacer::kWindowConcern, {100, 400, 800, 150});
    around.add(HintPlacer::kPanelConcern, {100, 100, 800, 450});
    around.add(HintPlacer::kHudConcern, {0, 0, 1000, 90});
    for (const Rect& rim :
         {Rect{80, 80, 840, 16}, Rect{80, 554, 840, 16}, Rect{80, 80, 16, 490}, Rect{904, 80, 16, 490}}) {
        around.add(HintPlacer::kRimConcern, rim);
    }
    const Rect place = placer.place(around, asked, layout, std::nullopt);
    EXPECT_GE(place.minY(), 96) << place.minX() << "," << place.minY();
    EXPECT_LE(place.maxY(), 400) << place.minX() << "," << place.minY();
    EXPECT_TRUE(placer.leavesClear(around, place, layout));
    // Over the bar it is no clear place: there the window makes room.
    EXPECT_FALSE(placer.leavesClear(around, {350, 0, 300, 100}, layout));
    // Nor is one in more lines than a paper may take.
    const HintPlacer::Papers tall{{{300, 100}, {100, 300}}, 1, {2, 6}};
    EXPECT_FALSE(placer.leavesClear(around, {400, 100, 100, 300}, tall));
}

TEST_F(HintPlacerTest, AHintStandsOverItsListsEmptyFootBesideItsRowRatherThanClearButFarOff) {
    // The top row of a short list, with the list's empty foot below its rows, and a strip clear of all at the
    // screen's foot under the window; the columns of buttons at the screen's sides leave no room beside it.
    const Rect row{320, 490, 360, 80};
    around.subject = row;
    around.add(HintPlacer::kTargetConcern, row);
    around.add(HintPlacer::kTargetConcern, {690, 480, 100, 100});
    around.add(HintPlacer::kPanelConcern, {320, 130, 360, 440});
    addRim(around, {300, 110, 400, 480});
    for (const float y : {490.f, 400.f, 310.f}) {
        around.add(HintPlacer::kOtherConcern, {320, y, 360, 80});
        around.add(HintPlacer::kWindowConcern, {340, y + 20, 200, 40});
    }
    around.add(HintPlacer::kHudConcern, {0, 0, 150, 120});
    around.add(HintPlacer::kHudConcern, {600, 0, 400, 60});
    around.add(HintPlacer::kOtherConcern, {0, 130, 60, 400});
    around.add(HintPlacer::kOtherConcern, {800, 130, 60, 400});
    const Rect foot = placer.place(around, {350, 374, 300, 100}, layout, std::nullopt);
    EXPECT_TRUE(foot.minY() >= 126 && foot.maxY() <= 310 && foot.minX() >= 316 && foot.maxX() <= 684)
        << foot.minX() << "," << foot.minY();
}

TEST_F(HintPlacerTest, OfTheClearPlacesItTakesTheOneNearestToWhatItSpeaksOfNotToThePaperAskedFor) {
    // A button atop a window whose panel below it is empty, its arrow on the right, out of the window: asked for
    // below the button, the hint stands out of the window by the arrow rather than under the window.
    const Rect release{480, 350, 150, 50};
    around.subject = release;
    around.add(HintPlacer::kTargetConcern, release);
    around.add(HintPlacer::kTargetConcern, {635, 340, 100, 70});
    around.add(HintPlacer::kPanelConcern, {116, 166, 568, 180});
    around.add(HintPlacer::kStepConcern, {300, 500, 200, 40});
    around.add(HintPlacer::kWindowConcern, {116, 400, 568, 134});
    addRim(around, {100, 150, 600, 400});
    const HintPlacer::Papers small{{{220, 80}}, 1};
    const Rect place = placer.place(around, {445, 260, 220, 80}, small, std::nullopt);
    EXPECT_TRUE(place.minX() >= 700 && gapBetween(place, release) <= 120) << place.minX() << "," << place.minY();

    // A button of the HUD in the top left corner, whose hint is asked for at the foot of the screen: it stands beside
    // the button.
    HintPlacer::Surroundings book;
    const Rect button{20, 480, 80, 80};
    book.subject = button;
    book.add(HintPlacer::kTargetConcern, button);
    book.add(HintPlacer::kTargetConcern, {110, 470, 100, 100});
    const Rect beside = placer.place(book, asked, layout, std::nullopt);
    // Within its reach, a fifth of the screen's smaller side, and the point that counts for none.
    EXPECT_LE(gapBetween(beside, button), 121) << beside.minX() << "," << beside.minY();
    // Read far from it, before the button came, it moves beside it.
    EXPECT_EQ(placer.place(book, asked, layout, asked), beside);
}

TEST_F(HintPlacerTest, APaperStandsNearWhatItSpeaksOfWithinAFifthOfTheScreensSmallerSide) {
    const Rect button{700, 300, 100, 50};
    around.subject = button;
    EXPECT_TRUE(placer.standsNear(around, {350, 180, 300, 100}));
    // 130 to the left of it, beyond a fifth of the screen's smaller side.
    EXPECT_FALSE(placer.standsNear(around, {270, 300, 300, 100}));
}

TEST_F(HintPlacerTest, APaperBeyondItsReachByLessThanAPointIsFarAndMovesBesideWhatItSpeaksOf) {
    // A button whose hint is asked for just beyond a fifth of the screen's smaller side from it, with room nearer.
    const Rect button{450, 400.5f, 100, 50};
    around.subject = button;
    around.add(HintPlacer::kTargetConcern, button);
    const Rect justBeyond{350, 180, 300, 100};
    const Rect place = placer.place(around, justBeyond, layout, std::nullopt);
    EXPECT_LE(gapBetween(place, button), 120) << place.minX() << "," << place.minY();
    // Read there, or a little nearer but still beyond it, as before its button moved, it comes beside it.
    for (const float gap : {120.5f, 120.9f}) {
        const Rect read{350, 400.5f - gap - 100, 300, 100};
        EXPECT_LE(gapBetween(placer.place(around, justBeyond, layout, read), button), 120) << gap;
    }
}

/// A screen of 1655 by 740 points, two a pixel, with its HUD: the player's plate and the protection plate at the top,
/// the attack and chat buttons, the bar and the map button along the foot, the columns of buttons at its sides, the
/// screen's edge strips and the air about the HUD and the columns.
struct HintPlacerAtALowScreenTest : testing::Test {
    HintPlacer placer{{0, 0, 1655, 740}, 32};
    HintPlacer::Surroundings around;
    static constexpr float kAir = 8;
    static constexpr Rect kAttack{10, 10, 116, 116};
    static constexpr Rect kChat{136, 12, 72, 72};
    static constexpr Rect kBar{909, 9, 604, 89};
    static constexpr Rect kMap{1529, 10, 116, 116};
    static constexpr Rect kRightColumn{1587, 306, 56, 292};

    static Rect grown(const Rect& box) {
        return {box.minX() - kAir, box.minY() - kAir, box.size.width + 2 * kAir, box.size.height + 2 * kAir};
    }

    void SetUp() override {
        around.add(HintPlacer::kTargetConcern, {974, 680, 673, 52});
        for (const Rect& part : {Rect{8, 629.1f, 290, 102.9f}, Rect{1509, 624, 134, 48}, kAttack, kChat, kBar, kMap}) {
            around.add(HintPlacer::kHudConcern, part);
            around.add(HintPlacer::kAirConcern, grown(part));
        }
        for (const Rect& column : {kRightColumn, Rect{1497, 528, 72, 72}, Rect{20, 294, 72, 324}}) {
            around.add(HintPlacer::kOtherConcern, column);
            around.add(HintPlacer::kAirConcern, grown(column));
        }
        for (const Rect& strip :
             {Rect{0, 0, 1655, 8}, Rect{0, 732, 1655, 8}, Rect{0, 0, 8, 740}, Rect{1647, 0, 8, 740}}) {
            around.add(HintPlacer::kEdgeConcern, strip);
        }
    }

    /// A window's rim, 32 deep.
    void addRim(const Rect& window) {
        for (const Rect& strip : {Rect{window.minX(), window.minY(), window.size.width, 32},
                                  Rect{window.minX(), window.maxY() - 32, window.size.width, 32},
                                  Rect{window.minX(), window.minY(), 32, window.size.height},
                                  Rect{window.maxX() - 32, window.minY(), 32, window.size.height}}) {
            around.add(HintPlacer::kRimConcern, strip);
        }
    }
};

TEST_F(HintPlacerAtALowScreenTest, APaperStandsBesideItsButtonInMoreLinesRatherThanSqueezedIntoTheBarsRowUnderIt) {
    // The barracks window, 2 points above the foot's HUD, its three rows over the screen's middle; the Pikeman's Train
    // at the foot of the last, its arrow on the left, and on the right where the arrow goes once the count opens.
    const Rect train{1026.5f, 148.9f, 173.5f, 49.3f};
    around.subject = train;
    around.add(HintPlacer::kTargetConcern, train);
    around.add(HintPlacer::kTargetConcern, {902, 131.4f, 139.1f, 84.4f});
    around.add(HintPlacer::kSidesConcern, {1231.1f, 131.4f, 139.1f, 84.4f});
    around.add(HintPlacer::kStepConcern, {776.7f, 625.4f, 101.7f, 29.2f});
    around.add(HintPlacer::kStepConcern, {1200, 618.1f, 43.8f, 43.8f});
    around.add(HintPlacer::kWindowConcern, {447.7f, 142.8f, 725.3f, 447.5f});
    around.add(HintPlacer::kPanelConcern, {425.8f, 133.4f, 803.4f, 157});
    for (const float y : {133.4f, 290.4f, 447.4f}) {
        around.add(HintPlacer::kOtherConcern, {425.8f, y, 803.4f, 157});
    }
    addRim({398.4f, 106, 858.1f, 566});
    // The bar's row: between the chat button and the bar, as high as the chat button.
    const Rect row{kChat.maxX(), 0, kBar.minX() - kChat.maxX(), kChat.maxY()};
    around.add(HintPlacer::kBarConcern, row);
    around.add(HintPlacer::kBarConcern, {kAttack.maxX(), 0, kChat.minX() - kAttack.maxX(), kChat.maxY()});
    // In two lines it fits between the window's foot and the screen's, in the bar's row; beside the window, in four.
    const HintPlacer::Papers papers{{{600, 100.6f},
                                     {388.3f, 128.9f},
                                     {360, 128.9f},
                                     {935.5f, 72.3f},
                                     {505.5f, 100.6f},
                                     {344.5f, 128.9f},
                                     {281.5f, 157.1f},
                                     {236.7f, 185.4f}},
                                    3,
                                    {2, 3, 3, 1, 2, 3, 4, 5}};
    const Rect place = placer.place(around, {813.2f, 16.3f, 600, 100.6f}, papers, std::nullopt);
    EXPECT_FALSE(place.intersects(row)) << place.minX() << "," << place.minY();
    EXPECT_GE(place.minX(), 1256.5f) << place.minX() << "," << place.minY();
    EXPECT_LE(gapBetween(place, train), 148) << place.minX() << "," << place.minY();
    EXPECT_TRUE(placer.leavesClear(around, place, papers, true));
}

TEST_F(HintPlacerAtALowScreenTest, APaperThatFillsTheRoomBesideAWindowTakesOneCutToItsTextInAsManyLinesThatKeepsAir) {
    // The quest window, its third row the target with the arrow on its right, and 536 points between its right side
    // and the screen's: the layout's paper fills them, against the screen's edge; one cut to the text, in as many
    // lines, leaves air.
    const Rect row{584.4f, 295.6f, 486.3f, 84.6f};
    around.subject = row;
    around.add(HintPlacer::kTargetConcern, row);
    around.add(HintPlacer::kTargetConcern, {1099.9f, 293, 148.2f, 89.9f});
    around.add(HintPlacer::kSidesConcern, {451.7f, 293, 148.2f, 89.9f});
    around.add(HintPlacer::kPanelConcern, {584.4f, 137.1f, 486.3f, 412.3f});
    for (const float y : {464.9f, 380.2f}) {
        around.add(HintPlacer::kOtherConcern, {584.4f, y, 486.3f, 84.6f});
    }
    addRim({535.7f, 106, 583.5f, 544.6f});
    const HintPlacer::Papers papers{
        {{529.8f, 150}, {851.6f, 100.6f}, {607.7f, 128.9f}, {486.3f, 157.1f}, {380.5f, 185.4f}}, 1, {4, 2, 3, 4, 5}};
    const Rect place = placer.place(around, {562.6f, 113.6f, 529.8f, 150}, papers, std::nullopt);
    EXPECT_EQ(place.size, (Size{486.3f, 157.1f}));
    for (const Rect& strip : around.areas[HintPlacer::kEdgeConcern]) {
        EXPECT_FALSE(place.intersects(strip)) << place.minX() << "," << place.minY();
    }
    EXPECT_FALSE(place.intersects(grown(kMap))) << place.minX() << "," << place.minY();
    EXPECT_LE(gapBetween(place, row), 148) << place.minX() << "," << place.minY();
}

TEST_F(HintPlacerAtALowScreenTest, APaperOverTheTownKeepsAirFromTheColumnOfButtonsAtTheScreensSide) {
    // A button of the bar whose arrow stands above it: the paper stands above the arrow, where the right column's foot
    // leaves just its height, or beside the column.
    const Rect button{1347, 8, 80, 80};
    around.subject = button;
    around.add(HintPlacer::kTargetConcern, button);
    around.add(HintPlacer::kTargetConcern, {1320.8f, 72, 92.4f, 152.4f});
    around.add(HintPlacer::kStepConcern, {903, 0, 616, 96});
    const HintPlacer::Papers papers{{{556.7f, 72.3f}, {344.2f, 100.6f}, {360, 100.6f}}, 3, {1, 2, 2}};
    const Rect place = placer.place(around, {1098.3f, 0, 556.7f, 72.3f}, papers, std::nullopt);
    EXPECT_FALSE(place.intersects(grown(kRightColumn))) << place.minX() << "," << place.minY();
    EXPECT_LE(gapBetween(place, button), 148) << place.minX() << "," << place.minY();

    // The same beside the hammer, whose paper would stand 5 points left of the column.
    HintPlacer::Surroundings hammer = around;
    hammer.areas[HintPlacer::kTargetConcern].clear();
    const Rect hammerButton{1435, 8, 80, 80};
    hammer.subject = hammerButton;
    hammer.add(HintPlacer::kTargetConcern, hammerButton);
    hammer.add(HintPlacer::kTargetConcern, {1428.8f, 72, 92.4f, 152.4f});
    hammer.add(HintPlacer::kTargetConcern, {974, 680, 673, 52});
    const HintPlacer::Papers three{{{462, 128.9f}, {480, 128.9f}, {360, 150}}, 3, {3, 3, 4}};
    const Rect beside = placer.place(hammer, {1193, 0, 462, 128.9f}, three, std::nullopt);
    EXPECT_FALSE(beside.intersects(grown(kRightColumn))) << beside.minX() << "," << beside.minY();
    EXPECT_FALSE(beside.intersects(grown(kMap))) << beside.minX() << "," << beside.minY();
    EXPECT_LE(gapBetween(beside, hammerButton), 148) << beside.minX() << "," << beside.minY();
}

}  // namespace
