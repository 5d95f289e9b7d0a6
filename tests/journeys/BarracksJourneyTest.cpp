#include <functional>

#include <gmock/gmock.h>

#include "engine/control/TableView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Bill.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Unit.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/quest/TaskCenter.h"
#include "logic/platform/Settings.h"
#include "logic/rules/StaticData.h"
#include "screens/barracks/BarracksCell.h"
#include "screens/barracks/BarracksWindow.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "support/Drawn.h"
#include "support/HeldAnswer.h"
#include "support/JourneyTest.h"
#include "support/Stores.h"
#include "support/TestScreen.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/window/ManageableTable.h"
#include "ui/window/bill/PricePanel.h"
#include "ui/window/button/LabelButton.h"

namespace {

namespace stat = pb::statvalue;
using State = BarracksCellManager::State;

constexpr int kBarracks = 1;
constexpr int64_t kBarracksType = 1700;
constexpr int64_t kPikemen = 4993;
constexpr int64_t kCrossbowmen = 5008;
constexpr int64_t kValkyries = 4928;
constexpr int64_t kPikemanKnowledge = 101;

void setStat(google::protobuf::RepeatedPtrField<stat::LevelStep>& steps, int level, stat::StatName name,
             int64_t value) {
    for (stat::LevelStep& step : steps) {
        if (step.level() != level) {
            continue;
        }
        for (stat::StatValue& each : *step.mutable_stats()) {
            if (each.statname() == name) {
                each.set_value(value);
                each.set_valuedivider(1);
                return;
            }
        }
        stat::StatValue& added = *step.add_stats();
        added.set_statname(name);
        added.set_value(value);
        added.set_valuetype(cm::BASE);
    }
}

/// The daily task "Train recruits", of three units, under way with one.
constexpr int64_t kRecruitsTask = 7802;

class BarracksJourney : public JourneyTest {
protected:
    /// The frame of the speed-up window on screen.
    const engine::Node& speedupWindow() {
        const engine::Node* node = &driver_.wait("SpeedupView");
        while (node->parent() && !dynamic_cast<const AdvancedWindow*>(node)) {
            node = node->parent();
        }
        return *node;
    }

    BarracksJourney() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        server().with([](sandbox::Realm& realm) { realm.city().clear_walkers(); });
    }

    static City& city() { return *Client::sharedInstance()->getCurCity(); }

    /// Pikemen of 100 gold and 3000 s each, a barracks that trains for 2 hours at most, and 450 gold.
    void trainSlowPikemen() {
        server().with([](sandbox::Realm& realm) {
            auto& data = realm.world().data;
            auto& steps = *sandbox::findById(*data.mutable_knowledges(), kPikemanKnowledge)->mutable_levelsteps();
            setStat(steps, 1, stat::PRODUCTIVITY_UNIT_PRICE_GOLD, 100);
            setStat(steps, 1, stat::PRODUCTIVITY_UNIT_PRICE_ORE, 0);
            setStat(steps, 1, stat::UNIT_DELIVERY_TIME_SEC, 3000);
            setStat(*sandbox::findById(*data.mutable_buildingtypes(), kBarracksType)->mutable_levelsteps(), 2,
                    stat::MAX_UNIT_CREATION_TIME, 2);
        });
        setGold(450);
    }

    void setGold(int64_t count) {
        server().with([=](sandbox::Realm& realm) {
            for (cm::Account& account : *realm.city().mutable_accounts()) {
                if (account.resource() == cm::GOLD) {
                    account.set_count(count);
                }
            }
        });
    }

    void openBarracks() {
        CityBuildingView& view = *city().getBuildingByID(kBarracks)->getBuildingView();
        CityView::current()->getZoomedLayer()->fastLookTo(view.position());
        driver_.tap(view.toWorld({0, 20}));
        driver_.advance(0.4f);
        press("BuildingContextMenu/Train");
        driver_.wait("BarracksWindow");
    }

    /// From the city: two pikemen set to train, and the speed-up that the training's row opens a second later.
    void openSpeedUpOfATraining() {
        enterCity();
        openBarracks();
        press(*row(kPikemen).getDoButton());
        press(*row(kPikemen).getDoButton());
        driver_.advance(1);
        press(*row(kPikemen).getDoButton());
        driver_.wait("SpeedupView");
    }

    engine::TableView& table() {
        engine::TableView* found = nullptr;
        walk(driver_.wait<BarracksWindow>("BarracksWindow"), [&](engine::Node& node) {
            if (!found) {
                found = dynamic_cast<engine::TableView*>(&node);
            }
        });
        if (!found) {
            throw std::runtime_error("the barracks has no table");
        }
        return *found;
    }

    /// The row of a unit type, scrolled into view as a finger would.
    BarracksCell& row(int64_t unitTypeId) {
        engine::TableView& rows = table();
        const auto& managers = driver_.wait<BarracksWindow>("BarracksWindow").getManager()->getCellManagerVector();
        for (size_t index = 0; index < managers.size(); ++index) {
            if (managers[index]->getUnitTypeId() != unitTypeId) {
                continue;
            }
            // A row that comes into view anew is bound again, and forgets a count that it was choosing.
            if (!rows.cellAtIndex(index)) {
                const float height = ManageableTable<BarracksCell, BarracksCellManager>::getCellSize().height;
                rows.setContentOffsetClamped({0, -static_cast<float>(index) * height});
                driver_.advance(0.1f);
            }
            if (auto* cell = dynamic_cast<BarracksCell*>(rows.cellAtIndex(index))) {
                return *cell;
            }
        }
        throw std::runtime_error("no row of unit type " + std::to_string(unitTypeId));
    }

    /// Lets the barracks' training end by leaps of half a minute, and the screen take it in.
    void leapPastTheTraining() {
        driver_.waitUntil(
            [&] {
                driver_.leap(30);
                return (city().getBuildingByID(kBarracks)->getState() & pb::process::PRODUCING) == 0;
            },
            7200);
        settle();
        driver_.advance(0.5f);
    }

    void press(const std::string& name) {
        driver_.tap(name);
        settle();
        driver_.advance(0.2f);
    }
    void press(engine::Node& node) {
        driver_.tap(node);
        settle();
        driver_.advance(0.2f);
    }

private:
    static void walk(engine::Node& node, const std::function<void(engine::Node&)>& visit) {
        visit(node);
        for (engine::Node* child : node.children()) {
            walk(*child, visit);
        }
    }
};

TEST_F(BarracksJourney, ChoosesTheCountThatFitsTrainsItAndShowsTheTraining) {
    trainSlowPikemen();
    enterCity();
    openBarracks();
    shot("barracks");

    press(*row(kPikemen).getDoButton());
    const auto& pikemen = row(kPikemen).getManager();
    ASSERT_EQ(pikemen->getState(), State::CHOOSING);
    // The time limit allows ceil(7200 / 3000) units, and 450 gold would pay for 4.
    EXPECT_EQ(pikemen->getRecruitSliderBarManager()->getMaxValue(), 3);
    EXPECT_EQ(pikemen->getRecruitSliderBarManager()->getValue(), 3);
    EXPECT_TRUE(driver_.shows("300"));
    shot("barracks-choosing");

    // Only one row chooses at a time.
    press(*row(kCrossbowmen).getDoButton());
    EXPECT_EQ(row(kCrossbowmen).getManager()->getState(), State::CHOOSING);
    EXPECT_EQ(pikemen->getState(), State::READY);
    press(*row(kPikemen).getDoButton());
    EXPECT_EQ(row(kCrossbowmen).getManager()->getState(), State::READY);

    press(*row(kPikemen).getDoButton());
    const auto sent = server().received<proto::UnitCreate_in>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].unittypeid(), kPikemen);
    EXPECT_EQ(sent[0].cnt(), 3);
    EXPECT_EQ(sent[0].buildingid(), kBarracks);
    EXPECT_TRUE(sent[0].has_diamonds());
    EXPECT_EQ(sent[0].diamonds(), 0);

    driver_.advance(1);
    BarracksCell& training = row(kPikemen);
    EXPECT_EQ(training.getManager()->getState(), State::RECRUITING);
    EXPECT_EQ(training.getManager()->getRecruitingCount(), 3);
    EXPECT_TRUE(training.getCancelButton()->isVisible());
    EXPECT_TRUE(training.getDoButton()->isVisible());
    const std::string countdown = training.getTimeLabel()->text();
    driver_.advance(61);
    EXPECT_NE(training.getTimeLabel()->text(), countdown);
    shot("barracks-training");
}

TEST_F(BarracksJourney, ARefusedTrainingLeavesTheRowChoosing) {
    enterCity();
    openBarracks();
    server().refuse(proto::UnitCreate, cm::LOW_MONEY);
    press(*row(kPikemen).getDoButton());
    press(*row(kPikemen).getDoButton());
    EXPECT_EQ(server().received<proto::UnitCreate_in>().size(), 1u);
    driver_.advance(1);
    EXPECT_EQ(row(kPikemen).getManager()->getState(), State::CHOOSING);
}

TEST_F(BarracksJourney, CancelsATrainingWithItsProcess) {
    enterCity();
    openBarracks();
    press(*row(kPikemen).getDoButton());
    press(*row(kPikemen).getDoButton());
    driver_.advance(1);
    std::string ftId;
    for (const auto& [key, process] : city().getBuildingByID(kBarracks)->getProcesses()) {
        if (process.buildingstate() == pb::process::PRODUCING) {
            ftId = process.ftid();
        }
    }
    ASSERT_FALSE(ftId.empty());
    press(*row(kPikemen).getCancelButton());
    shot("barracks-cancel");
    press("DialogWindow/Yes");
    const auto cancelled = server().received<proto::UnitCreateCancel_in>();
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0].buildingid(), kBarracks);
    EXPECT_EQ(cancelled[0].ftid(), ftId);
    driver_.advance(1);
    EXPECT_EQ(row(kPikemen).getManager()->getState(), State::READY);
}

TEST_F(BarracksJourney, WithoutGoldOneUnitIsBoughtWithDiamonds) {
    setGold(0);
    enterCity();
    openBarracks();
    press(*row(kPikemen).getDoButton());
    const auto& pikemen = row(kPikemen).getManager();
    EXPECT_EQ(pikemen->getRecruitUnitCount(), 1);
    press(*row(kPikemen).getDoButton());
    EXPECT_TRUE(driver_.shows("Not enough resources"));
    shot("barracks-diamonds");
    const int diamonds = static_cast<int>(StaticData::current()
                                              .getDiamondPriceForMissedResourcesInCity(pikemen->calculatePriceBill(1))
                                              ->getCountOfBillItem(BillItemType::RESOURCE, cm::DIAMOND));
    ASSERT_GT(diamonds, 0);
    driver_.tap("DialogWindow/Yes");
    awaitRequests<proto::UnitCreate_in>(1);
    const auto sent = server().received<proto::UnitCreate_in>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cnt(), 1);
    EXPECT_EQ(sent[0].diamonds(), diamonds);
    // The training of one pikeman is short: it is read as the answer starts it, not after a settle that a slow
    // server's later replies may take past its end.
    driver_.waitUntil([&] { return row(kPikemen).getManager()->getState() == State::RECRUITING; }, "the training");
}

TEST_F(BarracksJourney, ASpeedUpFinishesTheTrainingIntoTheReserve) {
    enterCity();
    openBarracks();
    const int64_t before = row(kPikemen).getManager()->getReservedUnitCount();
    press(*row(kPikemen).getDoButton());
    const int64_t count = row(kPikemen).getManager()->getRecruitUnitCount();
    press(*row(kPikemen).getDoButton());
    driver_.advance(1);
    press(*row(kPikemen).getDoButton());
    driver_.wait("SpeedupView");
    shot("barracks-speedup");
    press("SpeedupView/buttonSpeedup");
    const auto used = server().received<proto::ItemsUse_in>();
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].subject(), cm::OT_UNIT);
    EXPECT_EQ(used[0].spec(), kBarracks);
    driver_.advance(1);
    settle();
    driver_.advance(1);
    EXPECT_EQ(row(kPikemen).getManager()->getState(), State::READY);
    EXPECT_EQ(row(kPikemen).getManager()->getReservedUnitCount(), before + count);
}

TEST_F(BarracksJourney, TheDailyTaskOfRecruitsCountsTheUnitsThatAnOrderTrains) {
    testScreen::resize(window_, {1176, 664});
    enterCity();
    openBarracks();
    press(*row(kPikemen).getDoButton());
    const int64_t count = row(kPikemen).getManager()->getRecruitUnitCount();
    ASSERT_GE(count, 2) << "one order of two units or more finishes the task that one unit has begun";
    press(*row(kPikemen).getDoButton());
    driver_.waitUntil([&] { return row(kPikemen).getManager()->getState() == State::READY; }, "the training to end",
                      3600);
    settle();
    driver_.back();
    settle();
    driver_.tap("notificationButton");
    driver_.wait("NotificationWindow");
    driver_.tap("Daily tasks");
    settle();
    shot("daily-task-recruits");
    // The task was begun with one unit: the order finishes it, and its row offers its key points.
    const TaskModel* task = Client::sharedInstance()->getTaskCenter()->getRandomTasks().at(kRecruitsTask).get();
    EXPECT_EQ(task->getCurrent(), 3);
    EXPECT_TRUE(task->getComplete());
    EXPECT_TRUE(driver_.shows("DailyQuestCell/doButton/Collect"));
}

// The banner of the hourglasses spent stands beside the barracks; closing it while the banner shows leaves the banner
// where it is read.
TEST_F(BarracksJourney, TheBannerOfTheHourglassesSpentStaysWhereItIsReadWhenTheBarracksCloses) {
    openSpeedUpOfATraining();
    // The hourglasses of a minute, one after the other, until the training is done and the window goes.
    for (int used = 0; used < 4 && driver_.shows("SpeedupView"); ++used) {
        driver_.tap("buttonUse");
        settle();
        driver_.advance(0.5f);
    }
    driver_.waitUntil([&] { return driver_.shows("PopupMessagePanelView/Spent:"); });
    driver_.advance(0.5f);
    const engine::Node& panel = driver_.wait("PopupMessagePanelView");
    const engine::Point placed = panel.toWorld({});
    shot("spent-beside-barracks");
    driver_.tap("BarracksWindow/closeButton");
    for (int frame = 0; frame < 30 && driver_.shows("PopupMessagePanelView/Spent:"); ++frame) {
        driver_.advance(1.0f / 30);
        EXPECT_EQ(panel.toWorld({}), placed) << "frame " << frame;
    }
    EXPECT_FALSE(driver_.shows("BarracksWindow"));
}

// The barracks stays under the speed-up window, which covers it, its close button included: a tap where that stood
// closes neither window, and a tap outside or the back key closes the speed-up window alone, and the next one the
// barracks.
TEST_F(BarracksJourney, UnderTheSpeedUpWindowTheBarracksCloseButtonClosesOnlyTheSpeedUpWindow) {
    enterCity();
    openBarracks();
    press(*row(kPikemen).getDoButton());
    press(*row(kPikemen).getDoButton());
    driver_.advance(1);
    const engine::Point barracksClose = driver_.wait("BarracksWindow/closeButton").worldBoundingBox().center();
    enum class Way { OnTheCloseButtonsPlace, Outside, Back };
    for (const Way way : {Way::OnTheCloseButtonsPlace, Way::Outside, Way::Back}) {
        const auto name = [&] { return way == Way::Back ? "back key" : way == Way::Outside ? "outside" : "on it"; };
        if (!driver_.shows("SpeedupView")) {
            press(*row(kPikemen).getDoButton());
            driver_.wait("SpeedupView");
        }
        const engine::Rect over = speedupWindow().worldBoundingBox();
        if (way == Way::Back) {
            driver_.back();
        } else {
            driver_.tap(way == Way::Outside ? engine::Point{over.minX() - scaled(12), over.midY()} : barracksClose);
        }
        settle();
        driver_.advance(0.5f);
        EXPECT_EQ(driver_.shows("SpeedupView"), way == Way::OnTheCloseButtonsPlace) << name();
        EXPECT_TRUE(driver_.shows("BarracksWindow")) << name();
    }
    EXPECT_EQ(row(kPikemen).getManager()->getState(), State::RECRUITING) << "nothing was sped up";
    driver_.tap(barracksClose);
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("BarracksWindow"));
}

// Over the barracks the speed-up window's close button is the only one in sight, and the barracks' header is out of
// sight; once it is gone the barracks' own are back, and its close button closes the barracks.
TEST_F(BarracksJourney, OverTheBarracksOnlyTheSpeedUpWindowShowsACloseButtonAndAHeader) {
    enterCity();
    openBarracks();
    press(*row(kPikemen).getDoButton());
    press(*row(kPikemen).getDoButton());
    driver_.advance(1);
    engine::Node& running = *engine::Director::instance().runningScene();
    engine::Node* barracksClose = &driver_.wait("BarracksWindow/closeButton");
    EXPECT_THAT(closeButtonsInSight(running), testing::ElementsAre(barracksClose));
    const std::vector<engine::Node*> barracksHeader = headersInSight(running);
    ASSERT_EQ(barracksHeader.size(), 1u) << driver_.dump();
    engine::Node& barracks = driver_.wait("BarracksWindow");
    const engine::SpriteFrame* titled = ContentManager::current().spriteFrameInternal("window_titled.png");
    const std::vector<engine::Node*> titledBorder = slicesInSight(barracks, titled);
    ASSERT_EQ(titledBorder.size(), 1u) << driver_.dump();
    press(*row(kPikemen).getDoButton());
    driver_.wait("SpeedupView");
    driver_.advance(0.5f);
    shot("speedup-over-barracks");
    const std::vector<engine::Node*> over = closeButtonsInSight(running);
    ASSERT_EQ(over.size(), 1u) << driver_.dump();
    EXPECT_NE(over[0], barracksClose);
    // Nor does the barracks' ribbon, which stands out above the speed-up window, nor the band of its border that held
    // it: the border is a plain one while the barracks is covered.
    EXPECT_THAT(headersInSight(running), testing::Not(testing::Contains(barracksHeader[0]))) << driver_.dump();
    EXPECT_THAT(slicesInSight(barracks, titled), testing::IsEmpty()) << driver_.dump();
    const std::vector<engine::Node*> plainBorder =
        slicesInSight(barracks, ContentManager::current().spriteFrameInternal("window_parchment.png"));
    ASSERT_THAT(plainBorder, testing::SizeIs(1)) << driver_.dump();
    // The speed-up window covers the barracks, so that none of it stands out around the speed-up window.
    EXPECT_TRUE(covers(speedupWindow().worldBoundingBox(), plainBorder[0]->worldBoundingBox())) << driver_.dump();
    driver_.tap(*over[0]);
    settle();
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("SpeedupView"));
    EXPECT_THAT(closeButtonsInSight(running), testing::ElementsAre(barracksClose));
    EXPECT_EQ(headersInSight(running), barracksHeader);
    EXPECT_EQ(slicesInSight(barracks, titled), titledBorder);
    driver_.tap("BarracksWindow/closeButton");
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("BarracksWindow"));
}

TEST_F(BarracksJourney, AnotherTrainingOffersToSpeedUpTheOneThatRuns) {
    enterCity();
    openBarracks();
    press(*row(kPikemen).getDoButton());
    press(*row(kPikemen).getDoButton());
    driver_.advance(1);
    const int64_t training = row(kPikemen).getManager()->getRecruitingCount();
    press(*row(kCrossbowmen).getDoButton());
    EXPECT_EQ(row(kCrossbowmen).getManager()->getState(), State::READY);
    EXPECT_TRUE(driver_.shows("DialogWindow/Speed up the training under way")) << "not the crossbowmen's";
    shot("barracks-busy");
    press("DialogWindow/Yes");
    driver_.wait("SpeedupView");
    // The window speeds up the pikemen, and says so.
    EXPECT_TRUE(driver_.shows("SpeedupView/Pikeman:" + std::to_string(training))) << driver_.dump();
    EXPECT_FALSE(driver_.shows("SpeedupView/Crossbowman:" + std::to_string(training)));
    shot("barracks-busy-speedup");
}

TEST_F(BarracksJourney, TheQuestionWhetherToSpeedUpGoesWithTheTrainingItAsksAbout) {
    enterCity();
    openBarracks();
    press(*row(kPikemen).getDoButton());
    press(*row(kPikemen).getDoButton());
    press(*row(kCrossbowmen).getDoButton());
    ASSERT_TRUE(driver_.shows("DialogWindow/Speed up the training under way"));
    leapPastTheTraining();
    EXPECT_FALSE(driver_.shows("DialogWindow")) << "nothing is left to speed up";
    EXPECT_TRUE(driver_.shows("BarracksWindow"));
}

TEST_F(BarracksJourney, TheQuestionWhetherToStopTheTrainingGoesWithIt) {
    enterCity();
    openBarracks();
    press(*row(kPikemen).getDoButton());
    press(*row(kPikemen).getDoButton());
    press(*row(kPikemen).getCancelButton());
    ASSERT_TRUE(driver_.shows("DialogWindow/Stop the work? Only a part of its price is given back."));
    leapPastTheTraining();
    EXPECT_FALSE(driver_.shows("DialogWindow")) << "nothing is left to stop";
    EXPECT_TRUE(driver_.shows("BarracksWindow"));
    EXPECT_TRUE(server().received<proto::UnitCreateCancel_in>().empty());
}

// The barracks lists the units that it trains at higher levels last, at the top of its table.
TEST_F(BarracksJourney, TheListOpensOnWhatThePlayerMayTrainAndLaterWhereHeLeftIt) {
    enterCity();
    openBarracks();
    engine::TableView& rows = table();
    const engine::Rect view = rows.worldBoundingBox();
    const auto& managers = driver_.wait<BarracksWindow>("BarracksWindow").getManager()->getCellManagerVector();
    ASSERT_GT(managers.size(), 4u);
    ASSERT_EQ(managers.front()->getUnitTypeId(), kPikemen);
    const auto shownWhole = [&](size_t index) {
        const engine::TableCell* cell = rows.cellAtIndex(index);
        if (!cell) {
            return false;
        }
        const engine::Rect box = cell->worldBoundingBox();
        return box.minY() >= view.minY() - 1 && box.maxY() <= view.maxY() + 1;
    };
    shot("barracks-opened");
    EXPECT_TRUE(shownWhole(0)) << "the Pikemen, which the lessons taught, are found only by scrolling\n"
                               << driver_.dump();
    for (size_t index = 0; index < managers.size(); ++index) {
        if (shownWhole(index)) {
            EXPECT_FALSE(managers[index]->isRestricted()) << managers[index]->getUnitTypeId();
        }
    }

    // The player scrolls to the top, leaves, and comes back to the same place.
    rows.scrollToTop();
    driver_.advance(0.5f);
    const float left = rows.contentOffset().y;
    ASSERT_FALSE(shownWhole(0));
    driver_.back();
    driver_.advance(0.5f);
    ASSERT_FALSE(driver_.shows("BarracksWindow"));
    openBarracks();
    EXPECT_FLOAT_EQ(table().contentOffset().y, left);
    EXPECT_TRUE(row(kValkyries).getManager()->isRestricted());
}

TEST_F(BarracksJourney, ARestrictedUnitSaysWhyInsteadOfTraining) {
    enterCity();
    openBarracks();
    BarracksCell& valkyries = row(kValkyries);
    EXPECT_TRUE(valkyries.getManager()->isRestricted());
    EXPECT_FALSE(valkyries.getDoButton()->isVisible());
    EXPECT_TRUE(valkyries.getRestrictionLabel()->isVisible());
    EXPECT_EQ(valkyries.getRestrictionLabel()->text(), "Needs Barracks at level 4");
    shot("barracks-restricted");

    // The picture describes the unit all the same.
    press(*valkyries.getUnitButton());
    EXPECT_TRUE(driver_.shows("UnitInfoView"));
}

/// On the 20:9 of a phone, where the row of a training that the speed-up had ended stood bare for a few frames, and
/// then went on training, time, speed-up and all, after the hourglass had been spent and said so.
class BarracksPhoneJourney : public BarracksJourney {
protected:
    BarracksPhoneJourney() { engine::Director::instance().setFrameSize({1640, 720}); }

    static int64_t inTheCity(int64_t unitTypeId) {
        const mclient::Unit* unit = city().UnitByID(unitTypeId);
        return unit ? unit->getCount() : 0;
    }

    /// From the speed-up of a running training, `end` ends it by the player's taps while a loaded server holds its
    /// answers back. Then frame by frame, from the window's close until some frames after the server's end has come:
    /// the troops in the reserve, counted once, and the unit ready to train again.
    void endTheTrainingAndWatchItsRow(const std::function<void(std::string& time)>& end) {
        openSpeedUpOfATraining();
        BarracksCell& pikemen = row(kPikemen);
        const int64_t reserve = pikemen.getManager()->getReservedUnitCount();
        const int64_t training = pikemen.getManager()->getRecruitingCount();
        ASSERT_GT(training, 0);
        server().hold();
        std::string time;
        end(time);
        ASSERT_FALSE(driver_.shows("SpeedupView")) << "the speed-up ends the training";
        const auto showsTheTroops = [&] {
            return pikemen.getManager()->getState() == State::READY && pikemen.getDoButton()->isVisible() &&
                   !pikemen.getCancelButton()->isVisible() &&
                   pikemen.getReservedLabel()->text() == std::to_string(reserve + training);
        };
        const auto describe = [&] {
            return "state " + std::to_string(pikemen.getManager()->getState()) + ", time \"" +
                   pikemen.getTimeLabel()->text() + "\", cancel shown " +
                   std::to_string(pikemen.getCancelButton()->isVisible()) + ", reserve \"" +
                   pikemen.getReservedLabel()->text() + "\"";
        };
        HeldAnswer{
            .meanwhile = showsTheTroops,
            .describe = describe,
            .reached = [&] { return inTheCity(kPikemen) == reserve + training && showsTheTroops(); },
            .letGo = [&] { shot("barracks-training-ended-before-the-answer"); },
        }
            .watch(driver_, server());
        for (int frame = 0; frame < 15; ++frame) {
            driver_.advance(drive::Driver::kFrameSeconds);
            EXPECT_TRUE(showsTheTroops()) << "frame " << frame << " after the end: " << describe();
        }
    }
};

// The training's end reaches a slow connection late: the question whether to stop it goes when its time is up, rather
// than stand over a training that has ended and whose Yes would stop nothing and give nothing back.
TEST_F(BarracksPhoneJourney, TheQuestionWhetherToStopTheTrainingGoesWhenItsTimeIsUpThoughTheEndComesLate) {
    enterCity();
    openBarracks();
    press(*row(kPikemen).getDoButton());
    press(*row(kPikemen).getDoButton());
    int64_t finish = 0;
    for (const auto& [key, process] : city().getBuildingByID(kBarracks)->getProcesses()) {
        if (process.buildingstate() == pb::process::PRODUCING) {
            finish = process.finishtimems();
        }
    }
    ASSERT_GT(finish, ProcessCenter::now());
    const int64_t before = inTheCity(kPikemen);
    press(*row(kPikemen).getCancelButton());
    ASSERT_TRUE(driver_.shows("DialogWindow/Stop the work? Only a part of its price is given back."));
    passTheEndHeld(driver_, server(), finish,
                   [&] { EXPECT_TRUE(driver_.shows("DialogWindow")) << "the training is still under way"; });
    EXPECT_FALSE(driver_.shows("DialogWindow")) << "nothing is left to stop";
    EXPECT_TRUE(driver_.shows("BarracksWindow"));
    shot("training-question-after-its-time");
    server().resume();
    settle();
    driver_.advance(0.5f);
    EXPECT_GT(inTheCity(kPikemen), before) << "the troops came";
    EXPECT_TRUE(server().received<proto::UnitCreateCancel_in>().empty());
}

// The question gives back only a part of the price: what came back is told as a collect tells it.
TEST_F(BarracksPhoneJourney, AStoppedTrainingTellsWhatItGaveBack) {
    enterCity();
    openBarracks();
    const int64_t gold = city().getCurrentAmount(cm::OT_RESOURCE, cm::GOLD);
    press(*row(kPikemen).getDoButton());
    press(*row(kPikemen).getDoButton());
    const int64_t paid = gold - city().getCurrentAmount(cm::OT_RESOURCE, cm::GOLD);
    ASSERT_GT(paid, 0);
    press(*row(kPikemen).getCancelButton());
    press("DialogWindow/Yes");
    ASSERT_EQ(server().received<proto::UnitCreateCancel_in>().size(), 1u);
    shot("training-stopped-refund");
    expectAPartGivenBackAndTold(driver_, cm::GOLD, gold - paid, paid);
}

TEST_F(BarracksPhoneJourney, ATrainingThatTheHourglassesEndGoesStraightToItsTroops) {
    endTheTrainingAndWatchItsRow(speedUp::byItems(driver_, 4, [&] { return row(kPikemen).getTimeLabel()->text(); }));
}

TEST_F(BarracksPhoneJourney, ATrainingThatDiamondsEndGoesStraightToItsTroops) {
    endTheTrainingAndWatchItsRow(speedUp::byDiamonds(driver_, [&] { return row(kPikemen).getTimeLabel()->text(); }));
}

}  // namespace

namespace {

// The hourglasses are gone at the server, as when another device of the account has spent them: the row that showed
// the troops from the window's close trains on, at the server's time, and nothing is counted twice.
TEST_F(BarracksPhoneJourney, ATrainingWhoseHourglassTheServerRefusesRunsOn) {
    openSpeedUpOfATraining();
    BarracksCell& pikemen = row(kPikemen);
    const int64_t reserve = pikemen.getManager()->getReservedUnitCount();
    server().with([](sandbox::Realm& realm) { realm.user().clear_items(); });
    speedUp::useItemsUntilClosed(driver_, 4);
    ASSERT_FALSE(driver_.shows("SpeedupView"));
    settle();
    ASSERT_EQ(server().received<proto::ItemsUse_in>().size(), 1u);
    EXPECT_EQ(pikemen.getManager()->getState(), State::RECRUITING);
    EXPECT_TRUE(pikemen.getCancelButton()->isVisible());
    EXPECT_EQ(pikemen.getReservedLabel()->text(), std::to_string(reserve));
    const std::string time = pikemen.getTimeLabel()->text();
    driver_.advance(2);
    EXPECT_NE(pikemen.getTimeLabel()->text(), time) << "the training's time runs on";
    // Another unit's row heard the refusal too: the barracks is still busy with the training.
    press(*row(kCrossbowmen).getDoButton());
    EXPECT_TRUE(driver_.shows("DialogWindow/Speed up the training under way"));
}

/// A player who presses Train as the row shows the troops, before the server's end of the training has come, on the
/// unit's own row or on another's, chooses a count that the end does not take away, and his Train is sent once the
/// barracks is free.
class BarracksTrainBeforeTheEndJourney : public BarracksPhoneJourney {
protected:
    void trainBeforeTheEndOn(int64_t unitTypeId) {
        if (repliesDelayed()) {
            GTEST_SKIP() << "it holds the training's end itself, which late replies let out";
        }
        openSpeedUpOfATraining();
        BarracksCell& pressed = row(unitTypeId);
        const int64_t reserve = inTheCity(kPikemen);
        server().hold();
        speedUp::useItemsUntilClosed(driver_, 4);
        ASSERT_FALSE(driver_.shows("SpeedupView"));
        ASSERT_TRUE(speedUp::answerTheRequests(driver_, server())) << "the hourglasses are answered";
        ASSERT_EQ(inTheCity(kPikemen), reserve) << "the training's end is still held";
        ASSERT_EQ(pressed.getManager()->getState(), State::READY);
        press(*pressed.getDoButton());
        ASSERT_EQ(pressed.getManager()->getState(), State::CHOOSING) << "no question about a training under way";
        EXPECT_FALSE(driver_.shows("Speed up the training under way"));
        press(*pressed.getDoButton());
        EXPECT_EQ(server().received<proto::UnitCreate_in>().size(), 1u) << "only the first training is sent yet";
        server().resume();
        settle();
        const auto sent = server().received<proto::UnitCreate_in>();
        ASSERT_EQ(sent.size(), 2u) << "the first training, and the one asked for meanwhile";
        EXPECT_EQ(sent[1].unittypeid(), unitTypeId);
        EXPECT_EQ(pressed.getManager()->getState(), State::RECRUITING);
        EXPECT_EQ(inTheCity(kPikemen), reserve + sent[0].cnt()) << "the ended training's troops, counted once";
        EXPECT_FALSE(driver_.shows("AlertBox")) << driver_.dump();
    }
};

TEST_F(BarracksTrainBeforeTheEndJourney, OnTheEndedUnitsOwnRow) {
    trainBeforeTheEndOn(kPikemen);
}

TEST_F(BarracksTrainBeforeTheEndJourney, OnAnotherUnitsRow) {
    trainBeforeTheEndOn(kCrossbowmen);
}

}  // namespace
