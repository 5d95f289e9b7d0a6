#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

#include "daily_event_command.pb.h"

#include "journeys/MapWays.h"
#include "logic/model/Client.h"
#include "logic/model/GeometryDataConverter.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "logic/model/event/DailyEventModel.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/map/MapJar.h"
#include "logic/model/quest/DailyQuest.h"
#include "logic/rules/StaticData.h"
#include "sandbox/features/Map.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/map/MapView.h"
#include "screens/map/location/MapLocationView.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/ScreenSize.h"
#include "ui/widget/LayerPanZoom.h"

namespace {

constexpr char kCampWords[] = "buildingMenu/Outlaws keep their loot here, and the camp yields it to whoever holds it.";

/// A player at 1640x720 who takes a camp off the map while looking at it: beats one of the day's camps with an army
/// that has no general, or drops a daily event, and looks at the map where it stood.
class MapWonCampJourney : ScreenSize, public JourneyTest {
protected:
    MapWonCampJourney() : ScreenSize("1640x720") {}

    static City& city() { return *Client::sharedInstance()->getCurCity(); }
    static bool armyAtHome() {
        const auto& armies = city().getArmyAttack();
        return std::any_of(armies.begin(), armies.end(), [](const mclient::Army* army) { return army->getBack(); });
    }
    /// From the attack window that has opened, an army without a general against guards that it beats.
    void sendWithThreeColumnsOf(int count) {
        ArmyAttackView& window = driver_.wait<ArmyAttackView>("ArmyAttackView");
        settle();
        // Below hall level 6 the second, third and fourth columns must all hold troops.
        for (int column = 1; column <= 3; ++column) {
            mapWays::fillColumn(driver_, window, column, count);
        }
        server().with(mapWays::guardCampsWithOnePikeman);
        driver_.tap("actionButton");
        settle();
        ASSERT_FALSE(driver_.shows("ArmyAttackView")) << "the army is on its way";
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
    mapWays::goTo(game_, x, y);
    MapLocationView* camp = mapWays::nodeAt(x, y);
    ASSERT_TRUE(camp) << "the camp at " << x << ":" << y;
    mapWays::tapNode(driver_, *camp);
    const engine::Point stood = mapWays::pictureMiddle(*camp);
    const engine::Point camera = MapView::current()->getPanZoomLayer()->position();
    driver_.tap("buildingMenu/Attack");
    sendWithThreeColumnsOf(5);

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
    ASSERT_EQ(MapView::current()->getPanZoomLayer()->position(), camera) << "the map stayed where the player left it";
    driver_.tap(stood);
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("buildingMenu/Attack")) << "Attack offered for a camp that is gone";
}

TEST_F(MapWonCampJourney, ACampThatTheArmyCapturesStandsOnTheMapAsThePlayersOwn) {
    enterCity();
    // The camp is held for ten minutes, so that it is let go before anyone comes to raid the city.
    server().with([](sandbox::Realm& realm) {
        for (go::TowerType& type : *realm.world().data.mutable_towertype()) {
            if (type.canbecaptured()) {
                type.set_ownedtimesec(600);
            }
        }
    });
    mapWays::openCampAttack(game_);
    sendWithThreeColumnsOf(3);
    const int64_t campId = sandbox::cellId(45, 15);
    driver_.waitUntil([&] { return city().getCampList().contains(campId); }, 400);
    settle();
    driver_.advance(1);
    shot("map-captured-camp");

    // The map that looked on it while it was taken, and the map opened on it again, both show it held.
    for (const char* map : {"looked on", "opened again"}) {
        SCOPED_TRACE(map);
        const auto& locations = Client::sharedInstance()->getMapJar()->getLocations();
        const auto camp = locations.find(campId);
        ASSERT_NE(camp, locations.end());
        EXPECT_EQ(camp->second.sud_().id(), Client::sharedInstance()->getUser().id()) << "held by the player";
        MapLocationView* node = mapWays::nodeAt(45, 15);
        ASSERT_TRUE(node);
        mapWays::tapNode(driver_, *node);
        EXPECT_FALSE(driver_.shows("buildingMenu/Capture")) << "Capture offered for the player's own camp";
        // Its words hold for the camp's holder as for one who has yet to take it.
        EXPECT_TRUE(driver_.shows(kCampWords)) << driver_.dump();
        driver_.back();
        driver_.advance(0.5f);
        mapWays::goTo(game_, 45, 15);
    }

    // Once the camp is let go, the map shows it free, to be taken anew.
    server().advance(std::chrono::minutes(11));
    settle();
    driver_.advance(1);
    ASSERT_FALSE(city().getCampList().contains(campId)) << "let go";
    const auto& locations = Client::sharedInstance()->getMapJar()->getLocations();
    ASSERT_TRUE(locations.contains(campId));
    EXPECT_EQ(locations.at(campId).sud_().id(), 0) << "still shown held";
    MapLocationView* node = mapWays::nodeAt(45, 15);
    ASSERT_TRUE(node);
    mapWays::tapNode(driver_, *node);
    shot("map-released-camp");
    EXPECT_TRUE(driver_.shows("buildingMenu/Capture"));
    EXPECT_TRUE(driver_.shows(kCampWords)) << driver_.dump();
}

/// A daily event's camp that the player drops from the events window while the map looks on it leaves the map.
TEST_F(MapWonCampJourney, ADroppedEventsCampLeavesTheMapThatLooksOnIt) {
    enterCity();
    mapWays::openMap(game_);
    const auto events = [] { return Game::getModel()->getDailyEventModel()->getDailyEventDynamicVector(); };
    driver_.tap("dailyEventButton");
    driver_.wait("DailyEventWindow");
    settle();
    driver_.tap("DailyEventWindow/payButton");
    driver_.wait("DialogWindow");
    driver_.tap("DialogWindow/Yes");
    settle();
    ASSERT_EQ(events().size(), 1u) << "an event bought";
    const int64_t eventId = events()[0]->id;
    const CoordinatePoint target = *events()[0]->targetCoordinates;
    driver_.back();
    settle();
    ASSERT_FALSE(driver_.shows("DailyEventWindow"));
    mapWays::goTo(game_, target.x, target.y);
    const MapLocationView* camp = mapWays::nodeAt(target.x, target.y);
    ASSERT_TRUE(camp && camp->getType() == MapLocationView::CAMP && !DrawnPixels(*camp).empty())
        << "the event's camp stands on the map at " << target.x << ":" << target.y;

    driver_.tap("dailyEventButton");
    driver_.wait("DailyEventWindow");
    settle();
    driver_.tap("DailyEventWindow/deleteButton");
    driver_.wait("DialogWindow");
    driver_.tap("DialogWindow/Yes");
    settle();
    ASSERT_EQ(server().received<proto::RemoveDailyEvent_in>().size(), 1u);
    EXPECT_EQ(server().received<proto::RemoveDailyEvent_in>()[0].id(), eventId);
    driver_.back();
    settle();
    driver_.advance(1);
    shot("map-dropped-event");
    const MapLocationView* left = mapWays::nodeAt(target.x, target.y);
    EXPECT_TRUE(!left || left->getType() != MapLocationView::CAMP || DrawnPixels(*left).empty())
        << "the dropped event's camp is still drawn at " << target.x << ":" << target.y;
}

}  // namespace
