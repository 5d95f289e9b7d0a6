#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "engine/control/Control.h"
#include "engine/control/ScrollView.h"
#include "engine/input/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "journeys/MapStateEntries.h"
#include "journeys/Openings.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/platform/Settings.h"
#include "sandbox/features/Offers.h"
#include "screens/city/CityHud.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/hud/Hud.h"
#include "screens/hud/HudManager.h"
#include "screens/startup/toast/PopupMessagePanelView.h"
#include "screens/tutorial/CityStateTutorial.h"
#include "screens/tutorial/TutorialWindow.h"
#include "support/Drawn.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/Shape.h"
#include "support/ShapesJourney.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/window/root/ViewModel.h"

namespace {

/// The windows over the city at every shape of screen, against the HUD around them.
class HudClearanceChecks : public JourneyTest {
protected:
    explicit HudClearanceChecks(const Shape& first) : shape_(first) {
        engine::Director::instance().setFrameSize({first.width, first.height});
        seeNewsAndSale();
        server().with([](sandbox::Realm& realm) { sandbox::openSale(realm.world(), realm.nowMs()); });
    }

    /// Or the news and the sale would open by themselves.
    static void seeNewsAndSale() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        Settings::sharedInstance()->setSaleLastShowMs(kStartTimeMs);
    }

    /// Enters the city at that shape: the first one from the launch, every later one by quitting the game and opening
    /// it again there.
    void enterAt(const Shape& shape) {
        if (std::exchange(entered_, true)) {
            reopened_ = true;
            reopenAt({shape.width, shape.height}, seeNewsAndSale);
        } else {
            enterCity();
        }
        shape_ = shape;
    }

    std::string suffix() const { return "-" + sizeName(shape_); }

    void expectWindowsClearOfHud();
    void expectMapWindowsClearOfHud();
    void expectBuildingsMenuAboveBar();
    void expectBuildingsMenuBesideSideColumns();

    /// The frame that holds the view, as it stands on the scene's screen-centre or bottom-centre node, on the city or
    /// on the running scene itself.
    static const engine::Node& frameOf(const engine::Node& view) { return windowFrameOf(view); }

    /// The window stands on the screen from top to foot, and covers none of the counters and the buttons named.
    void expectClearOfHud(const engine::Node& frame, std::span<const char* const> counters,
                          std::span<const char* const> buttons) {
        const engine::Rect window = hudClearance::drawnBox(frame);
        const float height = engine::Director::instance().visibleSize().height;
        EXPECT_TRUE(window.minY() >= -0.5f && window.maxY() <= height + 0.5f) << "between the foot and the top";
        for (const auto& names : {counters, buttons}) {
            for (const char* name : names) {
                const engine::Node* part = driver_.find(name);
                ASSERT_NE(part, nullptr) << name;
                EXPECT_FALSE(window.intersects(hudClearance::drawnBox(*part))) << name << " under the window";
            }
        }
        // As a player sees it: no pixel of the window over one of the counters, nor, where the window stands above the
        // bar, over the chat button or a button of the bar.
        EXPECT_THAT(coveredParts(frame, driver_, kCounters), testing::IsEmpty()) << "under the window";
        // The frame may stand over the foot of the player's plate, but over none of its words and numbers.
        if (const engine::Node* plate = driver_.find(kPlate[0]); plate && plate->isVisible()) {
            const DrawnPixels upper(frame, plate->worldBoundingBox());
            EXPECT_FALSE(!upper.empty() && upper.meets(DrawnPixels(*plate, upper.box(), DrawnPixels::Of::Texts)))
                << "the plate's words under the window";
        }
        if (!buttons.empty()) {
            EXPECT_THAT(coveredParts(frame, driver_, kChatAndBar), testing::IsEmpty()) << "under the window";
        }
        // Its title and its close button whole on the screen.
        const engine::Size screen = engine::Director::instance().visibleSize();
        std::vector<engine::Node*> ends = headersInSight(const_cast<engine::Node&>(frame));
        for (engine::Node* close : closeButtonsInSight(const_cast<engine::Node&>(frame))) {
            ends.push_back(close);
        }
        for (const engine::Node* end : ends) {
            const engine::Rect box = DrawnPixels(*end).box();
            EXPECT_TRUE(box.minX() >= 0 && box.minY() >= 0 && box.maxX() <= screen.width && box.maxY() <= screen.height)
                << end->name() << " at " << box.minX() << "," << box.minY() << " " << box.size.width << "x"
                << box.size.height << " leaves the screen";
        }
    }

    /// The texts and controls that the window shows, of a list only those that its view lets through, each with its
    /// name for the message.
    static void collectWords(const engine::Node& node, engine::Rect clip,
                             std::vector<std::pair<std::string, engine::Rect>>& words) {
        if (!node.isVisible()) {
            return;
        }
        const engine::Rect shown = node.worldBoundingBox().intersection(clip);
        if (const auto* text = dynamic_cast<const engine::Label*>(&node);
            text && shown.size.width > 0 && shown.size.height > 0 && !text->text().empty()) {
            words.emplace_back(text->text(), shown);
        } else if (dynamic_cast<const engine::Control*>(&node) && shown.size.width > 0 && shown.size.height > 0) {
            words.emplace_back(node.name().empty() ? "a control" : node.name(), shown);
        }
        if (const auto* list = dynamic_cast<const engine::ScrollView*>(&node); list && list->clips()) {
            clip = clip.intersection(list->worldBoundingBox());
        }
        for (const auto& child : node.children()) {
            collectWords(*child, clip, words);
        }
    }

    /// The dims that a window lays over the screen, as far as they show.
    static void collectDims(const engine::Node& node, std::vector<const engine::Node*>& dims) {
        if (!node.isVisible()) {
            return;
        }
        if (dynamic_cast<const engine::ColorLayer*>(&node) &&
            node.contentSize() == engine::Director::instance().visibleSize()) {
            dims.push_back(&node);
        }
        for (const auto& child : node.children()) {
            collectDims(*child, dims);
        }
    }

    static void collectToasts(const engine::Node& node, std::vector<const engine::Node*>& rows) {
        if (!node.isVisible()) {
            return;
        }
        if (dynamic_cast<const PopupMessageView*>(&node)) {
            rows.push_back(&node);
            return;
        }
        for (const auto& child : node.children()) {
            collectToasts(*child, rows);
        }
    }

    Shape shape_;
    bool entered_ = false;
    /// The hall's fast upgrade that brings its new-level window comes once an account.
    bool reopened_ = false;
};

void HudClearanceChecks::expectWindowsClearOfHud() {
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    const char* counters[] = {"resourceBarGold", "resourceBarWood", "resourceBarOre", "resourceBarDiamond",
                              "shieldBar"};
    const char* bar[] = {"diamondButton", "notificationButton", "postButton",    "inventoryButton",
                         "defenceButton", "armyButton",         "buildingButton"};
    const engine::Size screen = engine::Director::instance().visibleSize();
    // These screens are taller than the game is drawn for, and hold each of these windows above the bar.
    const bool tall = screen.height >= 810;
    std::vector<Opening> windows;
    for (const Opening& opening : openings()) {
        const std::string shows = opening.shows;
        if (shows == "WarehouseView" || shows == "ClanView" || shows == "GloryView" || shows == "ContextActionTable" ||
            shows == "LeagueTable" || shows == "KnoweledgeView" || shows == "ClanActivityLayer" ||
            // The windows of the window framework.
            shows == "BuildingUpgradeWindow" || shows == "BuildingInfoWindow" || shows == "MarketWindow" ||
            shows == "TavernWindow" || shows == "BarracksWindow" || shows == "TempleWindow" ||
            shows == "DailyEventWindow" || shows == "RivalryWindow" || shows == "SupportWindow" ||
            // The windows that stand on the scene itself: a building's and a shop item's description, a new level.
            shows == "BuildingDescriptionView" || shows == "ShopInfoView" ||
            (shows == "NewBuildingLevelView" && !reopened_)) {
            windows.push_back(opening);
        }
    }
    // As the bar's buttons open them.
    windows.push_back({"PostView", [] { CityView::current()->setState(CityStateId::Post); }});
    windows.push_back({"PostView", [] { Game::getViewModel()->getHudManager()->handlePostButtonPress(); }});
    windows.push_back({"NotificationsView", [] { CityView::current()->onNotificationsPress(); }});
    windows.push_back(
        {"NotificationWindow", [] { Game::getViewModel()->getHudManager()->handleNotificationButtonPress(); }});
    windows.push_back({"ShopWindow", [] { CityView::current()->openShopBank(); }});
    // The sale as it comes up again once its six hours are over.
    windows.push_back({"SpecialOfferWindow", [] {
                           Settings::sharedInstance()->setSaleLastShowMs(0);
                           CityView::current()->showSale();
                       }});
    // The lessons' last window, as its step fills it with its words and prize, over the mail's mark that stands out of
    // the bar's button under its foot.
    windows.push_back({"TutorialWindow", [] {
                           constexpr TextId kRealmIsYours{43620021};
                           constexpr int64_t kLastPrize = 43620114;
                           CityView& city = *CityView::current();
                           city.setState(*city.getStateTutorial());
                           TutorialWindow& window = *city.getStateTutorial()->getTutorialWindow();
                           window.setSprite("news_names.png");
                           window.setDescription(kRealmIsYours);
                           window.showDrop(kLastPrize);
                       }});
    for (const Opening& opening : windows) {
        const std::string shows = opening.shows;
        SCOPED_TRACE(shows);
        opening.open();
        // The sale comes up when the city next looks at what it waits to show.
        driver_.wait(opening.shows);
        settle();
        driver_.advance(0.5f);
        shot(shows + suffix());
        const engine::Node* view = driver_.find(shows);
        ASSERT_NE(view, nullptr) << driver_.dump();
        const engine::Node& frame = frameOf(*view);
        // The offers' cards beside the front one may reach past the sides. A lesson's window, as the garrison's,
        // keeps off the bar's buttons and their badges at every shape.
        const bool aboveBar = tall || shows == "TutorialWindow";
        if (shows == "TutorialWindow") {
            EXPECT_TRUE(driver_.shows("postButton/indicatorGreen")) << "the mail's mark under the window";
        }
        expectClearOfHud(frame, counters,
                         aboveBar ? std::span<const char* const>(bar) : std::span<const char* const>());
        // Only what stands on a window's dim moves: the dim still covers the whole screen.
        std::vector<const engine::Node*> dims;
        collectDims(frame, dims);
        for (const engine::Node* dim : dims) {
            const engine::Rect box = dim->worldBoundingBox();
            EXPECT_TRUE(box.minX() <= 0.5f && box.minY() <= 0.5f && box.maxX() >= screen.width - 0.5f &&
                        box.maxY() >= screen.height - 0.5f)
                << "the dim";
        }
        // A "Received" banner over the window keeps clear of the counters and the bar whatever room is left.
        Client::sharedInstance()->getPopupMessageCenter()->showPopupResourceGot(cm::GOLD, 100);
        driver_.advance(0.5f);
        shot(shows + "-toast" + suffix());
        std::vector<const engine::Node*> toasts;
        collectToasts(*engine::Director::instance().runningScene(), toasts);
        ASSERT_FALSE(toasts.empty());
        for (const engine::Node* toast : toasts) {
            for (const auto& names : {std::span<const char* const>(counters), std::span<const char* const>(bar)}) {
                for (const char* name : names) {
                    EXPECT_FALSE(toast->worldBoundingBox().intersects(hudClearance::drawnBox(*driver_.find(name))))
                        << name << " under a banner";
                }
            }
            for (const auto& names : {std::span<const char* const>(kPlate), std::span<const char* const>(kCounters),
                                      std::span<const char* const>(kChatAndBar)}) {
                EXPECT_THAT(coveredParts(*toast, driver_, names), testing::IsEmpty()) << "under a banner";
            }
        }
        // Where the screen holds the window above the bar, the banner finds a place beside it too, and hides none of
        // its headings, texts and buttons.
        if (tall) {
            const engine::Node* panel = driver_.find("PopupMessagePanelView");
            ASSERT_NE(panel, nullptr);
            const engine::Rect banner = hudClearance::drawnBox(*panel);
            std::vector<std::pair<std::string, engine::Rect>> words;
            collectWords(frame, {{}, screen}, words);
            ASSERT_FALSE(words.empty());
            for (const auto& [name, box] : words) {
                EXPECT_FALSE(banner.intersection(box).size.width > 1 && banner.intersection(box).size.height > 1)
                    << name << " under the banner";
            }
        }
        if (screen.height >= 1080) {
            EXPECT_EQ(frame.scale(), 1) << "at its own size where the screen holds it whole";
        }
        driver_.back();
        settle();
        // The banner shows for three seconds and fades for three more: the next window gets one of its own. Nothing
        // is looked at meanwhile, so the time goes by in frames of a second.
        for (int second = 0; second < 7; ++second) {
            step(1);
        }
    }
}

void HudClearanceChecks::expectMapWindowsClearOfHud() {
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    const char* counters[] = {"resourceBarGold", "resourceBarWood", "resourceBarOre", "resourceBarDiamond"};
    const char* bar[] = {"chatButton", "coordButton", "postButton", "inventoryButton", "armyButton"};
    const engine::Size screen = engine::Director::instance().visibleSize();
    const bool tall = screen.height >= 810;
    for (const MapStateEntry& entry : mapStateEntries()) {
        const std::string shows = entry.shows;
        if (shows != "CaveView" && shows != "CoordInputView" && shows != "PostView" && shows != "NotificationsView" &&
            shows != "ArmyAttackView" && shows != "ArmyDefenceView") {
            continue;
        }
        SCOPED_TRACE(shows);
        entry.open(game_);
        driver_.wait(entry.shows);
        settle();
        driver_.advance(0.5f);
        shot("map-" + shows + suffix());
        const engine::Node& frame = frameOf(*driver_.find(shows));
        expectClearOfHud(frame, counters, tall ? std::span<const char* const>(bar) : std::span<const char* const>());
        // Each way starts from the city.
        driver_.back();
        settle();
        driver_.tap("cityButton");
        awaitCity();
        driver_.advance(0.5f);
    }
}

void HudClearanceChecks::expectBuildingsMenuAboveBar() {
    constexpr int64_t kBarracks = 1;
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    CityView& city = *CityView::current();
    CityBuildingView& barracks = *Client::sharedInstance()->getCurCity()->getBuildingByID(kBarracks)->getBuildingView();
    // The player drags the barracks down to just over the bar, among its buttons, as far as the camera goes.
    const engine::Rect bar = hudClearance::drawnBox(*city.getHud().getBar());
    LayerPanZoom& camera = *city.getZoomedLayer();
    camera.fastLookTo(barracks.position());
    const engine::Point at = barracks.parent()->toWorld(barracks.position());
    camera.setPosition(camera.position() + engine::Point{bar.midX() - at.x, bar.maxY() + 30 - at.y});
    driver_.advance(0.4f);
    driver_.tap(barracks.toWorld({0, 20}));
    driver_.advance(0.5f);
    shot("barracks-menu" + suffix());
    const engine::Node* menu = driver_.find("BuildingContextMenu/background");
    ASSERT_NE(menu, nullptr) << driver_.dump();
    const engine::Rect box = menu->worldBoundingBox();
    const engine::Size screen = engine::Director::instance().visibleSize();
    EXPECT_TRUE(box.minX() >= 0 && box.maxX() <= screen.width && box.minY() >= 0 && box.maxY() <= screen.height)
        << "on the screen";
    for (const char* name : {"diamondButton", "notificationButton", "postButton", "inventoryButton", "defenceButton",
                             "armyButton", "buildingButton"}) {
        EXPECT_FALSE(box.intersects(hudClearance::drawnBox(*driver_.find(name)))) << name << " under the menu";
    }
}

void HudClearanceChecks::expectBuildingsMenuBesideSideColumns() {
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    CityView& city = *CityView::current();
    LayerPanZoom& camera = *city.getZoomedLayer();
    const auto menuBeside = [&](const engine::Node& column, const std::string& side) {
        SCOPED_TRACE(side);
        // The player drags the town as far towards the column as it goes and taps the building that comes nearest to
        // standing just inside it, where its menu's place runs into the column.
        const engine::Rect under = hudClearance::drawnBox(column);
        const float inside = side == "right" ? under.minX() - 60 : under.maxX() + 60;
        camera.setPosition(camera.position() + engine::Point{side == "right" ? -10000.0f : 10000.0f, 0});
        driver_.advance(0.4f);
        CityBuildingView* nearest = nullptr;
        float best = 0;
        for (const auto& building : Client::sharedInstance()->getCurCity()->getBuildings()) {
            CityBuildingView* view = building->getBuildingView();
            if (!view || !view->parent()) {
                continue;
            }
            const engine::Point at = view->toWorld({0, 20});
            const float off = std::abs(at.x - inside) + std::abs(at.y - under.midY());
            if (!nearest || off < best) {
                nearest = view;
                best = off;
            }
        }
        ASSERT_NE(nearest, nullptr);
        driver_.tap(nearest->toWorld({0, 20}));
        driver_.advance(0.5f);
        if (!driver_.find("BuildingContextMenu/background")) {
            // A first tap takes what the building has made.
            driver_.tap(nearest->toWorld({0, 20}));
            driver_.advance(0.5f);
        }
        shot("building-menu-" + side + suffix());
        const engine::Node* menu = driver_.find("BuildingContextMenu/background");
        ASSERT_NE(menu, nullptr) << driver_.dump();
        const engine::Rect box = menu->worldBoundingBox();
        const engine::Size screen = engine::Director::instance().visibleSize();
        EXPECT_TRUE(box.minX() >= 0 && box.maxX() <= screen.width && box.minY() >= 0 && box.maxY() <= screen.height)
            << "on the screen";
        for (const engine::Node* part : city.getHud().sideButtons()) {
            if (part->isVisible()) {
                EXPECT_FALSE(box.intersects(hudClearance::drawnBox(*part))) << part->name() << " under the menu";
            }
        }
        driver_.tap({screen.width / 2, 5});
        driver_.advance(0.5f);
    };
    menuBeside(*driver_.find("settingTopPanel"), "right");
    menuBeside(*driver_.find("eventButtonLayer"), "left");
}

/// At one shape.
class HudClearance : public HudClearanceChecks, public testing::WithParamInterface<Shape> {
protected:
    HudClearance() : HudClearanceChecks(GetParam()) { tellShape(GetParam()); }
};

TEST_P(HudClearance, AWindowLeavesTheCountersInSightAndStandsOverTheBottomBarOnlyWhereTheScreenIsTooShort) {
    enterAt(GetParam());
    expectWindowsClearOfHud();
}

TEST_P(HudClearance, AMapWindowLeavesTheCountersInSightAndStandsOverTheButtonsBelowOnlyWhereTheScreenIsTooShort) {
    enterAt(GetParam());
    expectMapWindowsClearOfHud();
}

TEST_P(HudClearance, ABuildingsMenuBesideTheBottomBarStandsAboveIt) {
    enterAt(GetParam());
    expectBuildingsMenuAboveBar();
}

TEST_P(HudClearance, ABuildingsMenuBesideAColumnOfButtonsAtTheSideStandsClearOfIt) {
    enterAt(GetParam());
    expectBuildingsMenuBesideSideColumns();
}

// At 1740x859 the map's attack and garrison windows, at their own size, would end just where the mail button begins.
INSTANTIATE_TEST_SUITE_P(Shapes, HudClearance,
                         testing::Values(Shape{960, 720}, Shape{1024, 768}, Shape{1280, 720}, Shape{1680, 720},
                                         Shape{1740, 859}, Shape{1800, 810}, Shape{2000, 900}, Shape{2340, 1080}),
                         shapeName);

/// At several shapes in one process, the game quit and opened again at each.
class HudClearanceAtShapes : public HudClearanceChecks, public testing::WithParamInterface<Shapes> {
protected:
    HudClearanceAtShapes() : HudClearanceChecks(GetParam().front()) { tellShapes(GetParam()); }

    void atEveryShape(const std::function<void()>& checks) {
        for (const Shape& shape : GetParam()) {
            SCOPED_TRACE("at " + sizeName(shape));
            enterAt(shape);
            checks();
        }
    }
};

TEST_P(HudClearanceAtShapes, AWindowLeavesTheCountersInSightAndStandsOverTheBottomBarOnlyWhereTheScreenIsTooShort) {
    atEveryShape([this] { expectWindowsClearOfHud(); });
}

TEST_P(HudClearanceAtShapes,
       AMapWindowLeavesTheCountersInSightAndStandsOverTheButtonsBelowOnlyWhereTheScreenIsTooShort) {
    atEveryShape([this] { expectMapWindowsClearOfHud(); });
}

TEST_P(HudClearanceAtShapes, ABuildingsMenuBesideTheBottomBarStandsAboveIt) {
    atEveryShape([this] { expectBuildingsMenuAboveBar(); });
}

TEST_P(HudClearanceAtShapes, ABuildingsMenuBesideAColumnOfButtonsAtTheSideStandsClearOfIt) {
    atEveryShape([this] { expectBuildingsMenuBesideSideColumns(); });
}

INSTANTIATE_TEST_SUITE_P(RandomShapes, HudClearanceAtShapes, testing::ValuesIn(groupsOf(drawnShapes(), 4)), shapesName);

}  // namespace
