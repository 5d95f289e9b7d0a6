#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/control/Control.h"
#include "engine/control/ScrollView.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeAs.h"
#include "engine/text/Text.h"
#include "journeys/LessonJourney.h"
#include "logic/core/TextId.h"
#include "screens/tutorial/NodeAreas.h"
#include "screens/tutorial/TutorialPaperLayer.h"

namespace {

using engine::Rect;

constexpr TextId kTapUpgradeHint{43620003};  // "Tap Upgrade."
// "Here you see what the next level costs and gives. Start the upgrade!"
constexpr TextId kNextLevelCostsHint{43620004};
/// The research lesson, after which the research speed-up lesson spends an hourglass.
constexpr int64_t kResearchLessonId = 6;
/// The recruitment lesson, after which the training speed-up lesson spends an hourglass.
constexpr int64_t kHireLessonId = 8;
constexpr TextId kCloseResearchHint{43617421};  // "Once the research is done, close this window."
constexpr TextId kCloseBarracksHint{43620012};  // "Once the troops are ready, close the barracks."
/// The lesson that has a Storehouse built, after which the construction's speed-up lesson spends diamonds.
constexpr int64_t kStorehouseLesson = 11;

/// How far apart two boxes stand, across and up and down: nought where they touch or overlap.
float gapBetween(const Rect& one, const Rect& other) {
    const float dx = std::max({other.minX() - one.maxX(), one.minX() - other.maxX(), 0.f});
    const float dy = std::max({other.minY() - one.maxY(), one.minY() - other.maxY(), 0.f});
    return std::hypot(dx, dy);
}

/// A player on a wide or a low screen, who reads the upgrade lesson's hints where they stand.
class LessonHintPlaceJourney : public LessonJourney, public testing::WithParamInterface<LessonShape> {
protected:
    LessonHintPlaceJourney() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }

    /// Taps what the lesson points at until it shows that hint; the hint's paper then.
    std::optional<Rect> readUntil(TextId wanted) {
        for (int tries = 0; tries < 40; ++tries) {
            settle();
            driver_.advance(0.5f);
            const TutorialPaperLayer* hint = TutorialView::sharedInstance()->getHintTextLayer();
            if (hint && hint->parent() && hint->isVisible() && hint->getLocId().value == wanted.value) {
                // Read once it has settled, as a player reads it.
                driver_.advance(1);
                return hint->getTextBox()->worldBoundingBox();
            }
            if (driver_.shows("TutorialWindow/beginButton")) {
                driver_.tap("TutorialWindow/beginButton");
            } else if (engine::Node* target = unlocked(); target && target->parent()) {
                driver_.tap(TutorialView::sharedInstance()->getRectFromTouchRect().center());
            }
        }
        return std::nullopt;
    }

    /// What a reader takes for beside: no farther off than a fifth of the screen's smaller side.
    static float besideReach() {
        const engine::Size screen = engine::Director::instance().windowSize();
        return std::min(screen.width, screen.height) / 5;
    }

    /// Leads the lessons from `lesson` on until an hourglass is spent, and asks that over the next second the "Spent"
    /// banner covers none of the words and pictures of the window named `windowName` under it.
    void expectSpentBannerOffWindowsWords(int64_t lesson, const std::string& windowName);
};

TEST_P(LessonHintPlaceJourney, TheUpgradeLessonsHintsStandBesideTheMenuButtonAndTheWindowTheySpeakOf) {
    enterAs(kStartTimeMs, kUpgradeLesson - 1);
    const std::optional<Rect> tapUpgrade = readUntil(kTapUpgradeHint);
    ASSERT_TRUE(tapUpgrade) << driver_.dump();
    const engine::Node* upgrade = pointedAt(TutorialGetNodeName::CONTEXT_MENU_UPGRADE_BUTTON);
    ASSERT_TRUE(upgrade);
    shot("upgrade-hint-menu-" + shapeName({GetParam(), 0}));
    // Beside the building's menu, whose title and words stand between it and the button.
    const engine::Size screen = engine::Director::instance().windowSize();
    const Rect menu = nodeAreas::windowOf(upgrade, {{}, screen})->worldBoundingBox();
    EXPECT_LE(gapBetween(*tapUpgrade, menu), besideReach())
        << "\"Tap Upgrade.\" at " << tapUpgrade->minX() << "," << tapUpgrade->minY() << " stands far from the menu at "
        << menu.minX() << "," << menu.minY() << " " << menu.size.width << "x" << menu.size.height;

    const std::optional<Rect> costs = readUntil(kNextLevelCostsHint);
    ASSERT_TRUE(costs) << driver_.dump();
    const engine::Node* window = driver_.find("BuildingUpgradeWindow");
    const engine::Node* start = unlocked();
    ASSERT_TRUE(window && start);
    shot("upgrade-hint-window-" + shapeName({GetParam(), 0}));
    // In the window that it speaks of, over its empty panel, or beside the button that starts the upgrade.
    const Rect box = window->worldBoundingBox();
    const bool inside = box.contains(costs->origin) && box.contains({costs->maxX(), costs->maxY()});
    EXPECT_TRUE(inside || gapBetween(*costs, start->worldBoundingBox()) <= besideReach())
        << "the hint of the next level's costs at " << costs->minX() << "," << costs->minY() << " " << costs->size.width
        << "x" << costs->size.height << " stands outside the window at " << box.minX() << "," << box.minY() << " "
        << box.size.width << "x" << box.size.height << ", far from its Upgrade button";
}

/// The pictures and the words under `node` that show, each as far as the lists that hold it show it: what a window
/// says.
void collectSaying(const engine::Node& node, const Rect& clip, std::vector<Rect>& out) {
    for (const auto& child : node.children()) {
        if (!child->isVisible()) {
            continue;
        }
        const auto* text = dynamic_cast<const engine::Text*>(child.get());
        if ((text && !text->text().empty()) || dynamic_cast<const engine::Sprite*>(child.get())) {
            if (const Rect shown = child->worldBoundingBox().intersection(clip);
                shown.size.width > 0 && shown.size.height > 0) {
                out.push_back(shown);
            }
        }
        const auto* list = dynamic_cast<const engine::ScrollView*>(child.get());
        collectSaying(*child, list && list->clips() ? clip.intersection(list->worldBoundingBox()) : clip, out);
    }
}

void LessonHintPlaceJourney::expectSpentBannerOffWindowsWords(int64_t lesson, const std::string& windowName) {
    enterAtLesson(lesson);
    bool seen = false;
    for (int tries = 0; tries < 80 && !seen; ++tries) {
        // Frame by frame, so as to see the banner from its first frame on.
        for (int frame = 0; frame < 8 && !seen; ++frame) {
            driver_.advance(1.f / 30);
            seen = driver_.shows("PopupMessagePanelView/Spent:");
        }
        if (!seen) {
            settle();
            seen = driver_.shows("PopupMessagePanelView/Spent:");
        }
        if (!seen && driver_.shows("TutorialWindow/beginButton")) {
            driver_.tap("TutorialWindow/beginButton");
        } else if (engine::Node* target = unlocked(); !seen && target && target->parent()) {
            driver_.tap(TutorialView::sharedInstance()->getRectFromTouchRect().center());
        }
    }
    ASSERT_TRUE(seen) << driver_.dump();
    shot("spent-banner-" + windowName + "-" + shapeName({GetParam(), 0}));
    // The window under the banner shows again once the speed-up's own window has gone.
    int read = 0;
    std::optional<Rect> readAt;
    for (int frame = 0; frame < 45; ++frame) {
        const engine::Node* window = driver_.find(windowName);
        const engine::Node* panel = driver_.find("PopupMessagePanelView");
        if (window && panel && driver_.shows("PopupMessagePanelView/Spent:")) {
            ++read;
            std::vector<Rect> rows;
            for (const auto& row : panel->children()) {
                if (row->isVisible()) {
                    collectSaying(*row, {{}, engine::Director::instance().windowSize()}, rows);
                }
            }
            // Once the lesson's next hint has taken its place, in the frame after the window under it came, the
            // banner stays where it is read.
            const Rect at = panel->worldBoundingBox();
            if (read == 3) {
                readAt = at;
            }
            if (readAt && at.origin != readAt->origin) {
                ADD_FAILURE() << "the banner moves from " << readAt->minX() << "," << readAt->minY() << " to "
                              << at.minX() << "," << at.minY() << " in frame " << frame << " while it is read";
                readAt = at;
            }
            std::vector<Rect> saying;
            collectSaying(*window, window->worldBoundingBox(), saying);
            const Rect frameBox = window->worldBoundingBox();
            for (const Rect& banner : rows) {
                for (const Rect& box : saying) {
                    const Rect common = banner.intersection(box);
                    // A picture as large as the window is its frame or ground, which says nothing.
                    if (box.size.width * box.size.height < frameBox.size.width * frameBox.size.height / 10) {
                        EXPECT_FALSE(common.size.width > 1 && common.size.height > 1)
                            << "the banner at " << banner.minX() << "," << banner.minY() << " " << banner.size.width
                            << "x" << banner.size.height << " covers what " << windowName << " shows at " << box.minX()
                            << "," << box.minY() << " " << box.size.width << "x" << box.size.height << " in frame "
                            << frame;
                    }
                }
            }
        }
        driver_.advance(1.f / 30);
    }
    EXPECT_GT(read, 0) << "the banner never shows over " << windowName << "\n" << driver_.dump();
}

TEST_P(LessonHintPlaceJourney, TheSpentBannerOfTheResearchSpeedUpKeepsOffTheResearchWindowsWordsAndPictures) {
    expectSpentBannerOffWindowsWords(kResearchLessonId, "KnoweledgeView");
}

TEST_P(LessonHintPlaceJourney, TheSpentBannerOfTheTrainingSpeedUpKeepsOffTheBarracksWordsAndPictures) {
    expectSpentBannerOffWindowsWords(kHireLessonId, "BarracksWindow");
}

/// The same player on a low screen, where the windows of the research and the training fill its height.
class LessonLowHintPlaceJourney : public LessonHintPlaceJourney {
protected:
    /// The hint's paper stands on the side of the window where the cross that the step points at stands, no farther
    /// from it than half the screen's smaller side: where the window fills the screen's height, beside it.
    void expectByTheCross(const std::optional<Rect>& paper, const std::string& what) {
        ASSERT_TRUE(paper) << what << "\n" << driver_.dump();
        const engine::Node* target = unlocked();
        ASSERT_TRUE(target && target->parent()) << what;
        const engine::Size screen = engine::Director::instance().windowSize();
        const Rect cross = TutorialView::sharedInstance()->getRectFromTouchRect();
        const Rect window = nodeAreas::windowOf(target, {{}, screen})->worldBoundingBox();
        shot("hint-by-the-cross-" + std::to_string(static_cast<int>(paper->minX())) + "-" + shapeName({GetParam(), 0}));
        EXPECT_TRUE(gapBetween(*paper, cross) <= std::min(screen.width, screen.height) / 2 &&
                    (paper->midX() - window.midX()) * (cross.midX() - window.midX()) > 0)
            << what << " at " << paper->minX() << "," << paper->minY() << " " << paper->size.width << "x"
            << paper->size.height << " stands far from the cross that it speaks of at " << cross.minX() << ","
            << cross.minY();
    }
};

TEST_P(LessonLowHintPlaceJourney, TheHintsToCloseTheResearchAndTheBarracksStandBesideTheirCross) {
    enterAtLesson(kResearchLessonId);
    expectByTheCross(readUntil(kCloseResearchHint), "\"Once the research is done, close this window.\"");
    expectByTheCross(readUntil(kCloseBarracksHint), "\"Once the troops are ready, close the barracks.\"");
}

INSTANTIATE_TEST_SUITE_P(Shapes, LessonLowHintPlaceJourney, testing::Values(LessonShape{1422, 660}), lessonShapeName);

/// A player on the low and the wide screen on which papers stood far from the book, the row, the button or the
/// building that they speak of, though there was room beside it.
class LessonNearHintJourney : public LessonHintPlaceJourney {
protected:
    /// Once the step shows and the camera stands still, the paper of the hint stands within reach of its target.
    void expectBesideTarget(const std::string& what) {
        settle();
        driver_.advance(1);
        const TutorialView& overlay = *TutorialView::sharedInstance();
        const TutorialPaperLayer* hint = overlay.getHintTextLayer();
        ASSERT_TRUE(hint && hint->parent() && unlocked() && unlocked()->parent()) << what << "\n" << driver_.dump();
        const Rect paper = hint->getTextBox()->worldBoundingBox();
        const Rect target = overlay.getRectFromTouchRect();
        shot("near-hint-" + std::to_string(hint->getLocId().value) + "-" + shapeName({GetParam(), 0}));
        EXPECT_LE(gapBetween(paper, target), besideReach())
            << what << " at " << paper.minX() << "," << paper.minY() << " " << paper.size.width << "x"
            << paper.size.height << " stands far from what it speaks of at " << target.minX() << "," << target.minY()
            << " " << target.size.width << "x" << target.size.height;
    }

    /// Taps the target and waits for the next step's.
    void tapOn() {
        engine::Node* before = unlocked();
        driver_.tap(TutorialView::sharedInstance()->getRectFromTouchRect().center());
        for (int tries = 0; tries < 20 && unlocked() == before; ++tries) {
            settle();
            driver_.advance(0.5f);
        }
    }
};

TEST_P(LessonNearHintJourney, TheCollectionAndQuestPapersStandBesideTheMineTheBookAndTheRowTheySpeakOf) {
    enterAs(kStartTimeMs);
    ASSERT_TRUE(readUntil(TextId{43620007})) << driver_.dump();
    expectBesideTarget("\"Your Ore Mine has dug up ore.\"");
    ASSERT_TRUE(readUntil(TextId{43620008})) << driver_.dump();
    expectBesideTarget("\"Your finished quests wait in the quest book.\"");
    ASSERT_TRUE(readUntil(TextId{43620009})) << driver_.dump();
    expectBesideTarget("\"Finished quests come first.\"");
    ASSERT_TRUE(readUntil(TextId{43620010})) << driver_.dump();
    expectBesideTarget("\"Quests tell you what to do next.\" at the book");
    tapOn();
    expectBesideTarget("\"Quests tell you what to do next.\" at the quest");
}

TEST_P(LessonNearHintJourney, TheQuestPapersLeaveTheColumnOfTheQuestBookInSight) {
    enterAs(kStartTimeMs);
    ASSERT_TRUE(readUntil(TextId{43620008})) << driver_.dump();
    settle();
    ASSERT_TRUE(unlocked() && unlocked()->parent()) << driver_.dump();
    // The quest book, the tasks and the trophy stand in one column at the screen's side.
    std::vector<Rect> column;
    for (const engine::Node* holder : unlocked()->parent()->children()) {
        for (const engine::Node* button : holder->children()) {
            if (holder->isVisible() && button->isVisible() && engine::nodeAs<engine::Control>(button)) {
                column.push_back(button->worldBoundingBox());
            }
        }
    }
    ASSERT_GE(column.size(), 3u) << driver_.dump();
    const auto expectClear = [&](const std::string& what) {
        settle();
        driver_.advance(1);
        const TutorialPaperLayer* hint = TutorialView::sharedInstance()->getHintTextLayer();
        ASSERT_TRUE(hint && hint->parent()) << what << "\n" << driver_.dump();
        const Rect paper = hint->getTextBox()->worldBoundingBox();
        shot("column-hint-" + std::to_string(hint->getLocId().value) + "-" + shapeName({GetParam(), 0}));
        for (const Rect& button : column) {
            const Rect common = paper.intersection(button);
            EXPECT_FALSE(common.size.width > 1 && common.size.height > 1)
                << what << " at " << paper.minX() << "," << paper.minY() << " " << paper.size.width << "x"
                << paper.size.height << " covers the button at " << button.minX() << "," << button.minY() << " "
                << button.size.width << "x" << button.size.height;
        }
    };
    ASSERT_TRUE(readUntil(TextId{43620009})) << driver_.dump();
    expectClear("\"Finished quests come first.\"");
    ASSERT_TRUE(readUntil(TextId{43620010})) << driver_.dump();
    tapOn();
    expectClear("\"Quests tell you what to do next.\" at the quest");
}

TEST_P(LessonNearHintJourney, TheConstructionsSpeedUpAndTheReleasePapersStandBesideTheirButtons) {
    enterAtLesson(kStorehouseLesson);
    ASSERT_TRUE(readUntil(TextId{43620017})) << driver_.dump();
    expectBesideTarget("\"Tap Speed up to finish at once…\"");
    ASSERT_TRUE(readUntil(TextId{43620019})) << driver_.dump();
    expectBesideTarget("\"Release the army…\"");
}

INSTANTIATE_TEST_SUITE_P(Shapes, LessonNearHintJourney,
                         testing::Values(LessonShape{1400, 650}, LessonShape{2280, 1080}, LessonShape{1136, 640}),
                         lessonShapeName);

/// A player on a low screen who reads the research window, or the barracks, from the moment that the speed-up's
/// window over it goes: the lesson's next hint, which asks to close it, finds its place around it.
class LessonStillWindowJourney : public LessonHintPlaceJourney {
protected:
    /// Leads the lesson after `lesson` up to the hourglass's Use and taps it. From then until the hint `next` has stood
    /// a while, the window named `windowName` keeps its place and size from the first frame in which it shows alone,
    /// or where `roomOnlyByMoving` from the hint's first frame, and the hint's paper keeps its place from its first.
    void expectStillFromUseToHint(int64_t lesson, const std::string& windowName, TextId next,
                                  bool roomOnlyByMoving = false) {
        enterAtLesson(lesson);
        for (int tries = 0; tries < 60 && !driver_.shows("SpeedupView"); ++tries) {
            settle();
            driver_.advance(0.5f);
            if (driver_.shows("TutorialWindow/beginButton")) {
                driver_.tap("TutorialWindow/beginButton");
            } else if (engine::Node* target = unlocked(); target && target->parent()) {
                driver_.tap(TutorialView::sharedInstance()->getRectFromTouchRect().center());
            }
        }
        ASSERT_TRUE(driver_.shows("SpeedupView")) << driver_.dump();
        settle();
        driver_.advance(1);
        ASSERT_TRUE(unlocked() && unlocked()->parent()) << driver_.dump();
        driver_.tap(TutorialView::sharedInstance()->getRectFromTouchRect().center());
        std::optional<Rect> windowStood;
        std::optional<Rect> paperStood;
        int hintFrames = 0;
        const std::string shape = shapeName({GetParam(), 0});
        const auto expectStill = [&](std::optional<Rect>& stood, const Rect& at, const std::string& what, int frame) {
            if (stood && at != *stood) {
                ADD_FAILURE() << what << " moves from " << stood->minX() << "," << stood->minY() << " "
                              << stood->size.width << "x" << stood->size.height << " to " << at.minX() << ","
                              << at.minY() << " " << at.size.width << "x" << at.size.height << " in frame " << frame
                              << " after it stood, " << hintFrames << " frames after the next hint showed";
                shot("still-moved-" + windowName + "-" + shape);
            }
            stood = at;
        };
        for (int frame = 0; frame < 300 && hintFrames < 60; ++frame) {
            driver_.advance(1.f / 30);
            const engine::Node* window = driver_.find(windowName);
            if (driver_.shows("SpeedupView") || !window || !driver_.shows(windowName)) {
                continue;
            }
            const TutorialPaperLayer* hint = TutorialView::sharedInstance()->getHintTextLayer();
            if (hint && hint->parent() && hint->isVisible() && hint->getLocId().value == next.value) {
                ++hintFrames;
                expectStill(paperStood, hint->getTextBox()->worldBoundingBox(), "the hint's paper", frame);
            }
            if (!roomOnlyByMoving || hintFrames > 0) {
                expectStill(windowStood, window->worldBoundingBox(), windowName, frame);
            }
        }
        EXPECT_EQ(hintFrames, 60) << "the hint to close " << windowName << " never showed\n" << driver_.dump();
        shot("still-hint-" + windowName + "-" + shape);
    }
};

TEST_P(LessonStillWindowJourney, TheResearchWindowAndItsHintKeepTheirPlaceFromTheHourglassToTheHintToCloseIt) {
    expectStillFromUseToHint(kResearchLessonId, "KnoweledgeView", kCloseResearchHint);
}

TEST_P(LessonStillWindowJourney, TheBarracksAndItsHintKeepTheirPlaceFromTheHourglassToTheHintToCloseIt) {
    expectStillFromUseToHint(kHireLessonId, "BarracksWindow", kCloseBarracksHint);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LessonStillWindowJourney,
                         testing::Values(LessonShape{1176, 664}, LessonShape{1136, 640}), lessonShapeName);

/// The same player at 4:3, where the research window fills the screen's width and leaves the hint to close it no
/// room but where it moves: it moves as the hint shows, and then neither moves again.
using LessonSquareStillWindowJourney = LessonStillWindowJourney;

TEST_P(LessonSquareStillWindowJourney, TheResearchWindowMakesRoomAsTheHintToCloseItShowsAndThenBothStay) {
    expectStillFromUseToHint(kResearchLessonId, "KnoweledgeView", kCloseResearchHint, true);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LessonSquareStillWindowJourney, testing::Values(LessonShape{1024, 768}),
                         lessonShapeName);

INSTANTIATE_TEST_SUITE_P(Shapes, LessonHintPlaceJourney,
                         testing::Values(LessonShape{2532, 1170}, LessonShape{1480, 690}, LessonShape{1464, 1098},
                                         LessonShape{1494, 640}),
                         lessonShapeName);

}  // namespace
