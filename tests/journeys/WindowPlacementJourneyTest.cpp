#include <span>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/scene/Director.h"
#include "journeys/Openings.h"
#include "logic/model/game/Game.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "screens/hud/HudManager.h"
#include "screens/shop/ShopItem.h"
#include "support/JourneyTest.h"
#include "support/Shape.h"
#include "ui/window/root/ViewModel.h"

namespace {

/// The windows that readers met cut off, over the HUD or at the foot of a tall screen, at the shapes they met them.
class WindowPlacement : public JourneyTest, public testing::WithParamInterface<Shape> {
protected:
    WindowPlacement() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }

    std::string suffix() const { return "-" + shapeName({GetParam(), 0}); }

    /// The frame that holds the view, as it stands on the scene's screen-centre or bottom-centre node.
    static const engine::Node& frameOf(const engine::Node& view) {
        const engine::Node* frame = &view;
        while (frame->parent() && frame->parent()->name() != "bottomScreenCenter" &&
               frame->parent()->name() != "nodeScreenCenter") {
            frame = frame->parent();
        }
        return *frame;
    }
};

TEST_P(WindowPlacement, AWindowStandsWholeOnTheScreenInTheMiddleOfWhatTheHudLeavesAndCoversNoneOfIt) {
    enterCity();
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    const char* above[] = {"currentUserPanel", "resourceBarGold",    "resourceBarWood",
                           "resourceBarOre",   "resourceBarDiamond", "shieldBar"};
    const char* below[] = {"chatButton",      "diamondButton", "notificationButton", "postButton",
                           "inventoryButton", "defenceButton", "armyButton",         "buildingButton"};
    std::vector<Opening> windows;
    for (const Opening& opening : openings()) {
        const std::string shows = opening.shows;
        if (shows == "ClanView" || shows == "MagicTowerTable" || shows == "MorwickClanView" ||
            shows == "TavernWindow" || shows == "TargetFindView") {
            windows.push_back(opening);
        }
    }
    windows.push_back({"PostView", [] { CityView::current()->setState(CityStateId::Post); }});
    windows.push_back({"NotificationsView", [] { CityView::current()->onNotificationsPress(); }});
    windows.push_back({"ShopWindow", [] { CityView::current()->openShopBank(); }});
    windows.push_back({"ChatView", [] { CityView::current()->openChat(); }});
    const engine::Size screen = engine::Director::instance().visibleSize();
    for (const Opening& opening : windows) {
        const std::string shows = opening.shows;
        SCOPED_TRACE(shows);
        opening.open();
        driver_.wait(opening.shows);
        settle();
        driver_.advance(0.5f);
        shot(shows + suffix());
        const engine::Rect window = hudClearance::drawnBox(frameOf(*driver_.find(shows)));
        EXPECT_TRUE(window.minY() >= -0.5f && window.maxY() <= screen.height + 0.5f)
            << "between the foot and the top: " << window.minY() << " to " << window.maxY();
        float top = screen.height;
        float foot = 0;
        for (const auto& [names, atTop] : {std::pair{std::span<const char* const>(above), true},
                                           std::pair{std::span<const char* const>(below), false}}) {
            for (const char* name : names) {
                const engine::Node* part = driver_.find(name);
                ASSERT_NE(part, nullptr) << name;
                const engine::Rect box = hudClearance::drawnBox(*part);
                EXPECT_FALSE(window.intersects(box)) << name << " under the window";
                if (box.maxX() > window.minX() && box.minX() < window.maxX()) {
                    (atTop ? top : foot) = atTop ? std::min(top, box.minY()) : std::max(foot, box.maxY());
                }
            }
        }
        // No half of the room that the HUD leaves stands empty while the window crowds the other.
        EXPECT_NEAR(top - window.maxY(), window.minY() - foot, 0.05f * screen.height)
            << "room above " << top - window.maxY() << ", below " << window.minY() - foot;
        driver_.back();
        settle();
        driver_.advance(7);
    }
}

TEST_P(WindowPlacement, TheBanksTwoRowsOfCardsShowWholeWithoutAScroll) {
    enterCity();
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    CityView::current()->openShopBank();
    driver_.advance(1);
    const engine::Rect view = driver_.wait("tableLayer").worldBoundingBox();
    std::vector<const ShopItem*> cards;
    const auto collect = [&](const auto& self, const engine::Node& node) -> void {
        if (const auto* card = dynamic_cast<const ShopItem*>(&node); card && card->isVisible()) {
            cards.push_back(card);
        }
        for (const auto& child : node.children()) {
            self(self, *child);
        }
    };
    collect(collect, view.size.width > 0 ? *driver_.find("tableLayer") : *driver_.find("ShopWindow"));
    ASSERT_EQ(cards.size(), 6u) << "three packs of diamonds and three of resources";
    for (const ShopItem* card : cards) {
        const engine::Rect box = card->worldBoundingBox();
        EXPECT_TRUE(box.minY() >= view.minY() - 1 && box.maxY() <= view.maxY() + 1)
            << "a card from " << box.minY() << " to " << box.maxY() << " in a list from " << view.minY() << " to "
            << view.maxY();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowPlacement,
                         testing::Values(Shape{2520, 1080}, Shape{1136, 640}, Shape{2160, 1080}, Shape{1024, 768}),
                         shapeName);

}  // namespace
