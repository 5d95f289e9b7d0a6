/*
 * Opens windows that hold lists, in the town, on the map and in the help, at five screen shapes,
 * and checks that their rows can be brought whole into sight, clear of the HUD, and that the
 * counters stay uncovered. The first two tests take their windows from shared tables of entries
 * and go through them in one session, so each window must be closed before the next opens. The
 * comparisons of boxes made here let half a unit of overhang pass.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "engine/control/TableView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "journeys/CityStateEntries.h"
#include "journeys/MapStateEntries.h"
#include "journeys/Openings.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/platform/Settings.h"
#include "screens/barracks/BarracksCell.h"
#include "screens/city/CityStateId.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "screens/city/building/CityBuildingView.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/ListRows.h"
#include "support/Shape.h"
#include "ui/widget/LayerPanZoom.h"

namespace {

/// The town's windows that hold lists, and the troop pages of the help, at the shapes that players found faults at.
class ListsInReach : public JourneyTest, public testing::WithParamInterface<Shape> {
protected:
    // The shape is set before a test calls enterCity(), so the city and its windows are laid out
    // for it from the start.
    ListsInReach() {
        engine::Director::instance().setFrameSize({GetParam().width, GetParam().height});
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        Settings::sharedInstance()->setSaleLastShowMs(kStartTimeMs);
        tellShape(GetParam());
    }

    // Keeps the shots of different shapes apart by name. The 0 only fills the index that goes with
    // the parameter.
    std::string suffix() const { return "-" + shapeName({GetParam(), 0}); }

    /// The boxes of the counters and the player's plate, and of the bar's buttons and the chat button.
    std::vector<engine::Rect> hud() {
        std::vector<engine::Rect> boxes;
        // Spans put the three arrays of names into one braced list without losing their lengths.
        for (const auto& names : {std::span<const char* const>(kPlate), std::span<const char* const>(kCounters),
                                  std::span<const char* const>(kChatAndBar)}) {
            for (const char* name : names) {
                if (const engine::Node* part = driver_.find(name); part && part->isVisible()) {
                    boxes.push_back(hudClearance::drawnBox(*part));
                }
            }
        }
        return boxes;
    }

    /// Every row of every list that the window shows comes whole into sight, clear of the HUD.
    void expectEveryRowInReach(const std::string& window) {
        engine::Node* view = driver_.find(window);
        ASSERT_NE(view, nullptr) << window;
        std::vector<engine::TableView*> lists;
        collectLists(*view, lists);
        const std::vector<engine::Rect> around = hud();
        for (engine::TableView* list : lists) {
            EXPECT_THAT(rowsOutOfReach(*list, around), testing::IsEmpty())
                << window << "'s list " << (list->name().empty() ? "without a name" : list->name());
        }
    }

    /// The window that holds the view, as it stands on the scene's screen-centre or bottom-centre node, leaves the
    /// counters in sight, and shows its buttons whole.
    void expectCountersInSight(const std::string& view) {
        const engine::Node* frame = driver_.find(view);
        ASSERT_NE(frame, nullptr) << view;
        // Climbs from the named view to the outermost node of its window, the one right under the
        // screen's centre or bottom-centre node, so that a frame around the view counts as well.
        // If it lies under neither, the climb ends at the root of the tree.
        while (frame->parent() && frame->parent()->name() != "bottomScreenCenter" &&
               frame->parent()->name() != "nodeScreenCenter") {
            frame = frame->parent();
        }
        EXPECT_THAT(coveredParts(*frame, driver_, kCounters), testing::IsEmpty()) << "under the window";
        // Its buttons outside its lists show whole, without a scroll; the offers' cards beside the front one may reach
        // past the sides, and come to the front with a swipe.
        if (view == "ContextActionTable") {
            return;
        }
        std::vector<std::string> cut;
        collectCutButtons(*frame, cut);
        EXPECT_THAT(cut, testing::IsEmpty()) << "cut by the screen's edge";
    }

    static void collectCutButtons(const engine::Node& node, std::vector<std::string>& cut) {
        // A hidden node takes its whole subtree with it. A list is not entered, because its rows
        // may be off the screen until scrolled; expectEveryRowInReach() covers them.
        if (!node.isVisible() || dynamic_cast<const engine::TableView*>(&node)) {
            return;
        }
        if (const auto* button = dynamic_cast<const engine::Button*>(&node); button && button->isEnabled()) {
            const engine::Size screen = engine::Director::instance().visibleSize();
            const engine::Rect box = hudClearance::drawnBox(node);
            // On a screen 1280 wide, a right edge at 1280.4 passes and one at 1280.6 is cut. A box
            // without width is passed over.
            if (box.size.width > 0 && (box.minX() < -0.5f || box.minY() < -0.5f || box.maxX() > screen.width + 0.5f ||
                                       box.maxY() > screen.height + 0.5f)) {
                cut.push_back(node.name().empty() ? "a button" : node.name());
            }
        }
        for (const engine::Node* child : node.children()) {
            collectCutButtons(*child, cut);
        }
    }

    void openHelp() {
        const auto& strip = driver_.wait("SettingTopPanel").children();
        // Searches only the strip's own children, then dereferences twice, the iterator and the
        // pointer in it, so the strip must hold a settingButton.
        driver_.tap(
            **std::find_if(strip.begin(), strip.end(), [](auto& node) { return node->name() == "settingButton"; }));
        settle();
        driver_.tap("Help");
        settle();
    }
};

TEST_P(ListsInReach, EveryRowOfTheTownsListsComesWholeIntoSightClearOfTheHud) {
    enterCity();
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    // One form for the windows of both tables and the shop. Since open is a plain function
    // pointer, a lambda put there cannot capture anything. The openings and the shop keep the
    // defaults, so the back key closes them.
    struct Window {
        std::string shows;
        void (*open)();
        const char* closeButton = "closeButton";
        bool backCloses = true;
    };
    std::vector<Window> windows;
    for (const CityStateEntry& entry : cityStateEntries()) {
        windows.push_back({entry.shows, entry.open, entry.closeButton, entry.backCloses});
    }
    for (const Opening& opening : openings()) {
        // The openings are picked by name, so another one with a list has to be named here to be
        // tried.
        const std::string shows = opening.shows;
        if (shows == "BarracksWindow" || shows == "DailyEventWindow" || shows == "RivalryWindow" ||
            shows == "PromoCodesTable") {
            windows.push_back({shows, opening.open});
        }
    }
    windows.push_back({"ShopWindow", [] { CityView::current()->openShopBank(); }});
    for (const Window& window : windows) {
        SCOPED_TRACE(window.shows);
        window.open();
        driver_.wait(window.shows);
        settle();
        driver_.advance(0.5f);
        shot("lists-" + window.shows + suffix());
        expectEveryRowInReach(window.shows);
        expectCountersInSight(window.shows);
        // An entry may say that the back key does not close its window; left open, it would stand
        // over the next one, so its own button is tapped.
        if (window.backCloses) {
            driver_.back();
        } else {
            driver_.tap(window.closeButton);
        }
        settle();
        driver_.advance(1);
    }
}

TEST_P(ListsInReach, EveryRowOfTheMapsListsComesWholeIntoSightClearOfTheHud) {
    enterCity();
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    for (const MapStateEntry& entry : mapStateEntries()) {
        const std::string shows = entry.shows;
        // Entries are let through by name, so a map window that is not named here is never opened
        // by this test.
        if (shows != "ArmyInfoWindow" && shows != "PostView" && shows != "ChatView" && shows != "InventoryWindow" &&
            shows != "TargetFindView" && shows != "NotificationsView" && shows != "MorwickViewRooms") {
            continue;
        }
        SCOPED_TRACE(shows);
        entry.open(game_);
        driver_.wait(entry.shows);
        settle();
        driver_.advance(0.5f);
        shot("lists-map-" + shows + suffix());
        expectEveryRowInReach(shows);
        expectCountersInSight(shows);
        // Each way starts from the city.
        driver_.back();
        settle();
        // The back key closes the window and leaves the player on the map; the city button then
        // leads home.
        driver_.tap("cityButton");
        awaitCity();
        driver_.advance(0.5f);
    }
}

TEST_P(ListsInReach, TheHelpsGroupsAndATroopsPageStandClearOfTheCountersWithEveryRowInReach) {
    enterCity();
    settle();
    openHelp();
    expectEveryRowInReach("SettingView");
    driver_.tap("SettingView/Troops");
    settle();
    driver_.advance(0.5f);
    shot("help-troops" + suffix());
    engine::Node* group = driver_.find("AdvancedWindow");
    ASSERT_NE(group, nullptr) << driver_.dump();
    EXPECT_THAT(coveredParts(*group, driver_, kCounters), testing::IsEmpty()) << "under the group's window";
    EXPECT_THAT(coveredParts(*group, driver_, kPlate), testing::IsEmpty()) << "under the group's window";
    expectEveryRowInReach("AdvancedWindow");

    std::vector<engine::TableView*> lists;
    collectLists(*group, lists);
    // Exactly one list, so there is no doubt which one the row tapped below belongs to.
    ASSERT_EQ(lists.size(), 1u);
    engine::TableCell* row = lists.front()->cellAtIndex(0);
    ASSERT_NE(row, nullptr);
    driver_.tap(*row);
    settle();
    driver_.advance(0.5f);
    shot("help-troop" + suffix());
    const engine::Node* page = driver_.find("UnitInfoView");
    ASSERT_NE(page, nullptr) << driver_.dump();
    // The page's parent is measured against the counters, as it takes in what stands around the
    // page; the page alone is measured against the screen's height below.
    EXPECT_THAT(coveredParts(*page->parent(), driver_, kCounters), testing::IsEmpty()) << "under the troop's page";
    const engine::Rect box = hudClearance::drawnBox(*page);
    EXPECT_TRUE(box.minY() >= -0.5f && box.maxY() <= engine::Director::instance().visibleSize().height + 0.5f)
        << "between the foot and the top";
}

TEST_P(ListsInReach, TheMagicTowersShopButtonAndTheSparksPacksBuyShowWithoutAScroll) {
    enterCity();
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    CityView::current()->setState(CityStateId::MagicTower);
    driver_.wait("MagicTowerTable");
    settle();
    driver_.advance(0.5f);
    const engine::Size screen = engine::Director::instance().visibleSize();
    // True if inner lies within outer, with half a unit of slack on each side: for an outer from 0
    // to 640, an inner from -0.4 to 640.4 still fits.
    const auto whole = [](const engine::Rect& inner, const engine::Rect& outer) {
        return inner.minX() >= outer.minX() - 0.5f && inner.maxX() <= outer.maxX() + 0.5f &&
               inner.minY() >= outer.minY() - 0.5f && inner.maxY() <= outer.maxY() + 0.5f;
    };
    engine::Node& shop = *driver_.find("MagicTowerTable/buttonShop");
    EXPECT_TRUE(whole(hudClearance::drawnBox(shop), {{0, 0}, screen})) << "the tower's shop button";
    EXPECT_THAT(coveredParts(shop, driver_, kCounters), testing::IsEmpty());
    driver_.tap(shop);
    settle();
    driver_.advance(1);
    shot("tower-shop" + suffix());
    engine::Node* name = driver_.find("Sparks Pack");
    ASSERT_NE(name, nullptr) << "the shop opens at the magic stones";
    const engine::Node* cell = name;
    // The pack is found by the text on its card. Climbing from that label gives the nearest table
    // cell, and from there the nearest table; either is null if the climb runs out, which the
    // ASSERT below catches.
    while (cell && !dynamic_cast<const engine::TableCell*>(cell)) {
        cell = cell->parent();
    }
    const engine::Node* list = cell;
    while (list && !dynamic_cast<const engine::TableView*>(list)) {
        list = list->parent();
    }
    ASSERT_TRUE(cell && list);
    // What can be seen of the list is its box cut to the screen. A card on the screen but beyond
    // the list's edge fails, as does one inside the list but off the screen.
    const engine::Rect sight = list->worldBoundingBox().intersection({{0, 0}, screen});
    EXPECT_TRUE(whole(cell->worldBoundingBox(), sight)) << "the Sparks Pack's card, with its Buy, whole in sight";
}

// Five shapes by four tests make 20 runs, from 4:3 at 960 by 720 to 7:3 at 2520 by 1080. shapeName
// labels the runs as it does the shots in suffix().
INSTANTIATE_TEST_SUITE_P(Shapes, ListsInReach,
                         testing::Values(Shape{960, 720}, Shape{1136, 640}, Shape{1280, 720}, Shape{2160, 1080},
                                         Shape{2520, 1080}),
                         shapeName);

}  // namespace
