#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "journeys/MapWays.h"
#include "logic/model/Client.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "sandbox/Realm.h"
#include "sandbox/features/Map.h"
#include "screens/map/MapView.h"
#include "screens/map/location/MapLocationView.h"
#include "support/DrawnPixels.h"
#include "support/ShapesJourney.h"
#include "ui/widget/LayerPanZoom.h"

namespace {

constexpr int64_t kPoachersHideout = 915001;  // a daily target of the sample world
constexpr const char* kArrows[] = {"buttonTop", "buttonButtom", "buttonLeft", "buttonRight"};

/// The compass arrows as players met them over a daily target, "Poachers' Hideout", at the shapes where they met it,
/// the game reopened at each.
class MapArrowsBesidePlaces : public ShapesJourney {};

TEST_P(MapArrowsBesidePlaces, NoArrowHidesTheHideoutThatIsDraggedUnderIt) {
    std::pair<int, int> cell;
    server().with([&](sandbox::Realm& realm) {
        const auto& types = realm.world().data.towertype();
        const auto type =
            std::ranges::find_if(types, [](const go::TowerType& each) { return each.id() == kPoachersHideout; });
        ASSERT_NE(type, types.end());
        const auto placed = sandbox::placeMark(realm, *type, 16, 14);
        ASSERT_TRUE(placed);
        cell = *placed;
    });
    atEveryShape([&](const Shape&) {
        MapView& map = mapWays::openMap(game_);
        LayerPanZoom& camera = *map.getPanZoomLayer();
        const engine::Size screen = engine::Director::instance().visibleSize();
        for (const bool near : {true, false}) {
            if (!near) {
                while (camera.scale() > camera.minScale() + 0.01f) {
                    driver_.pinch(screen.center(), 0.4f);
                    driver_.advance(0.2f);
                }
            }
            // Where the arrows stand while nothing is near them.
            std::vector<engine::Point> homes;
            for (const char* arrow : kArrows) {
                homes.push_back(driver_.wait(arrow).worldBoundingBox().center());
            }
            for (size_t index = 0; index < std::size(kArrows); ++index) {
                const char* arrow = kArrows[index];
                SCOPED_TRACE(std::string(arrow) + (near ? " near" : " far"));
                MapLocationView* hideout = mapWays::nodeAt(cell.first, cell.second);
                ASSERT_NE(hideout, nullptr) << "the hideout on the map";
                mapWays::dragTo(driver_, *hideout, homes[index]);
                driver_.advance(0.3f);
                shot(std::string("map-arrow-") + arrow + (near ? "-near-" : "-far-") +
                     sizeName({screen.width, screen.height}));
                const DrawnPixels drawn(*driver_.find(arrow));
                EXPECT_FALSE(drawn.meets(DrawnPixels(mapWays::shownBy(*hideout), drawn.box())))
                    << arrow << " over the hideout's picture or label";
            }
        }
        driver_.tap("cityButton");
        driver_.wait("CityView");
        settle();
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, MapArrowsBesidePlaces,
                         testing::Values(Shapes{{1176, 664}, {1640, 720}, {2220, 1080}, {2224, 1668}, {2778, 1284}}),
                         shapesName);

/// The compass arrows beside the owl's notices while a raid is on its way, at the shapes where the right arrow stood
/// under "Under attack!".
class MapArrowsBesideNotices : public ShapesJourney {};

TEST_P(MapArrowsBesideNotices, NoArrowHidesTheOwlsNoticesWhileTheirRibbonsShowNorOnceTheyFade) {
    atEveryShape([&](const Shape& shape) {
        // Mirela warns of her raid two minutes before she strikes, half an hour after the world first meets her.
        for (int frame = 0; frame < 59; ++frame) {
            step(30);
        }
        driver_.waitUntil(
            [] { return Client::sharedInstance()->getGameNotificationCenter()->exists(NT_UNDER_ATTACK); });
        // The ribbons show for a few seconds from the map's coming, whatever the map still asks of the server then:
        // they are read once it has answered, as soon as the raid's ribbon has come to rest, not a fixed time after.
        driver_.tap("mapButton");
        driver_.waitUntil(mapWays::mapShowsItsJar);
        settle();
        driver_.waitUntil(
            [&] {
                const engine::Node* ribbon = driver_.find("notificationTroll/Under attack!");
                return ribbon && !DrawnPixels(*ribbon).empty() && ribbon->parent()->actionCount() == 0;
            },
            "the raid's ribbon at rest");
        for (const float seconds : {0.f, 1.f, 4.f}) {
            driver_.advance(seconds);
            const DrawnPixels owl(*driver_.find("notificationTroll"));
            ASSERT_FALSE(owl.empty()) << "the owl is out";
            for (const char* arrow : kArrows) {
                EXPECT_FALSE(DrawnPixels(*driver_.find(arrow)).meets(owl)) << arrow << " over the owl's notices";
            }
            if (seconds < 1) {
                shot("map-arrows-notices-" + sizeName(shape));
            }
        }
        shot("map-arrows-notices-faded-" + sizeName(shape));
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, MapArrowsBesideNotices, testing::Values(Shapes{{1136, 640}}, Shapes{{1510, 668}}),
                         shapesName);

/// The compass arrows on the widest phone, where the right one went along its edge up to the counters.
class MapArrowsByTheMiddle : public ShapesJourney {};

TEST_P(MapArrowsByTheMiddle, AnArrowStaysByItsEdgesMiddleWhereASpotThereHidesNothing) {
    atEveryShape([&](const Shape& shape) {
        MapView& map = mapWays::openMap(game_);
        // To the jar's top edge, where a stronghold and its label stand at the middle of the right edge.
        driver_.tap("buttonTop");
        mapWays::awaitMap(game_);
        driver_.advance(0.5f);
        shot("map-arrows-by-the-middle-" + sizeName(shape));
        const engine::Size screen = engine::Director::instance().visibleSize();
        for (const char* arrow : kArrows) {
            const DrawnPixels drawn(*driver_.find(arrow));
            std::vector<const engine::Node*> places;
            for (const engine::Node* child : map.getObjectLayer()->children()) {
                if (dynamic_cast<const MapLocationView*>(child)) {
                    places.push_back(child);
                }
            }
            for (const engine::Node* child : map.getLabelLayer()->children()) {
                places.push_back(child);
            }
            EXPECT_FALSE(drawn.meets(DrawnPixels(places, drawn.box()))) << arrow << " over a place or a label";
            const bool across = arrow == std::string("buttonTop") || arrow == std::string("buttonButtom");
            const engine::Point middle = drawn.box().center();
            const float off = across ? std::abs(middle.x - screen.width / 2) : std::abs(middle.y - screen.height / 2);
            EXPECT_LT(off, (across ? screen.width : screen.height) / 4) << arrow << " by the middle of its edge";
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, MapArrowsByTheMiddle, testing::Values(Shapes{{2778, 1284}}), shapesName);

}  // namespace
