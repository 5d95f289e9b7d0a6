#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/rules/StaticData.h"
#include "screens/altar/AltarView.h"
#include "screens/altar/AltarViewTableCell.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityHud.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/city/grid/AnimationLayer.h"
#include "screens/fortress/CityStateMorwickClanView.h"
#include "screens/hud/HudButtons.h"
#include "screens/hud/ResourcePanelView.h"
#include "screens/hud/UserPanel.h"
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

/// A building tapped where it stands half off the screen, as a player met the corner tower under the left column of
/// buttons: its menu opened beside it, but the town stayed put, the tower cut by the edge and under the buttons.
class MenuOfABuildingAtTheEdge : public MenuBesideItsBuilding {
protected:
    /// The HUD's parts that a building brought into view keeps clear of.
    static std::vector<const engine::Node*> hudParts() {
        const CityHud& hud = CityView::current()->getHud();
        std::vector<const engine::Node*> parts = hud.sideButtons();
        std::ranges::copy(hudClearance::buttonsAlongFoot(hud), std::back_inserter(parts));
        for (const engine::Node* counter : {static_cast<const engine::Node*>(hud.getResourcePanel()),
                                            static_cast<const engine::Node*>(hud.getShieldBar()),
                                            static_cast<const engine::Node*>(hud.getUserPanel())}) {
            parts.push_back(counter);
        }
        std::erase_if(parts, [](const engine::Node* part) { return !part || !part->isVisible(); });
        return parts;
    }

    /// A point of the building's picture that the player sees, off the HUD's parts, or none.
    static std::optional<engine::Point> seenPointOf(const CityBuildingView& view) {
        const engine::Size screen = engine::Director::instance().visibleSize();
        const DrawnPixels picture(*view.getAnimationLayer()->getMainImage());
        const engine::Rect box = picture.box();
        std::vector<engine::Rect> hud;
        for (const engine::Node* part : hudParts()) {
            hud.push_back(hudClearance::drawnBox(*part));
        }
        for (float y = box.minY() + 4; y < box.maxY(); y += 6) {
            for (float x = box.minX() + 4; x < box.maxX(); x += 6) {
                const engine::Point at{x, y};
                if (x > 2 && x < screen.width - 2 && y > 2 && y < screen.height - 2 && picture.at(int(x), int(y)) &&
                    std::ranges::none_of(hud, [&](const engine::Rect& part) { return part.contains(at); })) {
                    return at;
                }
            }
        }
        return std::nullopt;
    }

    /// Drags the town by `way`, from the middle of the screen, in even strokes that a finger makes on it, each long
    /// enough to pan rather than tap.
    void dragTown(engine::Point way) {
        const engine::Size screen = engine::Director::instance().visibleSize();
        const int strokes = int(std::ceil(way.length() / (0.3f * std::min(screen.width, screen.height))));
        for (int stroke = 0; stroke < strokes; ++stroke) {
            driver_.drag(screen.center(), screen.center() + way * (1.f / strokes));
            driver_.advance(1);
        }
    }

    /// Of the town's buildings that open a menu, the one farthest along `way`: the town reaches farthest past that
    /// edge of the screen with it.
    static CityBuildingView* farthest(engine::Point way) {
        CityBuildingView* found = nullptr;
        float best = 0;
        for (const auto& building : Client::sharedInstance()->getCurCity()->getBuildings()) {
            CityBuildingView* view = building->getBuildingView();
            const go::BuildingType* type =
                StaticData::find(StaticData::current().getBuildingTypes(), building->getBuildingType().id());
            if (!view || !type || !type->clickable() || view->isCanCollect()) {
                continue;
            }
            const engine::Point at = view->toWorld({0, 0});
            if (const float along = at.x * way.x + at.y * way.y; !found || along > best) {
                found = view;
                best = along;
            }
        }
        return found;
    }
};

TEST_P(MenuOfABuildingAtTheEdge, TheTownBringsTheBuildingWholeIntoViewWithItsMenuBesideIt) {
    struct Edge {
        const char* name;
        // Towards the edge, and where along it the building comes, as a share of the screen.
        engine::Point way;
        float along;
    };
    // Off the left edge by the events' column, the foot under the bar, and the right edge by the settings' column.
    const Edge edges[] = {{"left", {-1, 0}, 0.55f}, {"foot", {0, -1}, 0.6f}, {"right", {1, 0}, 0.6f}};
    atEveryShape([&](const Shape& shape) {
        const engine::Size screen = engine::Director::instance().visibleSize();
        // Zoomed in, as the town then reaches past each edge of the screen.
        driver_.pinch(screen.center(), 1.6f);
        driver_.advance(1);
        for (const Edge& edge : edges) {
            SCOPED_TRACE(edge.name);
            CityBuildingView* building = farthest(edge.way);
            ASSERT_NE(building, nullptr);
            // The player drags the town until the building stands a third over the edge.
            const engine::Rect before = hudClearance::drawnBox(*building);
            const engine::Point to{edge.way.x < 0   ? 0.2f * before.size.width
                                   : edge.way.x > 0 ? screen.width - 0.2f * before.size.width
                                                    : edge.along * screen.width,
                                   edge.way.y < 0 ? 0.2f * before.size.height : edge.along * screen.height};
            for (int stroke = 0; stroke < 3; ++stroke) {
                const engine::Point way = to - hudClearance::drawnBox(*building).center();
                if (way.length() > 8) {
                    // A short way is dragged there and back, long enough to pan rather than tap.
                    const engine::Point overshoot = way * (150 / way.length());
                    dragTown(way + overshoot);
                    dragTown(overshoot * -1);
                }
            }
            const engine::Rect cut = hudClearance::drawnBox(*building);
            ASSERT_TRUE(cut.minX() < 0 || cut.maxX() > screen.width || cut.minY() < 0)
                << "the building half off the screen at " << cut.minX() << "," << cut.minY() << " " << cut.size.width
                << "x" << cut.size.height;
            const std::optional<engine::Point> tap = seenPointOf(*building);
            ASSERT_TRUE(tap) << "a part of the building in sight at " << cut.minX() << "," << cut.minY() << " "
                             << cut.size.width << "x" << cut.size.height;
            driver_.tap(*tap);
            driver_.advance(0.5f);
            ASSERT_TRUE(CityView::current()->isInState(CityStateId::BuildingIn)) << "the menu is open";
            shot(std::string("building-menu-at-the-") + edge.name + "-" + sizeName(shape));

            const engine::Rect place = hudClearance::drawnBox(*building);
            EXPECT_TRUE(place.minX() >= 0 && place.maxX() <= screen.width && place.minY() >= 0 &&
                        place.maxY() <= screen.height)
                << "the building whole in view at " << place.minX() << "," << place.minY() << " " << place.size.width
                << "x" << place.size.height;
            for (const engine::Node* part : hudParts()) {
                const DrawnPixels drawn(*part);
                EXPECT_FALSE(drawn.meets(DrawnPixels(*building, drawn.box()))) << "the building under " << part->name();
            }
            const engine::Node* menu = driver_.find("BuildingContextMenu");
            ASSERT_NE(menu, nullptr);
            const DrawnPixels drawn(*menu);
            const engine::Rect box = drawn.box();
            EXPECT_FALSE(drawn.meets(DrawnPixels(*building, box))) << "the menu over the building";
            const float across = std::max({0.f, box.minX() - place.maxX(), place.minX() - box.maxX()});
            const float upDown = std::max({0.f, box.minY() - place.maxY(), place.minY() - box.maxY()});
            EXPECT_LT(std::hypot(across, upDown), 0.04f * screen.height)
                << "the menu at " << box.minX() << "," << box.minY() << " " << box.size.width << "x" << box.size.height
                << " far from the building at " << place.minX() << "," << place.minY();
            driver_.back();
            driver_.advance(0.5f);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuOfABuildingAtTheEdge,
                         testing::Values(Shapes{{1176, 664}, {1640, 720}, {2224, 1668}}), shapesName);

INSTANTIATE_TEST_SUITE_P(Shapes, MoveButtonsBesideItsBuilding, testing::Values(Shapes{{2220, 1080}, {1176, 664}}),
                         shapesName);

}  // namespace
