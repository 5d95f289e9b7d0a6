#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "journeys/MapWays.h"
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

}  // namespace
