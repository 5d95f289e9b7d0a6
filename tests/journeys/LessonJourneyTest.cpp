#include <set>

#include <gmock/gmock.h>

#include "game.pb.h"

#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "journeys/LessonJourney.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/quest/QuestModel.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/rules/StaticData.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/startup/toast/PopupMessagePanelView.h"
#include "screens/tutorial/TutorialView.h"

namespace {

using testing::Contains;
using testing::Not;

constexpr int kOreMine = 7;
constexpr int64_t kLastLesson = 14;

/// The buildings other than `except` whose bubbles offer their goods, and those whose goods wait behind a hold.
struct TownGoods {
    std::vector<int> shown;
    std::vector<int> waiting;
};

TownGoods townGoods(int except) {
    TownGoods goods;
    for (const Building* building : Client::sharedInstance()->getCurCity()->getBuildings()) {
        const CityBuildingView* view = building ? building->getBuildingView() : nullptr;
        if (!view || building->getID() == except) {
            continue;
        }
        if (view->isCanCollect()) {
            goods.shown.push_back(static_cast<int>(building->getID()));
        } else if (view->offersCollect()) {
            goods.waiting.push_back(static_cast<int>(building->getID()));
        }
    }
    return goods;
}

TEST_F(LessonJourney, TheFirstLessonHandsOutItsGoodsShowsItsWindowAndItsButtonEndsIt) {
    server().withhold(proto::TutorialStart);
    enterAs(kStartTimeMs);
    EXPECT_THAT(started(), testing::ElementsAre(1));
    EXPECT_TRUE(locked());
    EXPECT_FALSE(driver_.shows("TutorialWindow"));
    EXPECT_FALSE(cityTakesTouches());

    const int64_t gold = Client::sharedInstance()->getCurCity()->getCurrentAmount(cm::OT_RESOURCE, cm::GOLD);
    server().release();
    settle();
    driver_.wait("TutorialWindow");
    EXPECT_TRUE(driver_.shows("TutorialWindow/imageLayer/Sprite"));
    EXPECT_TRUE(driver_.shows("TutorialWindow/horizontalLayer/ElementReward"));
    const engine::Node& rewards = driver_.wait("TutorialWindow/horizontalLayer");
    EXPECT_EQ(rewards.children().size(), 6u) << "the gift's four resources and its two kinds of hourglass";
    const engine::Rect window = driver_.wait("TutorialWindow").worldBoundingBox();
    for (const engine::Node* reward : rewards.children()) {
        EXPECT_GE(reward->worldBoundingBox().minX(), window.minX());
        EXPECT_LE(reward->worldBoundingBox().maxX(), window.maxX());
    }
    EXPECT_TRUE(
        driver_.shows("TutorialWindow/Welcome to your town, my lord! These supplies will help you settle in. "
                      "Let me show you around."));
    EXPECT_GT(Client::sharedInstance()->getCurCity()->getCurrentAmount(cm::OT_RESOURCE, cm::GOLD), gold);
    shot("lesson-welcome");
    // The toasts of the gift leave the window's rewards and its button in sight.
    const engine::Node& toasts = driver_.wait("PopupMessagePanelView");
    const engine::Rect begin = driver_.wait("TutorialWindow/beginButton").worldBoundingBox();
    int rows = 0;
    for (const engine::Node* row : toasts.children()) {
        if (row->isVisible() && dynamic_cast<const PopupMessageView*>(row)) {
            ++rows;
            EXPECT_FALSE(row->worldBoundingBox().intersects(rewards.worldBoundingBox())) << "a toast over the rewards";
            EXPECT_FALSE(row->worldBoundingBox().intersects(begin)) << "a toast over the button";
        }
    }
    EXPECT_GT(rows, 0);

    driver_.tap("TutorialWindow/beginButton");
    settle();
    EXPECT_FALSE(driver_.shows("TutorialWindow"));
    EXPECT_THAT(completed(), testing::ElementsAre(1));
    // With the window gone the toasts stand low in the middle again, or above the next lesson's hint, which they
    // leave in sight.
    const float rest = engine::Director::instance().windowSize().height / 6;
    const TutorialPaperLayer* hint = TutorialView::sharedInstance()->getHintTextLayer();
    if (hint && hint->parent() && hint->isVisible() && toasts.position().y != rest) {
        const engine::Rect paper = hint->getTextBox()->worldBoundingBox();
        EXPECT_GT(toasts.position().y, rest);
        for (const engine::Node* row : toasts.children()) {
            EXPECT_FALSE(row->isVisible() && dynamic_cast<const PopupMessageView*>(row) &&
                         row->worldBoundingBox().intersects(paper))
                << "a toast over the hint";
        }
    } else {
        EXPECT_FLOAT_EQ(toasts.position().y, rest);
    }
}

TEST_F(LessonJourney, AnAccountFromBeforeTheLessonsGetsNone) {
    enterAs(kLessonsStartMs);
    EXPECT_THAT(server().receivedIds(), Not(Contains(proto::TutorialStart)));
    EXPECT_FALSE(locked());
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(LessonJourney, AnEmptyMineHasNoCollectLessonAndTheUpgradeLessonPassesOnlyWhatItPointsAt) {
    enterAs(kStartTimeMs, 1);
    EXPECT_TRUE(locked());
    driver_.advance(1);
    shot("lesson-collect");
    EXPECT_ANY_THROW(driver_.tap("questButton"));

    // The city takes a building's taps on its ground, at its foot.
    const CityBuildingView& mine =
        *Client::sharedInstance()->getCurCity()->getBuildingByID(kOreMine)->getBuildingView();
    // Just opened, the mine has dug up nothing, so the collect lesson has nothing to show; the upgrade lesson points
    // at the mine, whose ore, come meanwhile, waits until the lesson is past it, so the first tap opens its menu.
    ASSERT_TRUE(TutorialView::sharedInstance()->getArrow());
    EXPECT_EQ(mine.bubbleWorldBox().size.height, 0);
    driver_.tap(mine.toWorld({0, 20}));
    settle();
    EXPECT_THAT(server().receivedIds(), Not(Contains(proto::TechPickUp)));
    driver_.advance(0.5f);
    shot("lesson-upgrade-menu");
    ASSERT_TRUE(pointedAt(TutorialGetNodeName::CONTEXT_MENU_UPGRADE_BUTTON));
    driver_.tap(*pointedAt(TutorialGetNodeName::CONTEXT_MENU_UPGRADE_BUTTON));
    driver_.wait("BuildingUpgradeWindow");
    driver_.advance(0.5f);
    shot("lesson-upgrade-window");
    driver_.tap("BuildingUpgradeWindow/commonStateUpgradeButton");
    settle();
    EXPECT_THAT(server().receivedIds(), Contains(proto::CBUpgrade).Times(1));
    driver_.waitUntil([&] { return driver_.shows("TutorialPaperLayer/beginButton"); });
    shot("lesson-upgrade-done");
    driver_.tap("TutorialPaperLayer/beginButton");
    settle();
    // The lessons have no actions, so they do not start on the server; their ends are remembered there.
    EXPECT_THAT(completed(), testing::ElementsAre(2, 3));
    EXPECT_THAT(started(), Not(Contains(2)));
    EXPECT_EQ(Client::sharedInstance()->getCurCity()->getBuildingByID(kOreMine)->getLevel(), 2);
}

// The mine goes on digging while it is upgraded. While the lessons keep the town from the player's taps, its ore waits:
// a bubble that shows takes the tap that collects it.
TEST_F(LessonJourney, TheOreThatComesDuringTheUpgradeLessonShowsOnlyWhereATapCollectsIt) {
    enterAs(kStartTimeMs);
    driver_.wait("TutorialWindow/beginButton");
    driver_.advance(2);
    driver_.tap("TutorialWindow/beginButton");
    settle();
    driver_.advance(1);
    const CityBuildingView& mine =
        *Client::sharedInstance()->getCurCity()->getBuildingByID(kOreMine)->getBuildingView();
    ASSERT_TRUE(mine.isCanCollect());
    driver_.tap(mine.bubbleWorldBox().center());
    settle();
    driver_.leap(40);
    driver_.tap(mine.toWorld({0, 20}));
    settle();
    driver_.advance(0.5f);
    ASSERT_TRUE(pointedAt(TutorialGetNodeName::CONTEXT_MENU_UPGRADE_BUTTON)) << driver_.dump();
    driver_.tap(*pointedAt(TutorialGetNodeName::CONTEXT_MENU_UPGRADE_BUTTON));
    driver_.wait("BuildingUpgradeWindow");
    driver_.advance(0.5f);
    driver_.tap("BuildingUpgradeWindow/commonStateUpgradeButton");
    settle();
    const size_t collects = server().received<proto::TechPickUp_in>().size();
    // Through the upgrade, its end and the next lesson's first words.
    for (float seconds = 0; seconds < 30; seconds += 0.5f) {
        if (mine.isCanCollect() && mine.bubbleWorldBox().size.height > 0) {
            shot("lesson-ore-during-upgrade");
            driver_.tap(mine.bubbleWorldBox().center());
            settle();
            EXPECT_GT(server().received<proto::TechPickUp_in>().size(), collects)
                << "the ore shows " << seconds << " s into the upgrade, where a tap cannot collect it";
            break;
        }
        driver_.advance(0.5f);
        settle();
    }
}

// While the lessons keep the town from the player's taps, a bubble shows only where a tap collects it: the goods of the
// other mines wait, and show at the end of the lessons.
TEST_F(LessonJourney, WhileTheLessonsHoldTheTownOnlyTheGoodsThatALessonAsksForShow) {
    enterAs(kStartTimeMs);
    driver_.wait("TutorialWindow/beginButton");
    driver_.leap(120);
    EXPECT_THAT(townGoods(kOreMine).shown, testing::IsEmpty()) << "under the welcome window";
    EXPECT_THAT(townGoods(kOreMine).waiting, testing::Not(testing::IsEmpty()));
    driver_.tap("TutorialWindow/beginButton");
    settle();
    driver_.advance(1);
    shot("lesson-collect-alone");
    const CityBuildingView& mine = buildingView(kOreMine);
    EXPECT_TRUE(mine.isCanCollect()) << "the ore that the lesson asks for";
    const TownGoods held = townGoods(kOreMine);
    EXPECT_THAT(held.shown, testing::IsEmpty()) << "a bubble shows where a tap cannot collect it";
    ASSERT_THAT(held.waiting, testing::Not(testing::IsEmpty()));
    const CityBuildingView& other = buildingView(held.waiting.front());
    driver_.tap(other.toWorld({0, 20}));
    settle();
    EXPECT_THAT(server().receivedIds(), Not(Contains(proto::TechPickUp)));
}

TEST_F(LessonJourney, TheGoodsThatWaitedForTheLessonsShowAtTheirEnd) {
    enterAtLesson(kLastLesson);
    driver_.wait("TutorialWindow/beginButton");
    driver_.leap(120);
    const TownGoods held = townGoods(-1);
    EXPECT_THAT(held.shown, testing::IsEmpty());
    ASSERT_THAT(held.waiting, testing::Not(testing::IsEmpty()));
    driver_.tap("TutorialWindow/beginButton");
    settle();
    driver_.advance(1);
    ASSERT_FALSE(locked());
    EXPECT_THAT(townGoods(-1).shown, testing::ElementsAreArray(held.waiting));
}

TEST_F(LessonJourney, TheRewardLessonEndsOnTheQuestPushAndTheHelpLessonsAboutButtonOnlyCloses) {
    enterAs(kStartTimeMs, 3);
    EXPECT_FALSE(driver_.shows("QuestTable"));
    driver_.tap(*pointedAt(TutorialGetNodeName::HUD_QUEST_BUTTON));
    driver_.wait("QuestTable");
    driver_.advance(0.5f);
    shot("lesson-quest-list");
    driver_.tap("Deeper Shafts");
    driver_.wait("QuestView");
    driver_.tap("QuestView/buttonConfirm");
    settle();
    EXPECT_THAT(server().receivedIds(), Contains(proto::ClaimQuestReward).Times(1));
    EXPECT_FALSE(driver_.shows("QuestView"));

    // The next lesson leads to the quest under way, whose about button only closes its window meanwhile.
    driver_.advance(0.5f);
    EXPECT_TRUE(locked());
    driver_.tap(*pointedAt(TutorialGetNodeName::HUD_QUEST_BUTTON));
    driver_.wait("QuestTable");
    driver_.advance(0.5f);
    driver_.tap("The Armourer's Craft");
    driver_.wait("QuestView");
    driver_.advance(0.5f);
    shot("lesson-quest-help");
    driver_.tap("QuestView/buttonAbout");
    settle();
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("QuestView"));
    EXPECT_FALSE(driver_.shows("QuestTable"));
    EXPECT_FALSE(driver_.shows("BuildingUpgradeWindow"));
}

/// The player's quests that are finished, their rewards not yet claimed.
std::set<int64_t> finishedQuests() {
    std::set<int64_t> finished;
    for (const auto& [id, description] : StaticData::current().getQuestMap()) {
        if (QuestModel::isFinishedQuest(Client::sharedInstance()->getQuestModel()->getQuestEntity(id))) {
            finished.insert(id);
        }
    }
    return finished;
}

// The words, the quest and the camera agree: the quest that the reward lesson claims is the one that the upgrade before
// it finished, and the quest whose Show me the next lesson asks for is done where the lesson after leads.
TEST_F(LessonJourney, TheQuestLessonsClaimWhatTheUpgradeFinishedAndShowTheResearchThatComesNext) {
    // The quest whose row of the open list the lesson points at.
    const auto questPointedAt = [] {
        for (const auto& [id, description] : StaticData::current().getQuestMap()) {
            if (engine::Node* row = pointedAt(TutorialGetNodeName::QUEST_CELL, id); row && row == unlocked()) {
                return id;
            }
        }
        return int64_t{0};
    };
    enterAs(kStartTimeMs, 2);
    const std::set<int64_t> finishedBefore = finishedQuests();
    const CityBuildingView& mine = buildingView(kOreMine);
    driver_.tap(mine.toWorld({0, 20}));
    settle();
    driver_.advance(0.5f);
    driver_.tap(*pointedAt(TutorialGetNodeName::CONTEXT_MENU_UPGRADE_BUTTON));
    driver_.wait("BuildingUpgradeWindow");
    driver_.advance(0.5f);
    driver_.tap("BuildingUpgradeWindow/commonStateUpgradeButton");
    settle();
    driver_.waitUntil([&] { return driver_.shows("TutorialPaperLayer/beginButton"); });
    driver_.tap("TutorialPaperLayer/beginButton");
    settle();
    driver_.advance(0.5f);

    // The book holds more finished quests than the one that the upgrade finished, and the hint speaks of them all.
    EXPECT_GE(finishedQuests().size(), 2u);
    EXPECT_TRUE(driver_.shows("TutorialPaperLayer/Your finished quests wait in the quest book. Open it!"))
        << driver_.dump();
    driver_.tap(*pointedAt(TutorialGetNodeName::HUD_QUEST_BUTTON));
    driver_.wait("QuestTable");
    driver_.advance(0.5f);
    const int64_t claimed = questPointedAt();
    ASSERT_NE(claimed, 0) << driver_.dump();
    EXPECT_FALSE(finishedBefore.count(claimed)) << "the quest " << claimed << " was finished before the upgrade";
    EXPECT_TRUE(finishedQuests().count(claimed)) << "the upgrade did not finish the quest " << claimed;
    driver_.tap(*TutorialView::sharedInstance()->getTarget());
    driver_.wait("QuestView");
    driver_.advance(0.5f);
    driver_.tap("QuestView/buttonConfirm");
    settle();
    ASSERT_EQ(server().received<proto::ClaimQuestReward_in>().size(), 1u);
    EXPECT_EQ(server().received<proto::ClaimQuestReward_in>()[0].questid(), claimed);

    driver_.advance(0.5f);
    driver_.tap(*pointedAt(TutorialGetNodeName::HUD_QUEST_BUTTON));
    driver_.wait("QuestTable");
    driver_.advance(0.5f);
    const int64_t shown = questPointedAt();
    ASSERT_NE(shown, 0) << driver_.dump();
    // The hint speaks of knowledge and the academy, and so does the quest: the research that the next lesson starts.
    const pb::quest::QuestDescription& quest = StaticData::current().getQuestMap().at(shown);
    ASSERT_EQ(quest.objectives_size(), 1);
    EXPECT_EQ(quest.objectives(0).objectivetype(), pb::quest::OBJECTIVE_TASK_RESEARCH) << shown;
    driver_.tap(*TutorialView::sharedInstance()->getTarget());
    driver_.wait("QuestView");
    driver_.advance(0.5f);
    driver_.tap("QuestView/buttonAbout");
    settle();
    driver_.advance(1);
    EXPECT_FALSE(driver_.shows("QuestView"));
    EXPECT_EQ(lessonUnderWay(), 6);
    EXPECT_EQ(unlocked(), &buildingView(2)) << "the research lesson leads to the academy";
}

}  // namespace
