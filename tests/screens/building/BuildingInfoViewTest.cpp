/*
 * Shows the building window with a few values set by hand and checks what reaches the screen.
 * Prices and times are judged by labels and named layers, the countdown by asking the scheduler
 * whether its timer is still registered, and the table of next buildings by tapping a cell. Frames
 * advance through the driver, so the tests decide how much time passes.
 */
#include <gmock/gmock.h>

#include "engine/base/Scheduler.h"
#include "engine/text/Label.h"
#include "logic/core/Timer.h"
#include "screens/building/older/BuildingInfoView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/city/grid/AnimationLayer.h"
#include "support/ViewTest.h"
#include "ui/widget/MultiColumnTableView.h"

namespace {

constexpr int64_t kLantern = 3102;
constexpr int64_t kAcademy = 2171;

class OlderBuildingInfo : public ViewTest {
protected:
    BuildingInfoView* showView() {
        BuildingInfoView* view = show(BuildingInfoView::Load());
        view->setPosition({640, 370});
        return view;
    }
};

TEST_F(OlderBuildingInfo, PricesLineUpAndAShortOneIsRed) {
    BuildingInfoView* view = showView();
    view->addResourcePrice(cm::GOLD, 1500, false);
    view->addResourcePrice(cm::ORE, 0, true);
    view->addResourcePrice(cm::WOOD, 300, true);
    view->setUpgradeTime("Upgrade", 90);
    view->setBuildingPicture(kAcademy, 1, {9, 9});
    driver_.advance(0.2f);
    shot("older-building-info");
    std::vector<std::string> amounts;
    bool red = false;
    for (const engine::Label* label : {&driver_.wait<engine::Label>("1 500"), &driver_.wait<engine::Label>("300")}) {
        amounts.push_back(label->text());
        // Overwritten on each turn, so the colour that counts is that of the last label, "300",
        // whose price was added with true.
        red = label->color() == engine::Color{255, 0, 0};
    }
    EXPECT_EQ(amounts, (std::vector<std::string>{"1 500", "300"}));
    EXPECT_TRUE(red);

    // A time of 0 must take the time layer off the screen.
    view->setUpgradeTime("Upgrade", 0);
    EXPECT_FALSE(driver_.shows("upgradeTimeLayer"));
    view->clearPrice();
    EXPECT_FALSE(driver_.shows("1 500"));
}

TEST_F(OlderBuildingInfo, ASpeedUpCountdownStopsTickingWhenItEndsOrIsReplaced) {
    BuildingInfoView* view = showView();
    const auto ticking = [](Timer* timer) { return engine::Scheduler::instance().isUpdateScheduled(timer); };
    view->speedUpC(0, 30);
    // The Ref keeps the first timer alive after the view replaces it; otherwise the check below
    // would ask about a dead object.
    const engine::Ref<Timer> first = view->getTimer();
    ASSERT_TRUE(ticking(first));
    view->speedUpC(0, 1);
    EXPECT_FALSE(ticking(first));
    ASSERT_TRUE(ticking(view->getTimer()));
    // 1.5 is past the end of the countdown begun with 1, though not of the replaced one begun with
    // 30.
    driver_.advance(1.5f);
    EXPECT_FALSE(ticking(view->getTimer()));
}

TEST_F(OlderBuildingInfo, ANextBuildingDescribesItself) {
    BuildingInfoView* view = showView();
    BuildingInfoNextBuildTable& table = *view->getNextBuildTable();
    table.updateTable();
    // Without a single building added, an update makes no inner table view.
    EXPECT_EQ(table.getTableView(), nullptr);
    for (int each = 0; each < 2; ++each) {
        AnimationLayer* picture = AnimationLayer::create();
        CityBuildingView::initAnimationLayer(picture, kLantern, 1);
        table.addBuild(picture, "+1", each == 0, "", "", kLantern);
    }
    table.updateTable();
    ASSERT_NE(table.getTableView(), nullptr);
    driver_.advance(0.2f);
    driver_.tap(*table.getCells()[0]);
    driver_.wait("BuildingDescriptionView");
}

}  // namespace
