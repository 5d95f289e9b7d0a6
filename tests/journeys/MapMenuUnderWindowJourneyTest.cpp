/*
 * Checks that a popup menu stops drawing once the mail opens over it, and that the mail's side
 * tabs still take taps. On the map, an army is sent at a camp, the camp is tapped again for its
 * menu, and the mail opens from the HUD; the menu's drawn pixels and the mail's current tab are
 * then read. The city case does the same with a building's menu, found by name in the scene. The
 * map scenario is one shared method, run on two screen sizes through thin fixtures.
 */
#include "journeys/MapWays.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/map/MapView.h"
#include "screens/post/PostView.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/ScreenOf.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"

namespace {

constexpr char k1024x768[] = "1024x768";
constexpr char k1176x664[] = "1176x664";

/// A player who sends an army from a camp's menu, taps the camp again and opens the mail from the HUD over its menu.
class MapMenuUnderWindowJourney : public JourneyTest {
protected:
    void sendAtTheCamp() {
        enterCity();
        server().with(mapWays::guardCampsWithOnePikeman);
        mapWays::openCampAttack(game_);
        auto& window = driver_.wait<ArmyAttackView>("ArmyAttackView");
        // Attack columns count from 1. Three units go into each, and fillColumn takes table cell
        // column % 2, so columns 1 and 3 draw on cell 1 and column 2 on cell 0.
        for (int column = 1; column <= 3; ++column) {
            mapWays::fillColumn(driver_, window, column, 3);
        }
        driver_.tap("actionButton");
        // The confirmation is answered just when it appears, so the send goes through with or
        // without it.
        if (driver_.shows("AlertBox/Yes")) {
            driver_.tap("AlertBox/Yes");
        }
        settle();
    }

    void theMailsTabsTakeTheirTaps() {
        sendAtTheCamp();
        ASSERT_TRUE(mapWays::tapNodeAt(game_, 45, 15));
        auto& map = driver_.wait<MapView>("MapView");
        // The menu is held by reference before the mail opens, so the later checks ask whether
        // this same node still draws, not whether some node of that name exists.
        const BuildingPopupMenuView& menu = *map.getBuildingMenu();
        driver_.advance(0.3f);
        ASSERT_FALSE(DrawnPixels(menu).empty()) << "the camp's menu is open";

        driver_.tap("postButton");
        auto& mail = driver_.wait<PostView>("PostView");
        settle();
        driver_.advance(0.3f);
        shot("mail-over-the-map");
        EXPECT_TRUE(DrawnPixels(menu).empty()) << "the camp's menu closed as the mail came over it";
        EXPECT_TRUE(map.isInState(MapStateId::Look));

        // Each tab beside the window is the window's, wherever the menu stood.
        for (const auto& [title, tab] :
             {std::pair{"Favourites", PostView::kFavoritesTab}, std::pair{"Battles", PostView::kBattlesTab},
              std::pair{"Letters", PostView::kLettersTab}}) {
            driver_.tap(std::string("AdvancedWindow/") + title);
            settle();
            EXPECT_EQ(mail.getCurrentTab(), tab) << title;
        }
        EXPECT_TRUE(DrawnPixels(menu).empty());
    }
};

// ScreenOf stands first among the bases, so it is constructed before the journey's own base.
class MenuUnderMailAt4By3 : ScreenOf<k1024x768>, public MapMenuUnderWindowJourney {};
class MenuUnderMailOnASmallPhone : ScreenOf<k1176x664>, public MapMenuUnderWindowJourney {};

TEST_F(MenuUnderMailAt4By3, TheCampsMenuClosesUnderTheMailAndTheTabsTakeTheirTaps) {
    theMailsTabsTakeTheirTaps();
}

TEST_F(MenuUnderMailOnASmallPhone, TheCampsMenuClosesUnderTheMailAndTheTabsTakeTheirTaps) {
    theMailsTabsTakeTheirTaps();
}

TEST_F(MenuUnderMailOnASmallPhone, ABuildingsMenuClosesUnderTheMailAndTheTabsTakeTheirTaps) {
    constexpr int64_t kBarracks = 1;
    enterCity();
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    CityBuildingView& barracks = *Client::sharedInstance()->getCurCity()->getBuildingByID(kBarracks)->getBuildingView();
    // The point is in the building's own coordinates, 20 above its origin, and is turned into
    // world coordinates for the tap.
    driver_.tap(barracks.toWorld({0, 20}));
    driver_.advance(0.5f);
    ASSERT_TRUE(driver_.shows("BuildingContextMenu/background")) << "the barracks' menu is open";

    driver_.tap("postButton");
    auto& mail = driver_.wait<PostView>("PostView");
    settle();
    driver_.advance(0.5f);
    shot("mail-over-the-city");
    const engine::Node* menu = driver_.find("BuildingContextMenu/background");
    // The menu may have left the scene or may remain there drawing nothing; both count as closed.
    EXPECT_TRUE(!menu || DrawnPixels(*menu).empty()) << "the barracks' menu closed as the mail came over it";
    driver_.tap("AdvancedWindow/Favourites");
    settle();
    EXPECT_EQ(mail.getCurrentTab(), PostView::kFavoritesTab);
}

}  // namespace
