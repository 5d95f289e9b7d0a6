#include <algorithm>
#include <optional>
#include <utility>

#include "journeys/MapWays.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "logic/model/quest/DailyQuest.h"
#include "logic/rules/StaticData.h"
#include "sandbox/features/Map.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/map/MapView.h"
#include "screens/map/location/MapLocationView.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/ScreenSize.h"

namespace {

/// A player at 1640x720 who beats one of the day's camps on the map with an army that has no general, and looks at the
/// map where it stood.
class MapWonCampJourney : ScreenSize, public JourneyTest {
protected:
    MapWonCampJourney() : ScreenSize("1640x720") {}

    static City& city() { return *Client::sharedInstance()->getCurCity(); }
    static bool armyAtHome() {
        const auto& armies = city().getArmyAttack();
        return std::any_of(armies.begin(), armies.end(), [](const mclient::Army* army) { return army->getBack(); });
    }
    /// The cell of one of the day's camps to fight, which the player can see on the map.
    static std::optional<std::pair<int, int>> daysCamp() {
        for (const cm::Location& place : Client::sharedInstance()->getDailyQuest()->getLocations()) {
            const go::TowerType* type = StaticData::find(StaticData::current().getCampTypeMap(), place.citytypeid());
            if (type && !type->canbecaptured() && type->has_mobs()) {
                return std::pair{place.zonex() * 10 + place.inzonex(), place.zoney() * 10 + place.inzoney()};
            }
        }
        return std::nullopt;
    }
};

TEST_F(MapWonCampJourney, ACampThatTheArmyBeatLeavesTheMapAndOffersNoAttack) {
    enterCity();
    const auto cell = daysCamp();
    ASSERT_TRUE(cell) << "the day has a camp to fight";
    const int x = cell->first;
    const int y = cell->second;
    mapWays::openMap(game_);
    ASSERT_TRUE(mapWays::tapNodeAt(game_, x, y)) << "the camp at " << x << ":" << y;
    driver_.tap("buildingMenu/Attack");
    ArmyAttackView& window = driver_.wait<ArmyAttackView>("ArmyAttackView");
    settle();
    // Below hall level 6 the second, third and fourth columns must all hold troops.
    for (int column = 1; column <= 3; ++column) {
        mapWays::fillColumn(driver_, window, column, 5);
    }
    server().with(mapWays::guardCampsWithOnePikeman);
    driver_.tap("actionButton");
    settle();
    ASSERT_FALSE(driver_.shows("ArmyAttackView")) << "the army is on its way";

    // The player watches the map while the army fights and comes home.
    driver_.waitUntil(armyAtHome, 400);
    settle();
    driver_.advance(1);
    shot("map-won-camp");
    ASSERT_FALSE(server().with([&](sandbox::Realm& realm) { return sandbox::locationAt(realm, x, y).has_value(); }))
        << "the server holds nothing at " << x << ":" << y << " once the camp is beaten";
    const MapLocationView* left = mapWays::nodeAt(x, y);
    EXPECT_TRUE(!left || left->getType() != MapLocationView::CAMP || DrawnPixels(*left).empty())
        << "the beaten camp is still drawn at " << x << ":" << y;

    // Where it stood, a tap offers nothing to attack.
    if (left && left->getType() == MapLocationView::CAMP) {
        driver_.tap(mapWays::pictureMiddle(*left));
        driver_.advance(0.5f);
        EXPECT_FALSE(driver_.shows("buildingMenu/Attack")) << "Attack offered for a camp that is gone";
    }
}

}  // namespace
