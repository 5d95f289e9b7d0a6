#include <string>

#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "screens/altar/AltarView.h"
#include "screens/altar/AltarViewTableCell.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityHud.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/fortress/CityStateMorwickClanView.h"
#include "support/BuildingTaps.h"
#include "support/DrawnPixels.h"
#include "support/ShapesJourney.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/progress/ProgressBarView.h"

namespace {

/// A building's menu as players met it over the building it belongs to: the clan house with a finished reward's Done
/// bar, at the shapes where they met it, the game reopened at each.
class MenuBesideItsBuilding : public ShapesJourney {
protected:
    static CityBuildingView& house() {
        return *Client::sharedInstance()
                    ->getCurCity()
                    ->getBuildingByTypeID(buildingType::kClanHouse)
                    ->getBuildingView();
    }

    /// The finished reward's bar over the clan house.
    static const ProgressBarView* doneBar() {
        const Building& building = *house().getModel();
        for (const auto& [key, process] : building.getProcesses()) {
            if (process.processoutput() == pb::process::TO_CRAFT) {
                return house().getProcessBar(process.id());
            }
        }
        return nullptr;
    }

    void press(engine::Node& node) {
        driver_.tap(node);
        settle();
        driver_.advance(0.3f);
    }

    /// By the house's menu and the fortresses' Rewards tab, as a player orders one, and then waits for it.
    void craftAReward() {
        driver_.tap(building_taps::roofOf(house()));
        driver_.advance(0.4f);
        press(driver_.wait("BuildingContextMenu/Fortress"));
        press(driver_.wait("AdvancedWindow/Rewards"));
        driver_.advance(0.5f);
        AltarView& rewards = *CityView::current()->getStateMorwickClanView()->getAltarView();
        auto* first = dynamic_cast<AltarViewTableCell*>(rewards.getTableView()->cellAtIndex(0));
        ASSERT_NE(first, nullptr);
        const int64_t seconds = first->getReceipt().crafttimesec();
        press(*first->getCraftButton());
        if (driver_.shows("AlertBox/Yes")) {
            press(*driver_.find("AlertBox/Yes"));
        }
        driver_.tap("AdvancedWindow/closeButton");
        driver_.advance(0.3f);
        for (int64_t waited = 0; waited <= seconds; ++waited) {
            step(1);
        }
        settle();
        driver_.advance(0.3f);
    }

    /// The player drags the town so that the house's foot comes to `to`, as far as the town goes.
    void dragHouseTo(engine::Point to) {
        const engine::Point from = house().toWorld({0, 20});
        driver_.drag(from, to);
        driver_.advance(1);
    }

    /// The menu's pictures and words lie on none of the house's, nor on the columns of buttons at the sides, and the
    /// whole menu is on the screen.
    void expectMenuBesideHouse(const std::string& where) {
        SCOPED_TRACE(where);
        driver_.advance(0.5f);
        shot("clan-house-menu-" + where + "-" +
             sizeName({engine::Director::instance().visibleSize().width,
                       engine::Director::instance().visibleSize().height}));
        const engine::Node* menu = driver_.find("BuildingContextMenu");
        ASSERT_NE(menu, nullptr) << driver_.dump();
        const DrawnPixels drawn(*menu);
        const engine::Rect box = drawn.box();
        const DrawnPixels under(house(), box);
        EXPECT_FALSE(drawn.meets(under)) << "the menu at " << box.minX() << "," << box.minY() << " " << box.size.width
                                         << "x" << box.size.height << " over the house at " << under.box().minX() << ","
                                         << under.box().minY() << " " << under.box().size.width << "x"
                                         << under.box().size.height;
        const engine::Size screen = engine::Director::instance().visibleSize();
        EXPECT_TRUE(box.minX() >= 0 && box.maxX() <= screen.width && box.minY() >= 0 && box.maxY() <= screen.height)
            << "on the screen";
        for (const engine::Node* part : CityView::current()->getHud().sideButtons()) {
            if (part->isVisible()) {
                EXPECT_FALSE(box.intersects(hudClearance::drawnBox(*part))) << part->name() << " under the menu";
            }
        }
        driver_.back();
        driver_.advance(0.5f);
    }
};

TEST_P(MenuBesideItsBuilding, TheClanHousesMenuLeavesTheHouseAndItsDoneBarInSight) {
    bool crafted = false;
    atEveryShape([&](const Shape&) {
        if (!std::exchange(crafted, true)) {
            // The clan event comes soon after the login, with the fortresses' rewards.
            driver_.advance(3);
            settle();
            craftAReward();
        }
        const engine::Size screen = engine::Director::instance().visibleSize();
        dragHouseTo(screen.center());
        const ProgressBarView* bar = doneBar();
        ASSERT_TRUE(bar && bar->isVisible()) << "the finished reward's bar";
        // The bar's own tap leads to the reward; the house's roof opens its menu, which leaves the bar in sight.
        driver_.tap(building_taps::roofOf(house()));
        expectMenuBesideHouse("done-bar");
        // Towards each side's column of buttons, where the menu's own side has no room for it.
        for (const char* column : {"settingTopPanel", "eventButtonLayer"}) {
            const engine::Rect side = hudClearance::drawnBox(driver_.wait(column));
            const bool right = side.midX() > screen.width / 2;
            dragHouseTo(
                {right ? side.minX() - 0.15f * screen.width : side.maxX() + 0.15f * screen.width, screen.height / 2});
            driver_.tap(building_taps::roofOf(house()));
            expectMenuBesideHouse(column);
            dragHouseTo(screen.center());
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuBesideItsBuilding,
                         testing::Values(Shapes{{1176, 664}, {2220, 1080}, {2224, 1668}}), shapesName);

/// The clan house moved from its menu: the tick and the cross that confirm or cancel the move.
class MoveButtonsBesideItsBuilding : public MenuBesideItsBuilding {};

TEST_P(MoveButtonsBesideItsBuilding, TheMovesTickAndCrossLeaveTheClanHouseInSight) {
    atEveryShape([&](const Shape&) {
        const engine::Size screen = engine::Director::instance().visibleSize();
        dragHouseTo(screen.center());
        driver_.tap(building_taps::roofOf(house()));
        driver_.advance(0.4f);
        press(driver_.wait("BuildingContextMenu/Move"));
        ASSERT_TRUE(CityView::current()->isInState(CityStateId::BuildingReplace));
        const engine::Node& tick = driver_.wait("ok");
        const engine::Node& cross = driver_.wait("cancel");
        const DrawnPixels buttons({&tick, &cross});
        const DrawnPixels under({&house()}, buttons.box(), DrawnPixels::Of::All, tick.parent());
        EXPECT_FALSE(buttons.meets(under)) << "the buttons over the house";
        shot("clan-house-move-" + sizeName({screen.width, screen.height}));
        driver_.tap("cancel");
        driver_.advance(0.3f);
        EXPECT_TRUE(CityView::current()->isInState(CityStateId::Look));
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, MoveButtonsBesideItsBuilding, testing::Values(Shapes{{2220, 1080}, {1176, 664}}),
                         shapesName);

}  // namespace
