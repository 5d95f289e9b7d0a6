/*
 * Opens the menus of places on the world map at a range of screen shapes and checks that a menu
 * stands beside its place without covering the picture or label. Each test hands one pass to
 * atEveryShape(), which opens the map, brings a place to a chosen spot or finds it by its cell,
 * taps it and compares drawn pixels. Nodes are looked up again from MapView::current() within each
 * pass instead of being kept from one shape to the next. A pass closes the menu and returns to the
 * city, where the following one expects to start.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/scene/Director.h"
#include "journeys/MapWays.h"
#include "logic/model/Client.h"
#include "logic/model/map/MapJar.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "sandbox/Realm.h"
#include "sandbox/features/Map.h"
#include "screens/city/HudClearance.h"
#include "screens/map/MapView.h"
#include "screens/map/location/MapCampView.h"
#include "screens/map/location/MapCityView.h"
#include "support/DrawnPixels.h"
#include "support/ShapesJourney.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"

namespace {

/// The menu of a place on the world map, as players met it over the place it belongs to: the Old Mine, an Outlaw Camp
/// and a neighbour's city, zoomed in and out, at the shapes where they met it and at 4:3, the game reopened at each.
class MapMenuBesideItsPlace : public ShapesJourney {
protected:
    struct Place {
        std::string name;
        /// For the pictures' names.
        std::string id;
        // Decides whether a node is this place. It gets the model's location as well, because a
        // city's owner is read from there and not from the node.
        std::function<bool(const MapLocationView&, const cm::Location&)> is;
    };

    // Joins a node on the map to its entry in the model through the location id, and gives null
    // when the model has none. The pointer leads into the model's container, so it is for use at
    // once and not for keeping.
    static const cm::Location* locationOf(const MapLocationView& node) {
        const auto& locations = Client::sharedInstance()->getMapJar()->getLocations();
        const auto found = locations.find(node.getLocationId());
        return found == locations.end() ? nullptr : &found->second;
    }

    // Goes from the node to its camp type in the static data and from there to the localized
    // title. The title is looked up only if the node is a camp, its type is known and the title id
    // is not 0.
    static std::string campName(const MapLocationView& node) {
        const auto* camp = dynamic_cast<const MapCampView*>(&node);
        const go::TowerType* type =
            camp ? StaticData::find(StaticData::current().getCampTypeMap(), camp->getTypeId()) : nullptr;
        return type && type->title2id() != 0 ? locString(type->title2id()) : "";
    }

    // Returns the first visible node in the object list that has a location and fits the place.
    // When several camps share a name, the order of the list decides. Null means that none is
    // shown.
    static MapLocationView* find(const Place& place) {
        for (const auto& [pixel, node] : MapView::current()->getObjectList()) {
            const cm::Location* location = node ? locationOf(*node) : nullptr;
            if (location && node->isVisible() && place.is(*node, *location)) {
                return node.get();
            }
        }
        return nullptr;
    }

    // Taps the place where it stands, checks its menu and closes it again, so it expects the place
    // in view and no menu open. A failed ASSERT ends only this call, and the caller goes on with
    // its next spot.
    void expectMenuBeside(const Place& place, const std::string& where) {
        SCOPED_TRACE(place.name + " " + where);
        MapLocationView* node = find(place);
        ASSERT_NE(node, nullptr) << place.name << " on the map";
        driver_.tap(mapWays::pictureMiddle(*node));
        driver_.advance(0.5f);
        MapView& map = *MapView::current();
        ASSERT_TRUE(map.isInState(MapStateId::ObjectIn)) << "the menu is open";
        const engine::Size screen = engine::Director::instance().visibleSize();
        shot("map-menu-" + place.id + "-" + where + "-" + sizeName({screen.width, screen.height}));

        const DrawnPixels menu(*map.getBuildingMenu());
        const engine::Rect box = menu.box();
        // The place's picture and label are drawn only within the menu's box, since pixels outside
        // it cannot meet the menu. The comparison is by pixel, so the transparent parts of both
        // may overlap.
        const DrawnPixels under(mapWays::shownBy(*node), box);
        EXPECT_FALSE(menu.meets(under)) << "the menu at " << box.minX() << "," << box.minY() << " " << box.size.width
                                        << "x" << box.size.height << " over what it belongs to at "
                                        << under.box().minX() << "," << under.box().minY() << " "
                                        << under.box().size.width << "x" << under.box().size.height;
        EXPECT_TRUE(box.minX() >= 0 && box.maxX() <= screen.width && box.minY() >= 0 && box.maxY() <= screen.height)
            << "the menu whole on the screen";
        for (const char* arrow : {"buttonTop", "buttonButtom", "buttonLeft", "buttonRight"}) {
            const engine::Node* node = driver_.find(arrow);
            if (node && node->isVisible()) {
                // An arrow may lie partly within the menu's box as long as less than half of it
                // does: of 400 drawn pixels, 199 pass and 200 fail. Arrows that are absent or
                // hidden are not checked.
                EXPECT_LT(DrawnPixels(*node, box).count(), DrawnPixels(*node).count() / 2)
                    << "the compass's " << arrow << " under the menu";
            }
        }
        EXPECT_THAT(coveredParts(*map.getBuildingMenu(), driver_, kCounters), testing::IsEmpty());
        EXPECT_THAT(coveredParts(*map.getBuildingMenu(), driver_, kPlate), testing::IsEmpty());
        driver_.back();
        driver_.advance(0.5f);
    }
};

TEST_P(MapMenuBesideItsPlace, TheMenuOfACampACaveOrACityLeavesItsPictureAndLabelInSight) {
    const std::vector<Place> places{
        {"Old Mine", "mine",
         [](const MapLocationView& node, const cm::Location&) { return campName(node) == "Old Mine"; }},
        {"Outlaw Camp", "camp",
         [](const MapLocationView& node, const cm::Location&) { return campName(node) == "Outlaw Camp"; }},
        {"Kestrel's city", "city",
         [](const MapLocationView& node, const cm::Location& location) {
             // The cast keeps the match to cities, whatever nickname another kind of place may
             // carry.
             return dynamic_cast<const MapCityView*>(&node) && location.sud_().nickname() == "Kestrel";
         }},
    };
    atEveryShape([&](const Shape&) {
        MapView& map = mapWays::openMap(game_);
        LayerPanZoom& camera = *map.getPanZoomLayer();
        const engine::Size screen = engine::Director::instance().visibleSize();
        const engine::Point middle = screen.center();
        // The near views come first because the map opens zoomed in, and the pinching only ever
        // goes outwards. Two zooms, three places and four spots make 24 menus for each shape.
        for (const bool near : {true, false}) {
            if (!near) {
                // The player pinches the map out as far as it goes.
                while (camera.scale() > camera.minScale() + 0.01f) {
                    driver_.pinch(middle, 0.4f);
                    driver_.advance(0.2f);
                }
            }
            const std::string zoom = near ? "near" : "far";
            for (const Place& place : places) {
                // The spots are where the place is dragged before the tap, with y counted from the
                // foot. On a screen of 1000 by 500 they are (500, 250), (500, 350), (250, 250) and
                // (750, 150), so the free room for the menu lies on different sides.
                for (const auto& [spot, where] :
                     {std::pair{middle, "middle"}, std::pair{engine::Point{middle.x, 0.7f * screen.height}, "high"},
                      std::pair{engine::Point{0.25f * screen.width, middle.y}, "left"},
                      std::pair{engine::Point{0.75f * screen.width, 0.3f * screen.height}, "low-right"}}) {
                    MapLocationView* node = find(place);
                    ASSERT_NE(node, nullptr) << place.name << " on the map";
                    mapWays::dragTo(driver_, *node, spot);
                    expectMenuBeside(place, zoom + "-" + where);
                }
            }
        }
        driver_.tap("cityButton");
        driver_.wait("CityView");
        settle();
    });
}

/// A camp's menu beside the player's own city, as a player met the Poachers' Hideout's a cell from his city: the menu
/// stood over the city's picture and plate with room above the camp.
class MapMenuBesideANeighbour : public ShapesJourney {};

TEST_P(MapMenuBesideANeighbour, ACampsMenuLeavesTheCityBesideItInSightWhereTheScreenHasRoom) {
    constexpr int64_t kPoachersHideout = 915001;  // a daily target of the sample world
    std::pair<int, int> cell;
    std::pair<int, int> home;
    // The camp is set in the server's world before the game opens the map. Both cells are declared
    // outside because the passes below need them after this lambda has returned.
    server().with([&](sandbox::Realm& realm) {
        home = {realm.city().x(), realm.city().y()};
        const auto& types = realm.world().data.towertype();
        const auto type =
            std::ranges::find_if(types, [](const go::TowerType& each) { return each.id() == kPoachersHideout; });
        ASSERT_NE(type, types.end());
        // Asks for the cell next to the city in x. The cell is then taken from the answer and not
        // assumed, and an empty answer means that the camp was not placed.
        const auto placed = sandbox::placeMark(realm, *type, home.first + 1, home.second);
        ASSERT_TRUE(placed);
        cell = *placed;
    });
    atEveryShape([&](const Shape& shape) {
        mapWays::openMap(game_);
        // Both nodes are found by their cells in the map just opened, since nodes from an earlier
        // shape are gone with their view.
        MapLocationView* hideout = mapWays::nodeAt(cell.first, cell.second);
        MapLocationView* city = mapWays::nodeAt(home.first, home.second);
        ASSERT_NE(hideout, nullptr) << "the hideout on the map";
        ASSERT_NE(city, nullptr) << "the player's city on the map";
        driver_.tap(mapWays::pictureMiddle(*hideout));
        driver_.advance(0.5f);
        MapView& map = *MapView::current();
        ASSERT_TRUE(map.isInState(MapStateId::ObjectIn)) << "the menu is open";
        shot("map-menu-beside-city-" + sizeName(shape));
        const DrawnPixels menu(*map.getBuildingMenu());
        EXPECT_FALSE(menu.meets(DrawnPixels(mapWays::shownBy(*hideout), menu.box()))) << "over the hideout";
        EXPECT_FALSE(menu.meets(DrawnPixels(mapWays::shownBy(*city), menu.box()))) << "over the player's city";
        driver_.back();
        driver_.advance(0.5f);
        driver_.tap("cityButton");
        driver_.wait("CityView");
        settle();
    });
}

/// A place tapped where it stands half under the screen's foot, as a player met the Old Mine beside the chat button:
/// its menu stood at the screen's left middle, far from the mine, and the mine stayed half out of sight.
class MapMenuOfAPlaceAtTheFoot : public MapMenuBesideItsPlace {};

TEST_P(MapMenuOfAPlaceAtTheFoot, TheMapBringsThePlaceWholeIntoViewWithItsMenuBesideIt) {
    const Place mine{"Old Mine", "mine",
                     [](const MapLocationView& node, const cm::Location&) { return campName(node) == "Old Mine"; }};
    atEveryShape([&](const Shape& shape) {
        mapWays::openMap(game_);
        const engine::Size screen = engine::Director::instance().visibleSize();
        MapLocationView* node = find(mine);
        ASSERT_NE(node, nullptr) << "the Old Mine on the map";
        // The drag aims the mine at the very foot of the screen, 22 percent in from the left: x is
        // 220 on a screen 1000 wide.
        mapWays::dragTo(driver_, *node, {0.22f * screen.width, 0});
        // The two measures differ on purpose. Drawn pixels end at the screen's edge and show that
        // something of the mine can be seen, while the drawn box also counts what lies below 0 and
        // shows that part of it is cut off.
        const engine::Rect seen = DrawnPixels(mapWays::shownBy(*node)).box();
        ASSERT_GT(seen.size.height, 0) << "the mine partly in sight";
        ASSERT_LT(hudClearance::drawnBox(*node).minY(), 0) << "the mine half under the screen's foot";
        // The player taps what he sees of the mine's picture.
        const engine::Rect picture = DrawnPixels(*node).box();
        // The middle of the visible part is tapped, without the label. The middle of the whole
        // picture could lie on or below the screen's edge.
        driver_.tap({picture.midX(), picture.midY()});
        driver_.advance(0.5f);
        MapView& map = *MapView::current();
        ASSERT_TRUE(map.isInState(MapStateId::ObjectIn)) << "the menu is open";
        shot("map-menu-mine-at-the-foot-" + sizeName(shape));

        // Measured only after the tap, because the map has moved the mine by then. The box is
        // widened by the parts that belong to the place, so its label has to be in view too.
        engine::Rect place = hudClearance::drawnBox(*node);
        for (const engine::Node* part : mapWays::shownBy(*node)) {
            place = place.united(hudClearance::drawnBox(*part));
        }
        EXPECT_TRUE(place.minX() >= 0 && place.maxX() <= screen.width && place.minY() >= 0 &&
                    place.maxY() <= screen.height)
            << "the mine whole in view at " << place.minX() << "," << place.minY() << " " << place.size.width << "x"
            << place.size.height;
        for (const char* button : {"chatButton", "coordButton", "thiefButton", "cityButton"}) {
            const engine::Node* part = driver_.find(button);
            if (part && part->isVisible()) {
                const DrawnPixels drawn(*part);
                EXPECT_FALSE(drawn.meets(DrawnPixels(mapWays::shownBy(*node), drawn.box())))
                    << "the mine under the " << button;
            }
        }
        const DrawnPixels menu(*map.getBuildingMenu());
        const engine::Rect box = menu.box();
        EXPECT_FALSE(menu.meets(DrawnPixels(mapWays::shownBy(*node), box))) << "the menu over the mine";
        // Beside: the menu's edge near the mine's, across or up and down.
        const float across = std::max({0.f, box.minX() - place.maxX(), place.minX() - box.maxX()});
        const float upDown = std::max({0.f, box.minY() - place.maxY(), place.minY() - box.maxY()});
        EXPECT_LT(std::hypot(across, upDown), 0.04f * screen.height)
            << "the menu at " << box.minX() << "," << box.minY() << " " << box.size.width << "x" << box.size.height
            << " far from the mine at " << place.minX() << "," << place.minY();
        driver_.back();
        driver_.advance(0.5f);
        driver_.tap("cityButton");
        driver_.wait("CityView");
        settle();
    });
}

// One Shapes value is one test that goes through its sizes in order, so these five sizes make a
// single test.
INSTANTIATE_TEST_SUITE_P(Shapes, MapMenuBesideANeighbour,
                         testing::Values(Shapes{{1320, 660}, {1176, 664}, {1640, 720}, {2220, 1080}, {2778, 1284}}),
                         shapesName);

// Two values make two separate tests of three and two sizes, and a failure at one size is reported
// under the group it belongs to.
INSTANTIATE_TEST_SUITE_P(Shapes, MapMenuBesideItsPlace,
                         testing::Values(Shapes{{1176, 664}, {2220, 1080}, {2224, 1668}},
                                         // At 4:3 near in, no side of a camp or city is free for its menu.
                                         Shapes{{1024, 768}, {2532, 1170}}),
                         shapesName);

// This suite also runs on the fixture derived from MapMenuBesideItsPlace, but needs its own line,
// because test parameters are not inherited from the base fixture's suite.
INSTANTIATE_TEST_SUITE_P(Shapes, MapMenuOfAPlaceAtTheFoot,
                         testing::Values(Shapes{{2778, 1284}, {1640, 720}, {2220, 1080}}), shapesName);

}  // namespace
