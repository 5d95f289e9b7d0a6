#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "city_command.pb.h"
#include "game.pb.h"

#include "engine/control/Button.h"
#include "engine/control/Control.h"
#include "engine/input/ColorLayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/text/Text.h"
#include "journeys/LessonJourney.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Unit.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/model/stat/Technology.h"
#include "logic/net/Router.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/TutorialModel.h"
#include "sandbox/features/Lessons.h"
#include "screens/barracks/BarracksCell.h"
#include "screens/city/CityView.h"
#include "screens/knowledge/CityStateKnowledge.h"
#include "screens/knowledge/KnoweledgeTableCell.h"
#include "screens/knowledge/KnoweledgeView.h"
#include "screens/speedup/SpeedupItemCell.h"
#include "screens/startup/toast/PopupMessagePanelView.h"
#include "support/DrawnPixels.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/window/button/LabelButton.h"

namespace {

using Name = TutorialGetNodeName;

constexpr int kBarracks = 1;
constexpr int kAcademy = 2;
constexpr int64_t kKnowledge = 202;
constexpr int64_t kUnit = 4993;
constexpr int64_t kResearchHourglass = 40322093;
constexpr int64_t kTrainingHourglass = 43694868;
constexpr int64_t kMinuteHourglass = 403;
constexpr int64_t kFiveMinuteHourglass = 404;
constexpr int64_t kResearch = 6;
constexpr int64_t kResearchSpeedUp = 7;
constexpr int64_t kHire = 8;
constexpr int64_t kHireSpeedUp = 9;
constexpr int64_t kDefence = 10;
constexpr float kResearchSeconds = 180;
constexpr char kDoneByItself[] =
    "TutorialPaperLayer/Done already! It finished by itself, so there is nothing left to speed up.";

/// The research and recruitment lessons of a new account, which follow the quest lessons.
class LessonTrainingJourney : public LessonJourney {
protected:
    /// Taps what the lesson points at.
    void tapPointed(Name name, int64_t id = 0) {
        engine::Node* node = pointedAt(name, id);
        ASSERT_TRUE(node) << "nothing answers " << static_cast<int>(name) << "\n" << driver_.dump();
        driver_.tap(*node);
        settle();
        driver_.advance(0.5f);
    }

    /// The largest node that holds `node` and is smaller than the screen.
    static const engine::Node& windowOf(const engine::Node& node) {
        const engine::Size screen = engine::Director::instance().windowSize();
        const engine::Node* window = &node;
        for (const engine::Node* each = &node; each->parent(); each = each->parent()) {
            const engine::Rect box = each->worldBoundingBox().intersection({{}, screen});
            if (box.size.width * box.size.height >= screen.width * screen.height * 0.95f) {
                break;
            }
            window = box.size.width > 0 && box.size.height > 0 ? each : window;
        }
        return *window;
    }

    static bool inState(CityStateId state) { return CityView::current()->isInState(state); }

    /// The Use buttons of the speed-up window's rows but that of `pointed`, that show whole.
    static void collectOtherUseButtons(engine::Node& node, const engine::Node* pointed,
                                       std::vector<engine::Button*>& out) {
        for (engine::Node* child : node.children()) {
            if (auto* row = dynamic_cast<SpeedupItemCell*>(child);
                row && row->isShown() && row->getModel() && row->getButtonUse() != pointed) {
                const engine::Rect box = row->getButtonUse()->worldBoundingBox();
                const engine::Size screen = engine::Director::instance().windowSize();
                if (box.minY() > 0 && box.maxY() < screen.height && row->getButtonUse()->isEnabled()) {
                    out.push_back(row->getButtonUse());
                }
            }
            collectOtherUseButtons(*child, pointed, out);
        }
    }

    static int knowledgeLevel() {
        const mclient::Technology* technology = Client::sharedInstance()->getCountry()->TechByID(kKnowledge);
        return technology ? technology->getLevel() : 0;
    }

    static int64_t gold() {
        return Client::sharedInstance()->getCurCity()->getCurrentAmount(cm::OT_RESOURCE, cm::GOLD);
    }

    static int reserve() {
        const mclient::Unit* stack = Client::sharedInstance()->getCurCity()->UnitByID(kUnit);
        return stack ? stack->getCount() : 0;
    }

    static KnoweledgeTableCell& knowledgeRow(int64_t id) {
        return *CityView::current()->getStateKnoweledge()->getTable()->getCellById(id);
    }

    /// The start of a lesson led from a building's menu: the quest button and the other building take no taps, and
    /// the lesson's building opens its menu, whose button the lesson points at.
    void openFromMenu(int64_t lesson, int building, int other, Name button, const std::string& shots) {
        EXPECT_EQ(lessonUnderWay(), lesson);
        shot(shots + "-building");
        EXPECT_ANY_THROW(driver_.tap("questButton"));
        tapBuilding(other);
        driver_.advance(0.5f);
        EXPECT_FALSE(driver_.shows("BuildingContextMenu"));
        tapBuilding(building);
        driver_.advance(0.5f);
        shot(shots + "-menu");
        tapPointed(button);
    }

    static int64_t trainingFinishMs() {
        int64_t finishMs = 0;
        for (const auto& [id, process] :
             Client::sharedInstance()->getCurCity()->getBuildingByID(kBarracks)->getProcesses()) {
            finishMs = std::max(finishMs, process.finishtimems());
        }
        return finishMs;
    }

    /// Speeds the training up as the lesson asks, from its row in the open barracks, after reading the speed-up window
    /// for that long, and gives the type of the hourglass that went.
    int64_t hourglassSpentOnTheTraining(float readingSeconds = 0) {
        tapPointed(Name::BARRACKS_CELL_SPEEDUP_BUTTON, kUnit);
        driver_.wait("SpeedupView");
        const engine::Ref<engine::Sprite> first = TutorialView::sharedInstance()->getArrow();
        driver_.leap(readingSeconds);
        const auto* pointed = pointedAt(Name::SPEEDUP_ITEM_USE_BUTTON, kTrainingHourglass);
        EXPECT_TRUE(pointed) << driver_.dump();
        if (!pointed) {
            return 0;
        }
        EXPECT_EQ(unlocked(), pointed) << "the arrow stands at the hourglass that the lesson asks for\n"
                                       << driver_.dump();
        const engine::Sprite* arrow = TutorialView::sharedInstance()->getArrow();
        EXPECT_TRUE(!first || first.get() == arrow || !first->parent()) << "one arrow, which has moved\n"
                                                                        << driver_.dump();
        // The window lists, in sight, what it lists outside the lessons.
        std::vector<engine::Button*> others;
        collectOtherUseButtons(*driver_.find("SpeedupView"), pointed, others);
        EXPECT_EQ(others.size(), 2u) << "the hourglasses of a minute, of five and of half an hour\n" << driver_.dump();
        tapPointed(Name::SPEEDUP_ITEM_USE_BUTTON, kTrainingHourglass);
        settle();
        driver_.advance(1);
        const auto used = server().received<proto::ItemsUse_in>();
        if (used.size() != 1u || used[0].items_size() != 1) {
            ADD_FAILURE() << "one hourglass is used, once";
            return 0;
        }
        const auto& items = Client::sharedInstance()->getInventory()->getItems();
        const auto item = items.find(used[0].items(0));
        EXPECT_TRUE(driver_.shows("TutorialPaperLayer/Once the troops are ready, close the barracks."))
            << "the hourglass ended the training\n"
            << driver_.dump();
        return item != items.end() ? item->second->getTypeId() : 0;
    }

    /// The research lesson, by the taps that it asks for.
    void research() {
        openFromMenu(kResearch, kAcademy, kBarracks, Name::CONTEXT_MENU_RESEARCH_BUTTON, "lesson-research");
        ASSERT_TRUE(inState(CityStateId::Knowledge));
        shot("lesson-research-learn");
        // The row comes into view; the others' buttons that show with it take no taps.
        int others = 0;
        for (const auto& row : CityView::current()->getStateKnoweledge()->getTable()->getCells()) {
            if (row->getKnowledgeId() != kKnowledge && row->isRunning()) {
                EXPECT_ANY_THROW(driver_.tap(*row->getLearnButton())) << row->getKnowledgeId();
                ++others;
            }
        }
        EXPECT_GT(others, 0);
        tapPointed(Name::KNOWLEDGE_LEARN_BUTTON, kKnowledge);
        const auto learnt = server().received<proto::TechUpgrade_in>();
        ASSERT_EQ(learnt.size(), 1u);
        EXPECT_EQ(learnt[0].technologyid(), kKnowledge);
        EXPECT_EQ(learnt[0].diamonds(), 0);
    }

    /// The research lesson and its speed-up's window: the Use of the hourglass that the lesson points at.
    engine::Node* researchUpToItsHourglass() {
        enterAfter(5);
        research();
        tapPointed(Name::KNOWLEDGE_SPEEDUP_BUTTON, kKnowledge);
        driver_.wait("SpeedupView");
        return pointedAt(Name::SPEEDUP_ITEM_USE_BUTTON, kResearchHourglass);
    }

    /// The recruitment lesson, by the taps that it asks for.
    void hire() {
        openFromMenu(kHire, kBarracks, kAcademy, Name::CONTEXT_MENU_RECRUIT_BUTTON, "lesson-hire");
        driver_.wait("BarracksWindow");
        driver_.advance(0.5f);
        shot("lesson-hire-window");
        EXPECT_ANY_THROW(driver_.tap("BarracksWindow/closeButton"));
        tapPointed(Name::BARRACKS_CELL_HIRE_BUTTON, kUnit);
        shot("lesson-hire-count");
        // The lesson takes the second Train alone: the count's slider takes no tap, so the words ask for none.
        EXPECT_ANY_THROW(driver_.tap("BarracksWindow/decrementButton"));
        EXPECT_TRUE(driver_.shows(
            "TutorialPaperLayer/Pikemen are the cheapest troops. Tap Train, then tap Train again to train them."))
            << driver_.dump();
        tapPointed(Name::BARRACKS_CELL_RECRUIT_BUTTON, kUnit);
        const auto hired = server().received<proto::UnitCreate_in>();
        ASSERT_EQ(hired.size(), 1u);
        EXPECT_EQ(hired[0].unittypeid(), kUnit);
        EXPECT_GT(hired[0].cnt(), 0);
        EXPECT_EQ(hired[0].diamonds(), 0);
    }
};

TEST_F(LessonTrainingJourney, TheResearchLessonStartsTheResearchAndItsSpeedUpEndsItAndClosesTheAcademy) {
    enterAfter(5);
    research();

    // The speed-up lesson begins in the open academy, at the running research's row.
    EXPECT_EQ(lessonUnderWay(), kResearchSpeedUp);
    shot("lesson-research-speedup");
    EXPECT_ANY_THROW(driver_.tap("closeButton"));
    tapPointed(Name::KNOWLEDGE_SPEEDUP_BUTTON, kKnowledge);
    driver_.wait("SpeedupView");
    shot("lesson-research-speedup-window");
    EXPECT_ANY_THROW(driver_.tap("SpeedupView/buttonSpeedup"));
    // One hourglass of those that the first lesson handed out ends the research, and the window closes by itself.
    tapPointed(Name::SPEEDUP_ITEM_USE_BUTTON, kResearchHourglass);
    EXPECT_FALSE(driver_.shows("SpeedupView"));
    settle();
    driver_.advance(1);
    EXPECT_EQ(server().received<proto::ItemsUse_in>().size(), 1u);
    EXPECT_EQ(knowledgeLevel(), 1);
    EXPECT_EQ(lessonUnderWay(), kResearchSpeedUp);
    shot("lesson-research-close");
    tapPointed(Name::KNOWLEDGE_CLOSE_BUTTON);
    EXPECT_TRUE(inState(CityStateId::Look));
    EXPECT_EQ(lessonUnderWay(), kHire);
}

TEST_F(LessonTrainingJourney, AResearchThatEndsBeforeItsSpeedUpEndsTheSpeedUpLessonInTheCity) {
    enterAfter(5);
    research();
    EXPECT_EQ(lessonUnderWay(), kResearchSpeedUp);
    // The player dawdles, and the research ends on its own: its row no longer offers a speed-up.
    driver_.advance(kResearchSeconds + 1);
    settle();
    driver_.advance(0.5f);
    EXPECT_EQ(knowledgeLevel(), 1);
    EXPECT_TRUE(inState(CityStateId::Look));
    // The lesson says what became of the research before it moves on.
    EXPECT_TRUE(driver_.shows(kDoneByItself)) << driver_.dump();
    driver_.tap("TutorialPaperLayer/beginButton");
    settle();
    driver_.advance(0.5f);
    EXPECT_EQ(lessonUnderWay(), kHire);
    EXPECT_TRUE(locked());
    tapBuilding(kBarracks);
    driver_.advance(0.5f);
    EXPECT_TRUE(pointedAt(Name::CONTEXT_MENU_RECRUIT_BUTTON));
}

TEST_F(LessonTrainingJourney, AnHourglassUsedAfterARestartWithAMinuteOfResearchLeftEndsItAtOnce) {
    enterAfter(5);
    research();
    EXPECT_EQ(lessonUnderWay(), kResearchSpeedUp);
    // The game is quit halfway through the research, and started again when about a minute of it is left.
    driver_.leap(kResearchSeconds / 2);
    restart();
    driver_.leap(kResearchSeconds / 2 - 64);
    settle();
    EXPECT_EQ(lessonUnderWay(), kResearchSpeedUp);
    openFromMenu(kResearchSpeedUp, kAcademy, kBarracks, Name::CONTEXT_MENU_RESEARCH_BUTTON, "lesson-research-again");
    ASSERT_TRUE(inState(CityStateId::Knowledge));
    tapPointed(Name::KNOWLEDGE_SPEEDUP_BUTTON, kKnowledge);
    driver_.wait("SpeedupView");
    tapPointed(Name::SPEEDUP_ITEM_USE_BUTTON, kResearchHourglass);
    settle();
    driver_.advance(1);
    EXPECT_EQ(server().received<proto::ItemsUse_in>().size(), 1u);
    EXPECT_EQ(knowledgeLevel(), 1);
    EXPECT_FALSE(driver_.shows(kDoneByItself));
    tapPointed(Name::KNOWLEDGE_CLOSE_BUTTON);
    EXPECT_EQ(lessonUnderWay(), kHire);
}

TEST_F(LessonTrainingJourney, TheRecruitmentLessonStartsATrainingAndItsSpeedUpEndsItAndClosesTheBarracks) {
    enterAfter(7);
    hire();

    // The speed-up lesson begins in the open barracks, at the training's row.
    EXPECT_EQ(lessonUnderWay(), kHireSpeedUp);
    shot("lesson-hire-speedup");
    const engine::Node* barracksClose = pointedAt(Name::BARRACKS_CLOSE_BUTTON);
    ASSERT_TRUE(barracksClose);
    tapPointed(Name::BARRACKS_CELL_SPEEDUP_BUTTON, kUnit);
    driver_.wait("SpeedupView");
    shot("lesson-hire-speedup-window");
    // The speed-up window darkens the barracks under it, so that of the two close buttons one reads as its own.
    const engine::Node* frame = driver_.find("SpeedupView")->parent();
    while (frame && !dynamic_cast<const AdvancedWindow*>(frame)) {
        frame = frame->parent();
    }
    ASSERT_TRUE(frame);
    const bool darkened = std::any_of(frame->children().begin(), frame->children().end(), [&](const auto& child) {
        const auto* layer = dynamic_cast<const engine::ColorLayer*>(child.get());
        return layer && layer->isVisible() && layer->opacity() > 0 &&
               layer->worldBoundingBox().contains(barracksClose->worldBoundingBox().center());
    });
    EXPECT_TRUE(darkened) << driver_.dump();
    EXPECT_ANY_THROW(driver_.tap("SpeedupView/buttonSpeedup"));
    // The player's own hourglasses of other kinds are not spent by a tap beside the arrow.
    std::vector<engine::Button*> others;
    collectOtherUseButtons(*driver_.find("SpeedupView"), pointedAt(Name::SPEEDUP_ITEM_USE_BUTTON, kTrainingHourglass),
                           others);
    ASSERT_FALSE(others.empty()) << driver_.dump();
    for (engine::Button* other : others) {
        EXPECT_ANY_THROW(driver_.tap(*other));
        settle();
    }
    EXPECT_THAT(server().received<proto::ItemsUse_in>(), testing::IsEmpty());
    tapPointed(Name::SPEEDUP_ITEM_USE_BUTTON, kTrainingHourglass);
    EXPECT_FALSE(driver_.shows("SpeedupView"));
    settle();
    driver_.advance(1);
    EXPECT_EQ(server().received<proto::ItemsUse_in>().size(), 1u);
    // The troops come only when the training ends, and then the lesson points at the way out.
    EXPECT_THAT(server().received<proto::UnitCreate_in>(), testing::SizeIs(1));
    shot("lesson-hire-close");
    EXPECT_EQ(lessonUnderWay(), kHireSpeedUp);
    tapPointed(Name::BARRACKS_CLOSE_BUTTON);
    EXPECT_FALSE(driver_.shows("BarracksWindow"));
    EXPECT_NE(lessonUnderWay(), kHireSpeedUp);
}

// The lesson hands out half-hour hourglasses, but the training has far less left: a smaller one does the work.
TEST_F(LessonTrainingJourney, TheTrainingSpeedUpSpendsTheSmallestHourglassThatEndsTheTraining) {
    enterAfter(7);
    hire();
    const float left = static_cast<float>(trainingFinishMs() - ProcessCenter::now()) / 1000;
    ASSERT_GT(left, 60) << "a first training takes more than a minute";
    ASSERT_LT(left, 300) << "and less than five";
    EXPECT_EQ(hourglassSpentOnTheTraining(), kFiveMinuteHourglass);
}

TEST_F(LessonTrainingJourney, AfterARestartWithSecondsOfTrainingLeftTheSpeedUpSpendsTheHourglassOfAMinute) {
    enterAfter(7);
    hire();
    driver_.leap(static_cast<float>(trainingFinishMs() - ProcessCenter::now()) / 1000 - 40);
    restart();
    openFromMenu(kHireSpeedUp, kBarracks, kAcademy, Name::CONTEXT_MENU_RECRUIT_BUTTON, "lesson-hire-late");
    driver_.wait("BarracksWindow");
    driver_.advance(0.5f);
    EXPECT_EQ(hourglassSpentOnTheTraining(), kMinuteHourglass);
}

// The player reads the speed-up window until less than a minute of the training is left, and a smaller hourglass than
// the one that the window first asked for now does the work.
TEST_F(LessonTrainingJourney, ASpeedUpWindowReadUntilAMinuteIsLeftSpendsTheHourglassOfAMinute) {
    enterAfter(7);
    hire();
    const float left = static_cast<float>(trainingFinishMs() - ProcessCenter::now()) / 1000;
    ASSERT_GT(left, 60) << "a first training takes more than a minute";
    EXPECT_EQ(hourglassSpentOnTheTraining(left - 40), kMinuteHourglass);
}

TEST_F(LessonTrainingJourney, ATrainingThatEndsBeforeItsSpeedUpEndsTheSpeedUpLessonInTheCity) {
    // Gold for a few troops only, which are soon trained.
    enterAfter(7, 100);
    hire();
    EXPECT_EQ(lessonUnderWay(), kHireSpeedUp);
    const int before = reserve();
    int64_t finishMs = 0;
    for (const auto& [id, process] :
         Client::sharedInstance()->getCurCity()->getBuildingByID(kBarracks)->getProcesses()) {
        finishMs = std::max(finishMs, process.finishtimems());
    }
    ASSERT_GT(finishMs, ProcessCenter::now());
    driver_.advance(static_cast<float>(finishMs - ProcessCenter::now()) / 1000 + 1);
    settle();
    driver_.advance(0.5f);
    EXPECT_GT(reserve(), before);
    // The barracks closes with the lesson, so that it covers nothing that the next one points at, and the lesson says
    // what became of the training before it moves on.
    EXPECT_FALSE(driver_.shows("BarracksWindow"));
    shot("lesson-hire-done-by-itself");
    EXPECT_TRUE(driver_.shows(kDoneByItself)) << driver_.dump();
    EXPECT_EQ(lessonUnderWay(), kHireSpeedUp);
    driver_.tap("TutorialPaperLayer/beginButton");
    settle();
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows(kDoneByItself));
    EXPECT_NE(lessonUnderWay(), kHireSpeedUp);
}

TEST_F(LessonTrainingJourney, ARestartWithTheTrainingAlmostDoneLeavesTheSpeedUpLessonWithAWordOfItsEnd) {
    enterAfter(7, 100);
    hire();
    int64_t finishMs = 0;
    for (const auto& [id, process] :
         Client::sharedInstance()->getCurCity()->getBuildingByID(kBarracks)->getProcesses()) {
        finishMs = std::max(finishMs, process.finishtimems());
    }
    // The game is away until the training has a few seconds left.
    driver_.leap(static_cast<float>(finishMs - ProcessCenter::now()) / 1000 - 4);
    restart();
    EXPECT_EQ(lessonUnderWay(), kHireSpeedUp);
    driver_.advance(6);
    settle();
    driver_.advance(0.5f);
    shot("lesson-hire-done-while-away");
    EXPECT_TRUE(driver_.shows(kDoneByItself)) << driver_.dump();
    EXPECT_FALSE(driver_.shows("BarracksWindow"));
    driver_.tap("TutorialPaperLayer/beginButton");
    settle();
    driver_.advance(0.5f);
    EXPECT_NE(lessonUnderWay(), kHireSpeedUp);
}

TEST_F(LessonTrainingJourney, ARestartBetweenTheTrainingAndItsSpeedUpLeadsBackToTheSpeedUpAndOnToTheNextLesson) {
    enterAfter(7);
    const int64_t before = gold();
    hire();
    // A first training takes what the barracks trains in a few minutes, and leaves gold to spend.
    EXPECT_GT(gold(), before / 2);
    const int64_t left = gold();

    restart();
    EXPECT_EQ(lessonUnderWay(), kHireSpeedUp);
    openFromMenu(kHireSpeedUp, kBarracks, kAcademy, Name::CONTEXT_MENU_RECRUIT_BUTTON, "lesson-hire-again");
    driver_.wait("BarracksWindow");
    driver_.advance(0.5f);
    shot("lesson-hire-again-window");
    EXPECT_TRUE(driver_.shows("TutorialPaperLayer/Training takes time. Speed it up!")) << driver_.dump();
    ASSERT_TRUE(pointedAt(Name::BARRACKS_CELL_SPEEDUP_BUTTON, kUnit));
    EXPECT_EQ(unlocked(), pointedAt(Name::BARRACKS_CELL_SPEEDUP_BUTTON, kUnit));
    tapPointed(Name::BARRACKS_CELL_SPEEDUP_BUTTON, kUnit);
    driver_.wait("SpeedupView");
    tapPointed(Name::SPEEDUP_ITEM_USE_BUTTON, kTrainingHourglass);
    settle();
    driver_.advance(1);
    EXPECT_TRUE(driver_.shows("TutorialPaperLayer/Once the troops are ready, close the barracks.")) << driver_.dump();
    tapPointed(Name::BARRACKS_CLOSE_BUTTON);
    EXPECT_FALSE(driver_.shows("BarracksWindow"));
    EXPECT_EQ(lessonUnderWay(), kDefence);
    // Nothing was trained or paid twice.
    EXPECT_THAT(server().received<proto::UnitCreate_in>(), testing::SizeIs(1));
    EXPECT_EQ(gold(), left);
}

TEST_F(LessonTrainingJourney, TheTrainingLessonIsNotTakenAgainWhileItsTroopsTrain) {
    enterAfter(7);
    hire();
    // The server has not heard that the lesson ended, as when the game was quit at once.
    server().with([](sandbox::Realm& realm) { realm.user().set_completed_beginner_tutorial_id(kResearchSpeedUp); });
    restart();
    EXPECT_EQ(lessonUnderWay(), kHireSpeedUp);
    EXPECT_FALSE(driver_.shows(
        "TutorialPaperLayer/Pikemen are the cheapest troops. Tap Train, then tap Train again to train them."));
    tapBuilding(kBarracks);
    driver_.advance(0.5f);
    tapPointed(Name::CONTEXT_MENU_RECRUIT_BUTTON);
    driver_.wait("BarracksWindow");
    driver_.advance(0.5f);
    EXPECT_EQ(unlocked(), pointedAt(Name::BARRACKS_CELL_SPEEDUP_BUTTON, kUnit));
}

/// The same lessons on a screen of one shape.
class LessonTrainingShapesJourney : public LessonTrainingJourney, public testing::WithParamInterface<engine::Size> {
protected:
    LessonTrainingShapesJourney() { engine::Director::instance().setFrameSize(GetParam()); }

    /// What the player reads or presses beside a window: the counters, the buttons of the screen and their words,
    /// where the window leaves them in sight.
    static void collectAround(const engine::Node& node, const engine::Node& window, std::vector<engine::Rect>& out) {
        const engine::Size screen = engine::Director::instance().windowSize();
        for (const engine::Node* child : node.children()) {
            if (!child->isVisible() || child == &window || child == TutorialView::sharedInstance()) {
                continue;
            }
            const auto* text = dynamic_cast<const engine::Text*>(child);
            const engine::Rect box = child->worldBoundingBox().intersection({{}, screen});
            const bool small = box.size.width * box.size.height < screen.width * screen.height / 10;
            if (small && ((text && !text->text().empty()) || dynamic_cast<const engine::Control*>(child))) {
                out.push_back(box);
            }
            collectAround(*child, window, out);
        }
    }

    /// The words of a window, but those of `skip`.
    static void collectWords(const engine::Node& node, const engine::Node& skip, std::vector<engine::Rect>& out) {
        for (const engine::Node* child : node.children()) {
            if (!child->isVisible() || child == &skip) {
                continue;
            }
            if (const auto* text = dynamic_cast<const engine::Text*>(child); text && !text->text().empty()) {
                out.push_back(child->worldBoundingBox());
            }
            collectWords(*child, skip, out);
        }
    }
};

TEST_P(LessonTrainingShapesJourney, TheArrowAtTheAcademysCloseButtonSwaysClearOfTheCountersTheButtonsAndTheWords) {
    enterAfter(5);
    research();
    tapPointed(Name::KNOWLEDGE_SPEEDUP_BUTTON, kKnowledge);
    driver_.wait("SpeedupView");
    tapPointed(Name::SPEEDUP_ITEM_USE_BUTTON, kResearchHourglass);
    settle();
    driver_.advance(1);
    engine::Node* close = pointedAt(Name::KNOWLEDGE_CLOSE_BUTTON);
    ASSERT_TRUE(close);
    ASSERT_EQ(unlocked(), close);
    const engine::Node& window = windowOf(*close);
    const engine::Rect windowBox = window.worldBoundingBox();
    std::vector<engine::Rect> around;
    collectAround(*engine::Director::instance().runningScene(), window, around);
    std::vector<engine::Rect> words;
    collectWords(window, *close, words);
    shot("lesson-research-close-arrow");
    const auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
        const engine::Rect common = a.intersection(b);
        return common.size.width > 0 && common.size.height > 0;
    };
    const auto within = [](const engine::Rect& outer, const engine::Rect& inner) {
        return outer.contains(inner.origin) && outer.contains({inner.maxX(), inner.maxY()});
    };
    const engine::Rect closeBox = close->worldBoundingBox();
    // Over a whole sway, in frames of the screen's rate; of the arrow's picture, the stem, without its clear rim.
    for (float left = 1.5f; left > 0; left -= 1.f / 30) {
        driver_.advance(1.f / 30);
        const engine::Sprite* arrow = TutorialView::sharedInstance()->getArrow();
        ASSERT_TRUE(arrow && arrow->parent());
        const engine::Rect box = arrow->worldBoundingBox();
        const bool upright = std::abs(std::remainder(arrow->rotation(), 180.f)) < 45;
        const engine::Rect stem =
            upright
                ? engine::Rect{{box.midX() - box.size.width / 4, box.minY()}, {box.size.width / 2, box.size.height}}
                : engine::Rect{{box.minX(), box.midY() - box.size.height / 4}, {box.size.width, box.size.height / 2}};
        const std::string where = std::to_string(stem.minX()) + "," + std::to_string(stem.minY()) + " " +
                                  std::to_string(stem.size.width) + "x" + std::to_string(stem.size.height);
        for (const engine::Rect& area : around) {
            // What the window hides, the arrow may lie over.
            EXPECT_FALSE(overlaps(stem, area) && !within(windowBox, stem.intersection(area)))
                << "the arrow at " << where << " lies over what stands at " << area.minX() << "," << area.minY() << " "
                << area.size.width << "x" << area.size.height << "\n"
                << driver_.dump();
        }
        for (const engine::Rect& area : words) {
            // What the button itself stands over is hidden already.
            EXPECT_FALSE(overlaps(stem, area) && !within(closeBox, stem.intersection(area)))
                << "the arrow at " << where << " hides a word of the academy at " << area.minX() << "," << area.minY()
                << " " << area.size.width << "x" << area.size.height << "\n"
                << driver_.dump();
        }
        if (HasFailure()) {
            break;
        }
    }
    tapPointed(Name::KNOWLEDGE_CLOSE_BUTTON);
    EXPECT_EQ(lessonUnderWay(), kHire);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LessonTrainingShapesJourney,
                         testing::Values(engine::Size{1024, 768}, engine::Size{1152, 864}, engine::Size{1280, 720},
                                         engine::Size{1560, 720}, engine::Size{1680, 720}, engine::Size{2000, 900}),
                         [](const testing::TestParamInfo<engine::Size>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace

namespace {

/// At the 4:3 of tablets, where the hint after a speed-up's hourglass first stood at the foot of the screen and then
/// leapt some 900 pixels to the close button, and the window whose close button it points at moved a few frames after
/// the server's answer.
class LessonTrainingTabletJourney : public LessonTrainingJourney, public testing::WithParamInterface<LessonShape> {
protected:
    LessonTrainingTabletJourney() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }

    /// Taps the hourglass that the lesson points at, and follows the next hint and the window of `close` frame by
    /// frame, from the frame that the tap's lift draws, as the speed-up window goes, until the lesson points at
    /// `close` and the work has `ended`, and half a second on: from its first frame each stands where it is read. A
    /// slow server, as a loaded one in real time, first answers nothing, then only the hourglass, and what its clock
    /// ends after it last.
    void followTheHintAfterTheHourglass(int64_t hourglass, Name close, const std::function<bool()>& ended,
                                        bool slowServer = false) {
        engine::Node* use = pointedAt(Name::SPEEDUP_ITEM_USE_BUTTON, hourglass);
        ASSERT_TRUE(use);
        if (slowServer) {
            server().hold();
        }
        driver_.tap(*use);
        std::optional<engine::Rect> first;
        int64_t firstHint = 0;
        std::optional<engine::Rect> firstWindow;
        const auto where = [](const engine::Rect& box) {
            return std::to_string(box.minX()) + "," + std::to_string(box.minY()) + " " +
                   std::to_string(box.size.width) + "x" + std::to_string(box.size.height);
        };
        const auto look = [&](int frame) {
            if (const engine::Node* button = pointedAt(close); button && !driver_.shows("SpeedupView")) {
                const engine::Rect window = windowOf(*button).worldBoundingBox();
                firstWindow = firstWindow.value_or(window);
                EXPECT_TRUE(std::hypot(window.minX() - firstWindow->minX(), window.minY() - firstWindow->minY()) < 1 &&
                            std::abs(window.size.width - firstWindow->size.width) < 1 &&
                            std::abs(window.size.height - firstWindow->size.height) < 1)
                    << "frame " << frame << ": the window first stood at " << where(*firstWindow) << ", now at "
                    << where(window);
            }
            const TutorialPaperLayer* hint = TutorialView::sharedInstance()->getHintTextLayer();
            if (!hint || !hint->parent() || !hint->isVisible()) {
                return;
            }
            const engine::Rect paper = hint->getTextBox()->worldBoundingBox();
            if (!first) {
                first = paper;
                firstHint = hint->getLocId().value;
            }
            EXPECT_LT(std::hypot(paper.minX() - first->minX(), paper.minY() - first->minY()), 1.f)
                << "frame " << frame << ": the hint " << hint->getLocId().value << " moved from the place of the hint "
                << firstHint << ", " << where(*first) << " to " << where(paper);
        };
        look(0);
        shot("lesson-hourglass-used");
        int frame = 1;
        for (int after = 0; after < 15 && frame < 150 && !HasFailure(); ++frame) {
            if (slowServer && frame >= 10 && frame < 60 && !Router::sharedInstance()->isIdle()) {
                server().trickle(32);
            } else if (slowServer && frame == 60) {
                server().resume();
            }
            driver_.advance(drive::Driver::kFrameSeconds);
            look(frame);
            after = unlocked() == pointedAt(close) && ended() ? after + 1 : 0;
        }
        ASSERT_TRUE(first) << "a hint follows the hourglass";
        ASSERT_EQ(unlocked(), pointedAt(close));
        EXPECT_TRUE(ended()) << "the hourglass ends the work";
    }
};

}  // namespace

TEST_P(LessonTrainingTabletJourney, TheHintAfterTheTrainingsHourglassAndTheBarracksStandStillFromTheirFirstFrame) {
    enterAfter(7);
    hire();
    tapPointed(Name::BARRACKS_CELL_SPEEDUP_BUTTON, kUnit);
    driver_.wait("SpeedupView");
    const int before = reserve();
    followTheHintAfterTheHourglass(kTrainingHourglass, Name::BARRACKS_CLOSE_BUTTON, [&] { return reserve() > before; });
    shot("lesson-hire-close-hint");
}

TEST_P(LessonTrainingTabletJourney, TheHintAfterTheResearchsHourglassAndTheAcademyStandStillFromTheirFirstFrame) {
    enterAfter(5);
    research();
    tapPointed(Name::KNOWLEDGE_SPEEDUP_BUTTON, kKnowledge);
    driver_.wait("SpeedupView");
    followTheHintAfterTheHourglass(kResearchHourglass, Name::KNOWLEDGE_CLOSE_BUTTON,
                                   [] { return knowledgeLevel() > 0; });
    shot("lesson-research-close-hint");
    tapPointed(Name::KNOWLEDGE_CLOSE_BUTTON);
    EXPECT_EQ(lessonUnderWay(), kHire);
}

TEST_P(LessonTrainingTabletJourney, TheHintAfterTheTrainingsHourglassAndTheBarracksStandStillOnASlowServer) {
    enterAfter(7);
    hire();
    tapPointed(Name::BARRACKS_CELL_SPEEDUP_BUTTON, kUnit);
    driver_.wait("SpeedupView");
    const int before = reserve();
    followTheHintAfterTheHourglass(
        kTrainingHourglass, Name::BARRACKS_CLOSE_BUTTON, [&] { return reserve() > before; }, true);
}

TEST_P(LessonTrainingTabletJourney, TheHintAfterTheResearchsHourglassAndTheAcademyStandStillOnASlowServer) {
    enterAfter(5);
    research();
    tapPointed(Name::KNOWLEDGE_SPEEDUP_BUTTON, kKnowledge);
    driver_.wait("SpeedupView");
    followTheHintAfterTheHourglass(
        kResearchHourglass, Name::KNOWLEDGE_CLOSE_BUTTON, [] { return knowledgeLevel() > 0; }, true);
}

// The hint asks for the close once the research is done, and stands there from the hourglass's tap: a player who
// closes the academy as soon as the game takes his touch again, with the research's end still on its way, is led on
// to the recruitment lesson once it has come.
TEST_F(LessonTrainingJourney, AnAcademyClosedBeforeTheResearchsEndHasComeLeadsOnOnceItComes) {
    if (repliesDelayed()) {
        GTEST_SKIP() << "it holds the research's end itself, which late replies let out";
    }
    engine::Node* use = researchUpToItsHourglass();
    ASSERT_TRUE(use);
    server().hold();
    driver_.tap(*use);
    for (int frame = 0; frame < 600 && !Router::sharedInstance()->isIdle(); ++frame) {
        server().trickle(1);
        driver_.advance(drive::Driver::kFrameSeconds);
    }
    ASSERT_TRUE(Router::sharedInstance()->isIdle());
    ASSERT_EQ(knowledgeLevel(), 0) << "the research's end is still held";
    ASSERT_EQ(unlocked(), pointedAt(Name::KNOWLEDGE_CLOSE_BUTTON));
    driver_.tap(*unlocked());
    EXPECT_TRUE(inState(CityStateId::Look));
    EXPECT_EQ(lessonUnderWay(), kResearchSpeedUp) << "the lesson waits for the research's end";
    server().resume();
    settle();
    driver_.advance(1);
    EXPECT_EQ(knowledgeLevel(), 1);
    EXPECT_EQ(lessonUnderWay(), kHire);
    EXPECT_FALSE(driver_.shows("TutorialPaperLayer/Once the research is done, close this window.")) << driver_.dump();
}

INSTANTIATE_TEST_SUITE_P(Shapes, LessonTrainingTabletJourney,
                         testing::Values(LessonShape{1024, 768}, LessonShape{2048, 1536}, LessonShape{2224, 1668}),
                         lessonShapeName);

namespace {

/// At 4:3 on a small tablet, where the barracks of the lessons leaves no room above it for the answer to a press.
class LessonTrainingSmallTabletJourney : public LessonTrainingJourney {
protected:
    LessonTrainingSmallTabletJourney() { engine::Director::instance().setFrameSize({1024, 768}); }
};

}  // namespace

// The hint stands above the barracks, so the hourglass's banner goes below it: in its column, its words wholly off it
// and on the screen, not off centre across the window's right edge.
TEST_F(LessonTrainingSmallTabletJourney, TheBannerOfTheTrainingsHourglassStandsInTheBarracksColumn) {
    enterAfter(7);
    hire();
    hourglassSpentOnTheTraining();
    driver_.waitUntil([&] { return driver_.shows("PopupMessagePanelView/Spent:"); }, "the hourglass's banner");
    driver_.advance(0.5f);
    std::vector<const engine::Node*> rows;
    for (const auto& row : driver_.wait("PopupMessagePanelView").children()) {
        if (row->isVisible() && dynamic_cast<const PopupMessageView*>(row.get())) {
            rows.push_back(row.get());
        }
    }
    const engine::Rect words = DrawnPixels(rows).box();
    const engine::Rect barracks = driver_.wait("BarracksWindow").worldBoundingBox();
    const engine::Size screen = engine::Director::instance().windowSize();
    shot("lesson-hire-spent-at-four-by-three");
    EXPECT_GE(words.minX(), barracks.minX());
    EXPECT_LE(words.maxX(), barracks.maxX());
    EXPECT_GE(words.minY(), 0);
    EXPECT_TRUE(words.maxY() <= barracks.minY() || words.minY() >= barracks.maxY()) << "on the barracks' rows";
    EXPECT_LE(words.maxY(), screen.height);
}

namespace {

/// At the low 2:1 of a phone and the 4:3 of a tablet, where the research's row went on running for some frames after
/// the hourglass that the lesson asks for, while the lesson's next hint already spoke of it as done.
class LessonResearchRowJourney : public LessonTrainingJourney, public testing::WithParamInterface<LessonShape> {
protected:
    LessonResearchRowJourney() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }
};

}  // namespace

TEST_P(LessonResearchRowJourney, TheResearchsRowShowsItsNextLevelInTheFrameThatTheHintAsksForTheClose) {
    engine::Node* use = researchUpToItsHourglass();
    ASSERT_TRUE(use);
    const KnoweledgeTableCell& row = knowledgeRow(kKnowledge);
    const auto showsTheNextLevel = [&] {
        return row.getCostLayer()->isVisible() && !row.getCostLayerEnabled()->isVisible() &&
               row.getLevelLabel()->text().starts_with("1 ");
    };
    const auto describe = [&] {
        return "running " + std::to_string(row.getCostLayerEnabled()->isVisible()) + " \"" +
               row.getTimeLabel()->text() + "\", speed-up " + std::to_string(row.getSpeedupButton()->isVisible()) +
               ", level \"" + row.getLevelLabel()->text() + "\"";
    };
    driver_.tap(*use);
    // In steps of a frame, from the tap until the research's end has come and some frames on: whenever the hint asks
    // for the close once the research is done, the row shows it done.
    int hinted = 0;
    int after = 0;
    for (int frame = 0; frame < 300 && after < 15; ++frame) {
        if (driver_.shows("TutorialPaperLayer/Once the research is done, close this window.")) {
            if (hinted++ == 0) {
                shot("lesson-research-row-as-the-hint-moves");
            }
            EXPECT_TRUE(showsTheNextLevel()) << "frame " << frame << ": " << describe();
        }
        after = knowledgeLevel() == 1 ? after + 1 : 0;
        driver_.advance(drive::Driver::kFrameSeconds);
    }
    EXPECT_GT(hinted, 0) << "the hint asks for the close";
    EXPECT_EQ(knowledgeLevel(), 1);
    EXPECT_TRUE(showsTheNextLevel()) << describe();
    tapPointed(Name::KNOWLEDGE_CLOSE_BUTTON);
    EXPECT_EQ(lessonUnderWay(), kHire);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LessonResearchRowJourney,
                         testing::Values(LessonShape{1264, 600}, LessonShape{2048, 1536}), lessonShapeName);

namespace {

/// At the small 16:9 and the large 4:3 of the shapes that players met the lag at, where the training's row went on
/// training, time, speed-up and all, for some frames after the hourglass that the lesson asks for had been spent and
/// said so.
class LessonTrainingRowJourney : public LessonTrainingJourney, public testing::WithParamInterface<LessonShape> {
protected:
    LessonTrainingRowJourney() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }

    static BarracksCell* trainingRow(engine::Node& node) {
        if (auto* row = dynamic_cast<BarracksCell*>(&node);
            row && row->getManager() && row->getManager()->getUnitTypeId() == kUnit) {
            return row;
        }
        for (engine::Node* child : node.children()) {
            if (BarracksCell* row = trainingRow(*child)) {
                return row;
            }
        }
        return nullptr;
    }
};

}  // namespace

TEST_P(LessonTrainingRowJourney, TheTrainingsRowShowsItsTroopsWheneverTheHourglassIsToldSpent) {
    enterAfter(7);
    hire();
    tapPointed(Name::BARRACKS_CELL_SPEEDUP_BUTTON, kUnit);
    driver_.wait("SpeedupView");
    engine::Node* use = pointedAt(Name::SPEEDUP_ITEM_USE_BUTTON, kTrainingHourglass);
    ASSERT_TRUE(use);
    BarracksCell* row = trainingRow(driver_.wait("BarracksWindow"));
    ASSERT_NE(row, nullptr);
    const engine::Ref<BarracksCell> held = row;
    const int before = reserve();
    const int64_t training = row->getManager()->getRecruitingCount();
    ASSERT_GT(training, 0);
    const auto showsTheTroops = [&] {
        return row->getManager()->getState() == BarracksCellManager::READY && row->getDoButton()->isVisible() &&
               !row->getCancelButton()->isVisible() &&
               row->getReservedLabel()->text() == std::to_string(before + training);
    };
    const auto describe = [&] {
        return "state " + std::to_string(row->getManager()->getState()) + ", time \"" + row->getTimeLabel()->text() +
               "\", cancel shown " + std::to_string(row->getCancelButton()->isVisible()) + ", reserve \"" +
               row->getReservedLabel()->text() + "\"";
    };
    driver_.tap(*use);
    // In steps of a frame, from the tap until the troops have come and some frames on: whenever the hourglass is told
    // spent, or the hint asks for the close once the troops are ready, the row shows them in the reserve.
    int told = 0;
    int after = 0;
    for (int frame = 0; frame < 300 && after < 15; ++frame) {
        const bool spent = driver_.shows("PopupMessagePanelView/Spent:");
        if (spent || driver_.shows("TutorialPaperLayer/Once the troops are ready, close the barracks.")) {
            if (spent && told++ == 0) {
                shot("lesson-training-row-as-the-hourglass-is-told-spent");
            }
            EXPECT_TRUE(showsTheTroops()) << "frame " << frame << ": " << describe();
        }
        after = reserve() == before + training ? after + 1 : 0;
        driver_.advance(drive::Driver::kFrameSeconds);
    }
    EXPECT_GT(told, 0) << "the hourglass is told spent";
    EXPECT_EQ(reserve(), before + training);
    EXPECT_TRUE(showsTheTroops()) << describe();
}

INSTANTIATE_TEST_SUITE_P(Shapes, LessonTrainingRowJourney,
                         testing::Values(LessonShape{1176, 664}, LessonShape{2224, 1668}), lessonShapeName);
