/*
 * Opens windows, toasts, menus, offers, the shop's lists and a chest in a running city, at several
 * screen shapes, and compares the boxes they draw with the screen, the HUD and one another. The
 * fixture sets the frame size before a test body runs, so the city is laid out for that shape from
 * the start. Each test then enters the city, closes the news if it came up, opens what it checks
 * and lets time run before it measures, since a box read in the middle of a move would mean
 * nothing. The static helpers walk the scene tree to gather what the checks compare.
 */
#include <span>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/control/Control.h"
#include "engine/control/ScrollView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "journeys/BagCells.h"
#include "journeys/Openings.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/ports/Popups.h"
#include "screens/city/CityHud.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/hud/HudManager.h"
#include "screens/inventory/InventoryItemCell.h"
#include "screens/offers/ContextActionTable.h"
#include "screens/offers/ContextActionView.h"
#include "screens/shop/ShopItem.h"
#include "screens/shop/ShopWindow.h"
#include "screens/startup/toast/PopupMessagePanelView.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/Shape.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/window/root/ViewModel.h"

namespace {

constexpr int64_t kSealedChest = 900;

/// The windows that readers met cut off, over the HUD or at the foot of a tall screen, at the shapes they met them.
class WindowPlacement : public JourneyTest, public testing::WithParamInterface<Shape> {
protected:
    // The base class is built first, so the director takes the frame size after JourneyTest has
    // set itself up and before any test calls enterCity.
    WindowPlacement() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }

    // Ends the names of the shots, so that those of one shape do not overwrite those of another.
    // shapeName also names the test instances and takes gtest's parameter info, hence the shape
    // wrapped with an index of 0.
    std::string suffix() const { return "-" + shapeName({GetParam(), 0}); }

    /// What a reader reads in `node`: its texts and controls, of a list only those that its view lets through.
    static void collectWords(const engine::Node& node, engine::Rect clip, std::vector<engine::Rect>& words) {
        // A hidden node hides all that hangs under it, so the whole branch is left out.
        if (!node.isVisible()) {
            return;
        }
        // Measured against the clip of the lists above this node; its own clip, if it is a list,
        // narrows only what its children get.
        const engine::Rect shown = node.worldBoundingBox().intersection(clip);
        const auto* text = dynamic_cast<const engine::Label*>(&node);
        // A sliver of one unit or less is not readable and does not count. A label needs text,
        // while a control counts even when it has none.
        if (shown.size.width > 1 && shown.size.height > 1 &&
            ((text && !text->text().empty()) || dynamic_cast<const engine::Control*>(&node))) {
            words.push_back(shown);
        }
        // The clip is passed by value, so narrowing it here reaches the children but not the
        // list's siblings. With a list from 100 to 500 high, a row from 480 to 560 is recorded as
        // 480 to 500, and one from 520 up is dropped.
        if (const auto* list = dynamic_cast<const engine::ScrollView*>(&node); list && list->clips()) {
            clip = clip.intersection(list->worldBoundingBox());
        }
        for (const auto& child : node.children()) {
            collectWords(*child, clip, words);
        }
    }

    static void collectToasts(const engine::Node& node, std::vector<const engine::Node*>& rows) {
        if (!node.isVisible()) {
            return;
        }
        // A toast counts once, as a whole row; the search does not go on inside it.
        if (dynamic_cast<const PopupMessageView*>(&node)) {
            rows.push_back(&node);
            return;
        }
        for (const auto& child : node.children()) {
            collectToasts(*child, rows);
        }
    }

    /// The frame that holds the view, as it stands on the scene's screen-centre or bottom-centre node.
    static const engine::Node& frameOf(const engine::Node& view) {
        const engine::Node* frame = &view;
        // Climbs until the parent is one of the two anchor nodes or the city view, and returns the
        // node just below it. A view that hangs straight from an anchor is its own frame; without
        // an anchor above, the climb ends at the root of the tree.
        while (frame->parent() && frame->parent()->name() != "bottomScreenCenter" &&
               frame->parent()->name() != "nodeScreenCenter" && !dynamic_cast<const CityView*>(frame->parent())) {
            frame = frame->parent();
        }
        return *frame;
    }
};

// Opens the windows one after another in the same city. For each it narrows the height of the
// screen to the room between the HUD's upper and lower parts, then checks where the window stands
// in that room.
TEST_P(WindowPlacement, AWindowStandsWholeOnTheScreenInTheMiddleOfWhatTheHudLeavesAndCoversNoneOfIt) {
    enterCity();
    // The news may or may not come up on entering; left open, it would stand over the city that
    // the test acts on.
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    const char* above[] = {"currentUserPanel", "resourceBarGold",    "resourceBarWood",
                           "resourceBarOre",   "resourceBarDiamond", "shieldBar"};
    const char* below[] = {"chatButton",      "diamondButton", "notificationButton", "postButton",
                           "inventoryButton", "defenceButton", "armyButton",         "buildingButton"};
    std::vector<Opening> windows;
    // Of the openings shared with other tests only these six are taken; the four pushed after the
    // loop are opened through the city view, looked up at the moment of opening.
    for (const Opening& opening : openings()) {
        const std::string shows = opening.shows;
        if (shows == "ClanView" || shows == "MagicTowerTable" || shows == "MorwickClanView" ||
            shows == "TavernWindow" || shows == "TargetFindView" || shows == "SettingView") {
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
        // The frame is measured, not the view, because the view may be only a part of the window
        // that the player sees.
        const engine::Rect window = hudClearance::drawnBox(frameOf(*driver_.find(shows)));
        EXPECT_TRUE(window.minY() >= -0.5f && window.maxY() <= screen.height + 0.5f)
            << "between the foot and the top: " << window.minY() << " to " << window.maxY();
        // The room starts as the full height, and y grows upward. On a screen 640 high, a panel
        // whose lower edge is at 560 brings top down to 560, and a button whose upper edge is at
        // 90 lifts foot to 90, which leaves 90 to 560.
        float top = screen.height;
        float foot = 0;
        // Spans let the two arrays, of different lengths, go through one loop; the flag tells
        // which bound a part may move.
        for (const auto& [names, atTop] : {std::pair{std::span<const char* const>(above), true},
                                           std::pair{std::span<const char* const>(below), false}}) {
            for (const char* name : names) {
                const engine::Node* part = driver_.find(name);
                ASSERT_NE(part, nullptr) << name;
                const engine::Rect box = hudClearance::drawnBox(*part);
                // Asked of every part, also of those beside the window, which do not bound its
                // room.
                EXPECT_FALSE(window.intersects(box)) << name << " under the window";
                // A part against the window's side, nearer than the gap, bounds its room as one over or under it.
                if (!hudClearance::sideBySide(box, window)) {
                    (atTop ? top : foot) = atTop ? std::min(top, box.minY()) : std::max(foot, box.maxY());
                }
            }
        }
        // The tolerance is a twentieth of the screen's height, 32 on a screen 640 high. In a room
        // from 90 to 560, a window from 120 to 540 leaves 20 above and 30 below and passes either
        // check. One from 100 to 500 leaves 60 above and 10 below and fails both.
        if (shows == "PostView" || shows == "ClanView") {
            // A window that fits the page that shows hangs from the top of that room, and its pages grow downward.
            EXPECT_LT(top - window.maxY(), 0.05f * screen.height) << "room above " << top - window.maxY();
        } else {
            // No half of the room that the HUD leaves stands empty while the window crowds the other.
            EXPECT_NEAR(top - window.maxY(), window.minY() - foot, 0.05f * screen.height)
                << "room above " << top - window.maxY() << ", below " << window.minY() - foot;
        }
        // The window is closed and time runs on before the next one opens, so that no window is
        // measured with the last one still in the way.
        driver_.back();
        settle();
        driver_.advance(7);
    }
}

TEST_P(WindowPlacement, AToastOverTheSettingsCoversNoneOfItsWordsNorTheHudAroundIt) {
    enterCity();
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    // This handler brings up the settings, as the wait on the next line relies on.
    CityView::current()->getHud().onAuthorizationButtonPress();
    const engine::Node& settings = driver_.wait("SettingView");
    settle();
    driver_.advance(0.5f);
    // As a link that no browser of the desktop can open says it.
    Popups::get().showMessage("No web browser can open the page on this desktop", engine::kWhite);
    driver_.advance(1);
    shot("settings-toast" + suffix());
    const engine::Size screen = engine::Director::instance().visibleSize();
    // Words of the window and parts of the HUD go into one list, so that a single loop checks the
    // toast against both.
    std::vector<engine::Rect> words;
    collectWords(settings, {{}, screen}, words);
    // With nothing collected the loop below would have nothing to compare and would pass without a
    // check; the same holds for the toasts.
    ASSERT_FALSE(words.empty());
    for (const char* name : {"currentUserPanel", "resourceBarGold", "resourceBarDiamond", "chatButton", "settingButton",
                             "soundButton", "newsButton", "diamondButton", "buildingButton"}) {
        const engine::Node* part = driver_.find(name);
        ASSERT_NE(part, nullptr) << name;
        words.push_back(hudClearance::drawnBox(*part));
    }
    std::vector<const engine::Node*> toasts;
    // Searched from the scene's root, so a toast is found wherever in the tree it hangs.
    collectToasts(*engine::Director::instance().runningScene(), toasts);
    ASSERT_FALSE(toasts.empty());
    for (const engine::Node* toast : toasts) {
        const engine::Rect row = toast->worldBoundingBox();
        EXPECT_TRUE(row.minX() >= 0 && row.maxX() <= screen.width && row.minY() >= 0 && row.maxY() <= screen.height)
            << "on the screen";
        for (const engine::Rect& box : words) {
            // Boxes may touch or share up to one unit. A toast from 300 to 340 passes over a word
            // that begins at 339.5 and fails over one that begins at 330, if they also meet in
            // width.
            const engine::Rect under = row.intersection(box);
            EXPECT_FALSE(under.size.width > 1 && under.size.height > 1)
                << "the toast from " << row.minX() << "," << row.minY() << " to " << row.maxX() << "," << row.maxY()
                << " over " << box.minX() << "," << box.minY() << " to " << box.maxX() << "," << box.maxY();
        }
    }
}

TEST_P(WindowPlacement, TheShopsCardsShowTheirTwoFirstRowsWholeWithoutAScroll) {
    enterCity();
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    // The bank, whose second row holds the Buy buttons of the resources, and the builder's first section, whose cards
    // say on two lines at which level of the hall the next one comes.
    for (const auto& [section, count] : {std::pair{ShopWindow::kResources, 6u}, std::pair{ShopWindow::kEconomy, 6u}}) {
        SCOPED_TRACE(section);
        CityView::current()->openShopSection(section);
        driver_.advance(1);
        const engine::Node& list = driver_.wait("tableLayer");
        const engine::Rect view = list.worldBoundingBox();
        std::vector<const ShopItem*> cards;
        // A lambda cannot call itself by name, so it takes itself as its first argument. Cards are
        // gathered at any depth under the list, in sight or scrolled out of it.
        const auto collect = [&](const auto& self, const engine::Node& node) -> void {
            if (const auto* card = dynamic_cast<const ShopItem*>(&node); card && card->isVisible()) {
                cards.push_back(card);
            }
            for (const auto& child : node.children()) {
                self(self, *child);
            }
        };
        collect(collect, list);
        size_t shown = 0;
        for (const ShopItem* card : cards) {
            const engine::Rect box = card->worldBoundingBox();
            // Cards out of the list's view are skipped, not failed; one that shows by a unit or
            // more must show its full height. In a view from 100 to 500, a card from 520 to 700 is
            // skipped, one from 450 to 600 is counted and fails, and one from 300 to 500 passes.
            if (const engine::Rect seen = box.intersection(view); seen.size.width < 1 || seen.size.height < 1) {
                continue;
            }
            ++shown;
            EXPECT_TRUE(box.minY() >= view.minY() - 1 && box.maxY() <= view.maxY() + 1)
                << "a card from " << box.minY() << " to " << box.maxY() << " in a list from " << view.minY() << " to "
                << view.maxY();
        }
        // Whole cards alone are not enough: a list that showed a single row would pass the loop
        // above, so the count is checked too.
        EXPECT_EQ(shown, count) << "two rows of three";
        driver_.back();
        settle();
    }
}

TEST_P(WindowPlacement, ABuildingsMenuUnderTheCountersStandsBelowThem) {
    constexpr int64_t kBarracks = 1;
    enterCity();
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    CityView& city = *CityView::current();
    CityBuildingView& barracks = *Client::sharedInstance()->getCurCity()->getBuildingByID(kBarracks)->getBuildingView();
    // The player drags the barracks up to just under the gold counter, as a magic tower at the top of the city stands.
    const engine::Rect gold = hudClearance::drawnBox(*driver_.find("resourceBarGold"));
    LayerPanZoom& camera = *city.getZoomedLayer();
    // Brings the barracks into view first; the shift below is worked out from where they stand
    // after this.
    camera.fastLookTo(barracks.position());
    // A node's position is given in its parent's coordinates, so the parent, not the barracks,
    // turns it into a point on the screen.
    const engine::Point at = barracks.parent()->toWorld(barracks.position());
    // Shifts the layer by the way from the barracks to a point 60 below the counter's lower edge.
    // With the counter's middle at 300, its lower edge at 600 and the barracks at 500,320, the
    // shift is -200,220, which aims at 300,540.
    camera.setPosition(camera.position() + engine::Point{gold.midX() - at.x, gold.minY() - 60 - at.y});
    driver_.advance(0.4f);
    // Turned into a screen point only now, after the camera has moved, so the tap follows the
    // barracks to their new place.
    driver_.tap(barracks.toWorld({0, 20}));
    driver_.advance(0.5f);
    shot("barracks-menu-top" + suffix());
    const engine::Node* menu = driver_.find("BuildingContextMenu/background");
    ASSERT_NE(menu, nullptr) << driver_.dump();
    // The menu's background stands for the whole menu in the checks below.
    const engine::Rect box = menu->worldBoundingBox();
    const engine::Size screen = engine::Director::instance().visibleSize();
    EXPECT_TRUE(box.minX() >= 0 && box.maxX() <= screen.width && box.minY() >= 0 && box.maxY() <= screen.height)
        << "on the screen";
    for (const char* name : {"currentUserPanel", "resourceBarGold", "resourceBarWood", "resourceBarOre",
                             "resourceBarDiamond", "shieldBar", "diamondButton", "buildingButton"}) {
        EXPECT_FALSE(box.intersects(hudClearance::drawnBox(*driver_.find(name)))) << name << " under the menu";
    }
}

TEST_P(WindowPlacement, APersonalOfferBroughtToTheFrontShowsItsTitleAndItsCloseButton) {
    enterCity();
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    driver_.tap("contextActionButton");
    auto& table = driver_.wait<ContextActionTable>("ContextActionTable");
    driver_.advance(0.5f);
    // The loop below reads the cards at 0 and 1, so fewer than two must end the test here.
    ASSERT_GT(table.getCards().size(), 1u) << "a fan of offers";
    // Tells whether a part of a card can be seen: it looks for the first node of that name, depth
    // first, then checks it and its ancestors up to the card, since a visible part under a hidden
    // parent does not show. A part that is not there counts as not shown.
    const auto shows = [](const engine::Node& card, const char* part) {
        const auto find = [&](const auto& self, const engine::Node& node) -> const engine::Node* {
            if (node.name() == part) {
                return &node;
            }
            for (const auto& child : node.children()) {
                if (const engine::Node* found = self(self, *child)) {
                    return found;
                }
            }
            return nullptr;
        };
        const engine::Node* found = find(find, card);
        for (const engine::Node* node = found; node && node != &card; node = node->parent()) {
            if (!node->isVisible()) {
                return false;
            }
        }
        return found != nullptr;
    };
    // The first card, which stands in front as the fan opens, then the one beside it.
    for (size_t turn = 0; turn < 2; ++turn) {
        const ContextActionView* front = table.getCards()[turn].get();
        if (turn > 0) {
            // On the second turn the card in front is still that of the turn before, and the tap
            // must land on the strip of the next card that stands out beside it.
            const engine::Rect box = front->worldBoundingBox();
            const engine::Rect shown = table.getCards()[turn - 1]->worldBoundingBox();
            // Beside the card in front of it, where no other card lies over it.
            const float width = engine::Director::instance().visibleSize().width;
            // Taps 10 units inside the outer edge, or inside the screen's edge where the card runs
            // past it. On a screen 1024 wide, a card to the left from -40 is tapped at 10, and one
            // to the right that ends at 1100 is tapped at 1014.
            driver_.tap(engine::Point{
                box.midX() < shown.midX() ? std::max(box.minX(), 0.f) + 10 : std::min(box.maxX(), width) - 10,
                box.midY()});
            driver_.advance(0.5f);
        }
        SCOPED_TRACE(turn);
        shot("offers-" + std::to_string(turn) + suffix());
        // Makes sure that the expected card did come to the front before its parts are compared
        // with those of the others.
        ASSERT_TRUE(table.actionViewOnTop(front));
        for (const auto& card : table.getCards()) {
            // Holds both ways: the front card must show the part and the others must hide it.
            EXPECT_EQ(shows(*card, "closeButton"), card.get() == front) << "the close button";
            EXPECT_EQ(shows(*card, "headerLabel"), card.get() == front) << "the title";
        }
    }
}

TEST_P(WindowPlacement, AWindowOpenedWhileThePlatesMenuIsOpenClosesTheMenuAndComesUpAtItsOwnSize) {
    enterCity();
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    // The gear and the target button, pressed while the menu that a tap on the plate opens stands under it.
    const Opening windows[] = {{"SettingView", [] { CityView::current()->getHud().onAuthorizationButtonPress(); }},
                               {"TargetFindView", [] { CityView::current()->openThief(); }}};
    for (const Opening& opening : windows) {
        SCOPED_TRACE(opening.shows);
        // Indexed by withMenu: 0 holds the size without the menu, 1 the size with it.
        engine::Size sizes[2];
        // The first pass gives the size to compare with; the second opens the same window with the
        // plate's menu already up.
        for (const bool withMenu : {false, true}) {
            if (withMenu) {
                driver_.tap("currentUserPanel");
                driver_.wait("BuildingPopupMenuView");
            }
            opening.open();
            driver_.wait(opening.shows);
            settle();
            driver_.advance(0.5f);
            shot(std::string(opening.shows) + (withMenu ? "-over-menu" : "") + suffix());
            sizes[withMenu] = hudClearance::drawnBox(frameOf(*driver_.find(opening.shows))).size;
            if (withMenu) {
                // Only the second pass opened the menu, so only there does its absence show that
                // the window closed it.
                EXPECT_FALSE(driver_.shows("BuildingPopupMenuView")) << "the plate's menu beside the window";
            }
            driver_.back();
            settle();
            driver_.advance(1);
        }
        EXPECT_NEAR(sizes[true].width, sizes[false].width, 1) << "as wide as without the menu";
        EXPECT_NEAR(sizes[true].height, sizes[false].height, 1) << "as high as without the menu";
    }
}

TEST_P(WindowPlacement, TheBannersOfAnOpenedChestLeaveTheBagsItemsInSight) {
    enterCity();
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    // Open spends the chest and its key and gives what it holds.
    ASSERT_NO_FATAL_FAILURE(openFromTheBag(driver_, kSealedChest, [this] { settle(); }));
    // Counts the frames in which banners and bag were compared, not all those that passed.
    int read = 0;
    // Sixty steps of a thirtieth of a second follow the banners for two seconds, so an overlap
    // that lasts only part of their way is caught as well.
    for (int frame = 0; frame < 60; ++frame) {
        driver_.advance(1.f / 30);
        const engine::Node* panel = driver_.find("PopupMessagePanelView");
        const engine::Node* items = driver_.find("InventoryWindow/tableLayer");
        // A frame counts only when the banner of what was spent shows, the bag's items are there
        // and the item's own window has gone; before that there is nothing to compare.
        if (!panel || !items || driver_.shows("InventoryInfoWindow") ||
            !driver_.shows("PopupMessagePanelView/Spent:")) {
            continue;
        }
        // One shot is enough, taken at the fifteenth frame that counts.
        if (++read == 15) {
            shot("chest-banners" + suffix());
        }
        std::vector<const engine::Node*> rows;
        for (const auto& row : panel->children()) {
            rows.push_back(row.get());
        }
        const DrawnPixels banners(rows);
        // The rows are measured together as one drawing. The assertion ends the test at the first
        // frame that fails, so the log holds one dump and not one for each frame after it.
        ASSERT_FALSE(banners.meets(DrawnPixels(*items, banners.box())))
            << "the banners at " << banners.box().minX() << "," << banners.box().minY() << " "
            << banners.box().size.width << "x" << banners.box().size.height << " lie on the bag's items in frame "
            << frame << "\n"
            << driver_.dump();
    }
    // Had every frame been skipped, the loop would have passed without comparing anything.
    EXPECT_GT(read, 0) << "no banner told what the chest gave\n" << driver_.dump();
}

// Runs each test at four shapes, from 4:3 (1024x768) through about 16:9 (1136x640) and 2:1
// (2160x1080) to 21:9 (2520x1080), so both tall and wide screens are covered.
INSTANTIATE_TEST_SUITE_P(Screens, WindowPlacement,
                         testing::Values(Shape{2520, 1080}, Shape{1136, 640}, Shape{2160, 1080}, Shape{1024, 768}),
                         shapeName);

}  // namespace
