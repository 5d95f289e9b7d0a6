#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/scene/Director.h"
#include "journeys/LessonJourney.h"
#include "logic/model/Client.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/TutorialModel.h"
#include "screens/startup/toast/PopupMessagePanelView.h"
#include "ui/widget/Metrics.h"

namespace {

using engine::Rect;

constexpr int64_t kPlateArmour = 202;
constexpr float kPatienceSeconds = 300;

/// What each hint is about, besides its target, its arrow, the gold and wood counters and the banners: the nodes of
/// the target's window that the player reads while it shows.
struct Subjects {
    std::string window;
    std::vector<std::string> nodes;
};
const std::map<int64_t, Subjects> kHintSubjects = {
    {43620003, {"BuildingContextMenu", {"descriptionBodyLabel"}}},
    {43620004,
     {"BuildingUpgradeWindow",
      {"headerLabel", "currentStatsTitleLabel", "nextStatsTitleLabel", "commonStatePricePanel"}}},
    {43620011, {"BarracksWindow", {"headerLabel"}}},
    {43617397, {"BarracksWindow", {"headerLabel"}}},
    {43617401, {"ArmyDefenceView", {"generalView", "boosterSelectionPanel"}}},
    {43617402, {"ArmyDefenceView", {"generalView", "boosterSelectionPanel", "countSlider"}}},
};

/// A text that does not fit beside a node that shows.
struct Mismatch {
    std::string says;
    std::string beside;
};
const Mismatch kMismatches[] = {
    {"Open the quest book", "QuestTable"},
    {"released", "Your army is home"},
};

bool isWithin(const engine::Node* node, const engine::Node* ancestor) {
    for (; node; node = node->parent()) {
        if (node == ancestor) {
            return true;
        }
    }
    return false;
}

struct Shape {
    float width;
    float height;
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.width << "x" << shape.height;
}

std::string nameOf(const testing::TestParamInfo<Shape>& info) {
    return std::to_string(static_cast<int>(info.param.width)) + "x" +
           std::to_string(static_cast<int>(info.param.height));
}

/// A new player led through every lesson on a screen of one shape, who looks at each hint before doing what it asks.
class LessonHintJourney : public LessonJourney, public testing::WithParamInterface<Shape> {
protected:
    LessonHintJourney() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }

    static TutorialModel& lessons() { return *Client::sharedInstance()->getModelsFacade()->getTutorialModel(); }

    static bool overlaps(const Rect& a, const Rect& b) {
        const Rect common = a.intersection(b);
        return common.size.width > 0 && common.size.height > 0;
    }

    /// Checks the shown hint against everything that it must leave clear; counts the hints seen.
    void expectHintClear() {
        const TutorialView& overlay = *TutorialView::sharedInstance();
        const TutorialPaperLayer* hint = overlay.getHintTextLayer();
        if (!hint || !hint->parent() || !hint->isVisible()) {
            return;
        }
        const int64_t id = hint->getLocId().value;
        seen_.push_back(id);
        const std::string text = locString(hint->getLocId());
        for (const Mismatch& mismatch : kMismatches) {
            EXPECT_FALSE(text.find(mismatch.says) != std::string::npos && driver_.shows(mismatch.beside))
                << "the hint \"" << text << "\" shows beside " << mismatch.beside;
        }
        const Rect paper = hint->getTextBox()->worldBoundingBox();
        const auto expectClear = [&](const Rect& area, const std::string& what) {
            EXPECT_FALSE(overlaps(paper, area)) << "the hint " << id << " covers " << what << "\n" << driver_.dump();
        };
        const bool ownButton = isWithin(overlay.getTarget(), hint);
        if (overlay.getTarget() && overlay.getTarget()->parent() && !ownButton) {
            expectClear(overlay.getRectFromTouchRect(), "its target");
        }
        if (const engine::Sprite* arrow = overlay.getArrow(); arrow && arrow->parent() && !ownButton) {
            expectClear(arrow->worldBoundingBox(), "its arrow");
        }
        for (const char* counter : {"resourceBarGold", "resourceBarWood"}) {
            if (const engine::Node* node = driver_.find(counter)) {
                expectClear(node->worldBoundingBox(), counter);
            }
        }
        if (const auto* toasts = dynamic_cast<const PopupMessagePanelView*>(driver_.find("PopupMessagePanelView"))) {
            for (const engine::Node* row : toasts->children()) {
                if (row->isVisible()) {
                    expectClear(row->worldBoundingBox(), "a banner");
                }
            }
        }
        if (const auto subjects = kHintSubjects.find(id); subjects != kHintSubjects.end()) {
            const engine::Node* window = driver_.find(subjects->second.window);
            for (const std::string& subject : subjects->second.nodes) {
                const engine::Node* node = window ? driver_.find(subjects->second.window + "/" + subject) : nullptr;
                if (node && isWithin(overlay.getTarget(), window)) {
                    expectClear(node->worldBoundingBox(), subject);
                    // The arrow's picture has a clear rim, so only a price is held against its whole box.
                    const engine::Sprite* arrow = overlay.getArrow();
                    EXPECT_FALSE(subject == "commonStatePricePanel" && arrow && arrow->parent() &&
                                 overlaps(arrow->worldBoundingBox(), node->worldBoundingBox()))
                        << "the arrow of the hint " << id << " covers " << subject;
                }
            }
        }
        if (id == 43617421) {
            if (const engine::Node* research = pointedAt(TutorialGetNodeName::KNOWLEDGE_LEARN_BUTTON, kPlateArmour)) {
                expectClear(research->worldBoundingBox(), "Plate Armour's Research button");
            }
        }
    }

    void tapTarget(engine::Node& target) {
        if (auto* building = dynamic_cast<CityBuildingView*>(&target)) {
            driver_.tap(building->toWorld({0, 20}));
        } else {
            driver_.tap(target);
        }
    }

    /// Looks at the screen for a second before each tap, as a reader does.
    void followLessons() {
        float idle = 0;
        while (!lessons().isAllTutorialsCompleted() || locked()) {
            settle();
            driver_.advance(1);
            expectHintClear();
            if (driver_.shows("TutorialWindow/beginButton")) {
                driver_.tap("TutorialWindow/beginButton");
            } else if (driver_.shows("TutorialPaperLayer/beginButton")) {
                driver_.tap("TutorialPaperLayer/beginButton");
            } else if (engine::Node* target = unlocked(); target && target->parent() && target != tapped_) {
                tapTarget(*target);
                tapped_ = target;
            } else {
                idle += 1;
                ASSERT_LT(idle, kPatienceSeconds) << "the lessons hang\n" << driver_.dump();
                // A target that took its tap and stays has not been taken up yet.
                if (idle > 5) {
                    tapped_ = nullptr;
                }
                continue;
            }
            idle = 0;
        }
    }

    std::vector<int64_t> seen_;
    engine::Node* tapped_ = nullptr;
};

TEST_P(LessonHintJourney, NoHintCoversWhatItIsAboutOrSaysWhatDoesNotFitItsMoment) {
    enterAs(kStartTimeMs);
    followLessons();
    // Every hint of the line was looked at.
    for (const int64_t id : {43620007, 43620003, 43620004, 43620011, 43617397, 43617401, 43617402, 43617421}) {
        EXPECT_THAT(seen_, testing::Contains(id));
    }
}

constexpr int kOreMine = 7;
constexpr float kReadingSeconds = 40;

TEST_F(LessonJourney, AMineThatFillsAgainWhileThePlayerReadsTheUpgradeLessonOpensItsMenuOnTheFirstTap) {
    enterAs(kStartTimeMs);
    driver_.wait("TutorialWindow/beginButton");
    driver_.advance(2);
    driver_.tap("TutorialWindow/beginButton");
    settle();
    driver_.advance(1);
    const CityBuildingView& mine = buildingView(kOreMine);
    ASSERT_TRUE(mine.isCanCollect());
    driver_.tap(mine.bubbleWorldBox().center());
    settle();
    ASSERT_EQ(server().received<proto::TechPickUp_in>().size(), 1u);

    // Longer than the mine rests: it has ore to give again, which waits until the lesson is past the mine.
    driver_.leap(kReadingSeconds);
    EXPECT_FALSE(mine.isCanCollect());
    EXPECT_EQ(mine.bubbleWorldBox().size.height, 0);
    tapBuilding(kOreMine);
    settle();
    driver_.advance(0.5f);
    EXPECT_EQ(server().received<proto::TechPickUp_in>().size(), 1u);
    ASSERT_TRUE(pointedAt(TutorialGetNodeName::CONTEXT_MENU_UPGRADE_BUTTON)) << driver_.dump();
    EXPECT_TRUE(mine.isCanCollect());
}

constexpr int kHall = 0;
constexpr int64_t kQuestHelpLesson = 5;
constexpr int64_t kLastLesson = 14;
constexpr int64_t kFreshRecruits = 504;

/// Whether a passing arrow of the guide stands over the building.
bool isPointedAt(const CityBuildingView& building) {
    return std::any_of(building.children().begin(), building.children().end(), [](const auto& child) {
        return child->zOrder() == kTopZOrder && dynamic_cast<const engine::Sprite*>(child.get());
    });
}

TEST_F(LessonJourney, TheQuestHelpLessonsVisitPointsAtTheTownHallThatTheQuestIsAbout) {
    enterAtLesson(kQuestHelpLesson);
    driver_.advance(0.5f);
    driver_.tap(*pointedAt(TutorialGetNodeName::HUD_QUEST_BUTTON));
    driver_.wait("QuestTable");
    driver_.advance(0.5f);
    driver_.tap("A Town Fit for a Lord");
    driver_.wait("QuestView");
    driver_.advance(0.5f);
    EXPECT_FALSE(isPointedAt(buildingView(kHall)));
    driver_.tap("QuestView/buttonAbout");
    settle();
    driver_.advance(1);
    shot("lesson-quest-visit");
    EXPECT_FALSE(driver_.shows("QuestView"));
    EXPECT_TRUE(isPointedAt(buildingView(kHall)));
}

TEST_F(LessonJourney, AfterTheLessonsVisitOpensTheTownHallAndShowsTheBarracksForARecruitment) {
    server().with([](sandbox::Realm& realm) {
        for (pb::quest::QuestEntity& quest : *realm.player().mutable_userquestsentity()->mutable_quests()) {
            if (quest.id() == kFreshRecruits) {
                quest.set_status(pb::quest::QUESTSTATUS_AVAILABLE);
                for (pb::quest::QuestObjectiveEntity& objective : *quest.mutable_objectives()) {
                    objective.set_status(pb::quest::QUESTOBJECTIVESTATUS_AVAILABLE);
                }
            }
        }
    });
    enterAs(kStartTimeMs, kLastLesson);
    ASSERT_FALSE(locked());
    driver_.tap("questButton");
    driver_.wait("QuestTable");
    driver_.advance(0.5f);
    driver_.tap("A Town Fit for a Lord");
    driver_.wait("QuestView");
    driver_.tap("QuestView/buttonAbout");
    driver_.advance(0.5f);
    shot("quest-visit-hall");
    EXPECT_FALSE(driver_.shows("QuestView"));
    EXPECT_TRUE(driver_.shows("Town Hall")) << driver_.dump();

    driver_.back();
    driver_.advance(0.5f);
    driver_.tap("questButton");
    driver_.wait("QuestTable");
    driver_.advance(0.5f);
    driver_.tap("Fresh Recruits");
    driver_.wait("QuestView");
    driver_.tap("QuestView/buttonAbout");
    driver_.advance(0.5f);
    shot("quest-visit-barracks");
    EXPECT_FALSE(driver_.shows("QuestView"));
    const Building* barracks = Client::sharedInstance()->getCurCity()->getBuildingByTypeID(1700);
    ASSERT_TRUE(barracks);
    EXPECT_TRUE(isPointedAt(*barracks->getBuildingView()));
}

INSTANTIATE_TEST_SUITE_P(Shapes, LessonHintJourney,
                         testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{1680, 720}), nameOf);

}  // namespace
