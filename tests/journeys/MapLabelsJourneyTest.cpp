/*
 * Walks the world map as a player would and checks what stands on it: labels, place menus,
 * teleport markers, attack buttons, the HUD and the jar arrows. Every test goes in through
 * openMap(), and whatever it needs in the server's world is set before that call. From there it
 * reads the live MapView's label layer and object list, moves the camera or taps, lets frames
 * pass, and only then measures boxes or drawn pixels in world coordinates. Some tests pass places
 * or armies straight to the client's own update methods, without going through the server.
 */
#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Tintable.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "sandbox/Realm.h"
#include "sandbox/features/Map.h"
#include "screens/city/HudClearance.h"
#include "screens/map/MapView.h"
#include "screens/map/invader/InvaderMapView.h"
#include "screens/map/location/MapCampInfo.h"
#include "screens/map/location/MapCampView.h"
#include "screens/map/location/MapCityView.h"
#include "screens/map/location/MapUserInfo.h"
#include "screens/map/teleport/MapTeleportView.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"

namespace {

constexpr int64_t kPoachersHideout = 915001;  // a daily target of the sample world

// Searches below the node depth first, and the node itself is not tested. A child is tried before
// its own descendants, but a deep match under an earlier child wins over a later sibling. A node
// with the right name that is not a label does not end the search. The result is null when nothing
// fits, so a caller that dereferences it at once relies on the label being there.
const engine::Label* labelNamed(const engine::Node& node, const std::string& name) {
    for (const auto& child : node.children()) {
        if (const auto* label = dynamic_cast<const engine::Label*>(child.get()); label && child->name() == name) {
            return label;
        }
        if (const engine::Label* label = labelNamed(*child, name)) {
            return label;
        }
    }
    return nullptr;
}

// Looks at direct children only, whatever their type, so a part of the same name deeper in the
// tree is not mistaken for the node's own. Returns null when there is none.
const engine::Node* childNamed(const engine::Node& node, const std::string& name) {
    for (const auto& child : node.children()) {
        if (child->name() == name) {
            return child.get();
        }
    }
    return nullptr;
}

class MapLabelsJourney : public JourneyTest {
protected:
    // Leads from the start of the game to a settled map. A window that is open over the city is
    // closed first, and the tap is skipped when no close button shows. The returned reference is
    // to the view the game itself owns, so it must not be used once the map has been left.
    MapView& openMap() {
        enterCity();
        if (driver_.shows("closeButton")) {
            driver_.tap("closeButton");
        }
        driver_.tap("mapButton");
        auto& map = driver_.wait<MapView>("MapView");
        driver_.advance(2);
        settle();
        return map;
    }

    // Picks the labels of one class from the layer's direct children by their runtime type, hidden
    // ones included. The pointers do not own the labels, so they hold only as long as the layer
    // keeps them.
    template <class Label>
    static std::vector<Label*> labels(const MapView& map) {
        std::vector<Label*> found;
        for (const auto& child : map.getLabelLayer()->children()) {
            if (auto* label = dynamic_cast<Label*>(child.get())) {
                found.push_back(label);
            }
        }
        return found;
    }
};

TEST_F(MapLabelsJourney, ThePlayersAndClanMatesCastlesAreGreenAndTheOtherNeighboursRed) {
    MapView& map = openMap();
    ASSERT_NE(map.getLabelLayer(), nullptr);
    EXPECT_EQ(map.getLabelJarCoordinates()->text(), "x: 15\ny: 15");

    // From afar, around the player's castle.
    LayerPanZoom& camera = *map.getPanZoomLayer();
    // Kept in the camera layer's own coordinates, which do not change when the layer is scaled or
    // moved, so the point can still be used after both steps below.
    const engine::Point castle = camera.toLocal(driver_.wait("Wanderer").toWorld({}));
    camera.setScale(camera.minScale());
    const engine::Size window = engine::Director::instance().visibleSize();
    // A point p of the layer appears at position + p * scale, so this puts the castle in the
    // middle of the window. With a window 1000 wide, the castle at x 600 and a scale of 0.5, the
    // position is 500 - 300 = 200, and 200 + 300 gives 500 again. The scale has to be set first
    // because the formula reads it.
    camera.setPosition({window.width / 2 - castle.x * camera.scale(), window.height / 2 - castle.y * camera.scale()});
    driver_.advance(1);
    shot("map-far");

    const auto owners = labels<MapUserInfo>(map);
    const int64_t me = Client::sharedInstance()->getUser().id();
    // A new player belongs to the Iron Wolves of the sample world.
    const int64_t clan = Client::sharedInstance()->getMyGuild()->getGuild().guild().id();
    int mine = 0;
    int strangers = 0;
    for (MapUserInfo* owner : owners) {
        const engine::Label* nick = labelNamed(*owner, "nickLabel");
        ASSERT_NE(nick, nullptr);
        EXPECT_EQ(nick->text(), owner->getUserData().nickname());
        const bool own = owner->getUserData().id() == me;
        // An id of 0 stands for no clan. Without that check a player outside any clan would count
        // every other clanless neighbour as a friend.
        const bool friendly = own || (clan != 0 && owner->getUserData().guildid() == clan);
        const engine::Color expected = friendly ? engine::Color{130, 255, 39} : engine::Color{255, 0, 0};
        EXPECT_EQ(nick->color(), expected) << owner->getUserData().nickname();
        (own ? mine : strangers) += 1;
    }
    // Exactly one, so a second label over the player's own castle fails here as well as a missing
    // one.
    EXPECT_EQ(mine, 1);
    EXPECT_GT(strangers, 0);

    int cities = 0;
    int camps = 0;
    // The && binds tighter than the ?:, so a place adds 1 only when it is of the right class and
    // visible. An entry without a node casts to null and adds 0.
    for (const auto& [key, node] : map.getObjectList()) {
        cities += dynamic_cast<MapCityView*>(node.get()) && node->isVisible() ? 1 : 0;
        camps += dynamic_cast<MapCampView*>(node.get()) && node->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(cities, static_cast<int>(owners.size()));
    EXPECT_GT(camps, 0);
    EXPECT_FALSE(labels<MapCampInfo>(map).empty());
}

TEST_F(MapLabelsJourney, NeighbouringLabelsKeepClearOfEachOther) {
    // Three daily targets in a row beside the player's castle at (15, 15), as the town hall turns them up.
    // They stand alone: the day's quest objects, a camp of that kind among them, leave the map first.
    server().with([](sandbox::Realm& realm) {
        sandbox::marks(realm).clear_locations();
        for (const int cx : {14, 15, 16}) {
            cm::Location& camp = *sandbox::marks(realm).add_locations();
            camp.set_targettype(cm::TT_EXT);
            camp.set_citytypeid(kPoachersHideout);
            // A cell is stored as a zone of ten and a place within it: 14 becomes zone 1 and 4, 16
            // becomes zone 1 and 6. The row is 1 * 10 + 7 = 17 for the three of them, so they are
            // direct neighbours in x, two rows from the castle's 15.
            camp.set_zonex(cx / 10);
            camp.set_zoney(1);
            camp.set_inzonex(cx % 10);
            camp.set_inzoney(7);
        }
    });
    MapView& map = openMap();
    LayerPanZoom& camera = *map.getPanZoomLayer();
    engine::Point middle;
    for (const auto& label : map.getLabelLayer()->children()) {
        if (const engine::Label* name = labelNamed(*label, "nameLabel");
            name && name->text() == "Poachers' Hideout 1 lvl") {
            // Each of the three labels adds a third of its position, which makes the sum their
            // average. This holds only for exactly three matches, and the count is checked further
            // down.
            middle.x += label->position().x / 3;
            middle.y += label->position().y / 3;
        }
    }
    const engine::Size window = engine::Director::instance().visibleSize();
    // Labels are compared at both ends of the zoom, since places draw together on the screen as
    // the map shrinks. The position is worked out again for each scale, as it depends on it.
    for (const float scale : {camera.maxScale(), camera.minScale()}) {
        camera.setScale(scale);
        camera.setPosition(
            {window.width / 2 - middle.x * camera.scale(), window.height / 2 - middle.y * camera.scale()});
        driver_.advance(0.5f);
        // The name carries the scale in tenths, cut to a whole number: 1.25 gives 12. The two
        // pictures keep apart as long as the scales differ by at least a tenth.
        shot("map-labels-" + std::to_string(static_cast<int>(scale * 10)));
        std::vector<const engine::Node*> plates;
        for (const auto& label : map.getLabelLayer()->children()) {
            for (const auto& part : label->children()) {
                // Plates of hidden labels are left out, because nothing of them can run into a
                // neighbour on the screen.
                if (label->isVisible() && part->name() == "backgroundSprite") {
                    plates.push_back(part.get());
                }
            }
        }
        // More than three means that at least one label besides the hideouts takes part. It also
        // keeps the pair loop below from passing for want of plates.
        ASSERT_GT(plates.size(), 3u);
        int poachers = 0;
        for (const auto& label : map.getLabelLayer()->children()) {
            const engine::Label* name = labelNamed(*label, "nameLabel");
            poachers += name && name->text() == "Poachers' Hideout 1 lvl";
        }
        EXPECT_EQ(poachers, 3);
        // The inner loop starts after the outer index, so each pair is compared once and no plate
        // with itself: 4 plates give 6 pairs.
        for (size_t one = 0; one < plates.size(); ++one) {
            for (size_t other = one + 1; other < plates.size(); ++other) {
                const engine::Rect common =
                    plates[one]->worldBoundingBox().intersection(plates[other]->worldBoundingBox());
                // Plates may touch or share a strip up to one unit thin. A common area of 40 by 1
                // passes, one of 40 by 5 fails, since both of its sides exceed 1.
                EXPECT_TRUE(common.size.width <= 1 || common.size.height <= 1)
                    << "at scale " << scale << " two labels run into each other";
            }
        }
    }
}

TEST_F(MapLabelsJourney, AHeldCampsLabelKeepsItsLinesApartAndItsMarkOffTheName) {
    MapView& map = openMap();
    // The sample world's neighbour Kestrel of the Iron Wolves holds the camp below the player's castle.
    const auto holders = labels<MapCampUserInfo>(map);
    ASSERT_EQ(holders.size(), 1u);
    const MapCampUserInfo& label = *holders.front();
    // Gives a line's box in world coordinates, or an empty one when the label has no such line, so
    // the lookup itself never dereferences null.
    const auto box = [&](const char* name) {
        const engine::Label* line = labelNamed(label, name);
        return line ? line->worldBoundingBox() : engine::Rect{};
    };
    ASSERT_TRUE(labelNamed(label, "labelGuild")->isVisible()) << "the clan's name has come";
    const engine::Rect clan = box("labelGuild");
    const engine::Rect user = box("labelUser");
    const engine::Rect name = box("labelName");
    EXPECT_EQ(labelNamed(label, "labelName")->text(), "Outlaw Camp 2 lvl");
    // The boxes of neighbouring lines may overlap, so the overlap in height serves as the measure
    // of their spacing. If clan and holder share 6 units, name and holder may share at most 6.5. A
    // larger overlap means the name has slipped down towards the holder.
    const float clanUnderUser = clan.intersection(user).size.height;
    EXPECT_LE(name.intersection(user).size.height, clanUnderUser + 0.5f)
        << "the camp's name stands as far above the holder as the holder above the clan";

    const engine::Node* plate = childNamed(label, "backgroundSprite");
    ASSERT_NE(plate, nullptr);
    const engine::Rect frame = plate->worldBoundingBox();
    // Y grows upwards here, so maxY is the top edge: the plate has to reach at least as high as
    // the name.
    EXPECT_GE(frame.maxY(), name.maxY()) << "the name lies on the plate";
    const engine::Node* spot = childNamed(label, "nodeSpot");
    ASSERT_NE(spot, nullptr);
    // Without a mark the loop below would check nothing and still pass.
    ASSERT_FALSE(spot->children().empty());
    for (const auto& mark : spot->children()) {
        const engine::Rect common = mark->worldBoundingBox().intersection(name);
        EXPECT_TRUE(common.size.width <= 1 || common.size.height <= 1) << "the capture mark covers the camp's name";
    }
    shot("map-held-camp");
}

TEST_F(MapLabelsJourney, ACityThatMovesInTakesTheFreePointsMarkerAndACampDoesNot) {
    MapView& map = openMap();
    // Two markers are needed because the first and the last are used separately, and they must not
    // be the same one.
    ASSERT_GE(map.getTeleportViews().size(), 2u);
    // Builds a place on the marker's own pixel and cell and hands it to the map as newly added.
    // Adding the type to the id keeps the camp and the city from sharing one. The cell is split by
    // tens: x 27 becomes zone 2 and 7 within it.
    const auto placeOn = [&](const MapTeleportView& marker, cm::TargetType type) {
        cm::Location place;
        place.set_id(990001 + type);
        place.set_targettype(type);
        place.set_xpx(marker.getCityPoint().point().x());
        place.set_ypx(marker.getCityPoint().point().y());
        place.set_zonex(marker.getX() / 10);
        place.set_inzonex(marker.getX() % 10);
        place.set_zoney(marker.getY() / 10);
        place.set_inzoney(marker.getY() % 10);
        map.onChangeLocation(place, cm::ADD);
    };
    const size_t markers = map.getTeleportViews().size();
    const size_t points = map.getFreeCityPoints().size();

    engine::Ref<MapTeleportView> first = map.getTeleportViews().front();
    // The camp goes first and must leave both counts as they were, so the drop by one afterwards
    // can only come from the city.
    placeOn(*first, cm::TT_EXT);
    EXPECT_EQ(map.getTeleportViews().size(), markers);
    EXPECT_EQ(map.getFreeCityPoints().size(), points);

    // The Ref keeps the marker alive after the map lets go of it. Only so can its parent still be
    // read at the end, where null shows that it has left the scene.
    engine::Ref<MapTeleportView> second = map.getTeleportViews().back();
    placeOn(*second, cm::TT_CITY);
    EXPECT_EQ(map.getTeleportViews().size(), markers - 1);
    EXPECT_EQ(map.getFreeCityPoints().size(), points - 1);
    EXPECT_EQ(second->parent(), nullptr);
}

TEST_F(MapLabelsJourney, ArmiesOnTheirWayToAPlaceShowOneAttackButton) {
    MapView& map = openMap();
    City& city = *Client::sharedInstance()->getCurCity();
    google::protobuf::RepeatedPtrField<go::UpdateArmy> updates;
    go::UpdateArmy& update = *updates.Add();
    update.set_type(cm::ADD);
    // Two march on cell (14, 26); the third is on its way back from there.
    for (const int id : {71, 72, 73}) {
        pb::army::Army& army = *update.add_army();
        army.set_id(id);
        army.set_cityid(city.getID());
        army.mutable_targetdata()->set_wx(14);
        army.mutable_targetdata()->set_wy(26);
        // The returning army keeps the same target as the other two and is told apart only by its
        // return fight id.
        if (id == 73) {
            army.set_returnftid("fight-73");
        }
    }
    city.updateArmy(updates);
    // The returning army is in this list too, so the list's size alone does not tell how many are
    // on their way to the place.
    ASSERT_EQ(city.getArmyAttack().size(), 3u);

    // The zones add up to the armies' target: 1 * 10 + 4 = 14 and 2 * 10 + 6 = 26. The pixel (1,
    // 1) is the key under which the map files the place, and the count below looks it up by that
    // key.
    cm::Location place;
    place.set_id(990101);
    place.set_xpx(1);
    place.set_ypx(1);
    place.set_zonex(1);
    place.set_inzonex(4);
    place.set_zoney(2);
    place.set_inzoney(6);
    // Counts the buttons that are direct children of the place's node. The node is looked up on
    // each call, so the count stays right even if the change puts another node under the same key.
    const auto buttons = [&] {
        int count = 0;
        for (const auto& child : map.getObjectList().at({1, 1})->children()) {
            count += dynamic_cast<engine::Button*>(child.get()) ? 1 : 0;
        }
        return count;
    };
    map.onChangeLocation(place, cm::ADD);
    EXPECT_EQ(buttons(), 1);
    // Zone 0 moves the place to cell (4, 26), where no army is going, while its pixel key stays
    // the same. The button has to disappear from an entry that the map already knows.
    place.set_zonex(0);
    map.onChangeLocation(place, cm::CHANGE);
    EXPECT_EQ(buttons(), 0);
}

TEST_F(MapLabelsJourney, ATapOnAnInvaderShowsItsPhaseAndHealthBesideIt) {
    MapView& map = openMap();
    const auto& invaders = map.getInvaderDelegate()->getInvaderMapViews();
    ASSERT_FALSE(invaders.empty());
    map.lookToInvader();
    driver_.advance(1);
    const InvaderMapView& invader = *invaders.begin()->second;
    // The point is given in the invader's own coordinates, halfway up its back. It is turned into
    // a screen point only after the camera has come to it, because an earlier conversion would
    // miss.
    driver_.tap(invader.toWorld({0, invader.getBackSize().height / 2}));
    driver_.advance(1);
    EXPECT_TRUE(map.isInState(MapStateId::ObjectIn));
    EXPECT_TRUE(driver_.shows("buildingMenu/" + invader.getHeader()));
    EXPECT_TRUE(driver_.shows("buildingMenu/invaderHealth"));
    EXPECT_FALSE(labelNamed(*map.getBuildingMenu(), "invasionPhaseValueLabel")->text().empty());
    const DrawnPixels menu(*map.getBuildingMenu());
    // The invader is drawn only within the menu's box, as nothing outside it could meet the menu.
    // Comparing pixels rather than boxes lets empty corners overlap.
    EXPECT_FALSE(menu.meets(DrawnPixels(invader, menu.box()))) << "the menu over the invader";
    shot("invader");
}

TEST_F(MapLabelsJourney, TheHudOpensTheBankAndLeadsBackToTheCity) {
    openMap();
    driver_.tap("resourceBarDiamond/addButton");
    driver_.advance(1);
    EXPECT_TRUE(driver_.shows("ShopWindow/Few Diamonds"));
    driver_.tap("ShopWindow/closeButton");
    driver_.advance(1);
    EXPECT_FALSE(driver_.shows("ShopWindow"));

    driver_.tap("cityButton");
    driver_.wait("CityView");
    settle();
    // The city being shown is not enough: something left over from the map or the shop could still
    // swallow its touches.
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(MapLabelsJourney, EveryLabelCanBeBroughtOutFromUnderTheHud) {
    MapView& map = openMap();
    LayerPanZoom& camera = *map.getPanZoomLayer();
    const engine::Size window = engine::Director::instance().visibleSize();
    // What the HUD draws, gathered anew after each frame, which may rebuild some of it.
    const auto hudParts = [&] {
        std::vector<const engine::Node*> parts;
        const auto collect = [&](const auto& self, const engine::Node& node) -> void {
            // The camera layer is told apart by its address and skipped with everything in it,
            // since it holds the map and not the HUD. A hidden node is skipped with its whole
            // subtree, as its children do not show either.
            if (!node.isVisible() || &node == &camera) {
                return;
            }
            if (dynamic_cast<const engine::TintedNode*>(&node)) {
                parts.push_back(&node);
            }
            for (const engine::Node* child : node.children()) {
                // A lambda cannot call itself by name, so it receives itself as its first argument
                // and passes it on.
                self(self, *child);
            }
        };
        for (const engine::Node* child : map.children()) {
            collect(collect, *child);
        }
        return parts;
    };
    ASSERT_GT(hudParts().size(), 10u);
    std::vector<engine::Ref<engine::Node>> plates;
    for (const auto& label : map.getLabelLayer()->children()) {
        if (const engine::Node* plate = childNamed(*label, "backgroundSprite"); plate && label->isVisible()) {
            // The Ref keeps the plate alive through the many frames below. It needs a node that is
            // not const, hence the cast, but nothing is changed through it.
            plates.emplace_back(const_cast<engine::Node*>(plate));
        }
    }
    ASSERT_GT(plates.size(), 10u);
    for (const float scale : {camera.maxScale(), camera.minScale()}) {
        camera.setScale(scale);
        for (const auto& plate : plates) {
            // The player drags the place to the middle of the screen, as far as the camera goes.
            const engine::Point at = camera.toLocal(plate->worldBoundingBox().center());
            camera.setPosition({window.width / 2 - at.x * scale, window.height / 2 - at.y * scale});
            driver_.advance(0.1f);
            const engine::Rect box = plate->worldBoundingBox();
            // The name serves the failure messages only. Kinds of label name their main line
            // differently, so three names are tried in turn.
            const engine::Label* name = labelNamed(*plate->parent(), "nickLabel");
            name = name ? name : labelNamed(*plate->parent(), "nameLabel");
            name = name ? name : labelNamed(*plate->parent(), "labelUser");
            const std::string text = name ? name->text() : "?";
            EXPECT_TRUE(box.minX() >= 0 && box.minY() >= 0 && box.maxX() <= window.width && box.maxY() <= window.height)
                << text << " is cut by the window at scale " << scale;
            for (const engine::Node* part : hudParts()) {
                const engine::Rect common = box.intersection(part->worldBoundingBox());
                EXPECT_TRUE(common.size.width <= 1 || common.size.height <= 1)
                    << text << " lies under " << part->name() << " of " << part->parent()->name() << " at scale "
                    << scale;
            }
        }
    }
    shot("map-label-at-the-edge");
}

TEST_F(MapLabelsJourney, AJarArrowBringsTheJarsEdgeToTheHudAlongTheWindowsEdgeAndThenShowsTheNextJarFromThatEdge) {
    MapView& map = openMap();
    // Zoomed in, as the map opens, on the player's castle.
    ASSERT_EQ(map.getPanZoomLayer()->scale(), map.getPanZoomLayer()->maxScale());
    ASSERT_EQ(map.getLabelJarCoordinates()->text(), "x: 15\ny: 15");
    const engine::Size window = engine::Director::instance().windowSize();
    const auto press = [&](const char* arrow) {
        driver_.tap(arrow);
        driver_.advance(1);
        settle();
        driver_.advance(1);
        // The view is asked for again after the press, so the position belongs to whichever map
        // view is showing by then.
        return MapView::current()->getPanZoomLayer()->position();
    };
    // The cell that the coordinates name.
    const auto cell = [] {
        engine::Point named;
        // The %f conversions need float fields, and the line break in the pattern matches any run
        // of white space in the text.
        std::sscanf(MapView::current()->getLabelJarCoordinates()->text().c_str(), "x: %f\ny: %f", &named.x, &named.y);
        return named;
    };
    // How far the HUD along an edge reaches into the window: the counters and the plate at the top, the bar at the
    // foot, the column of settings at the right and the event's button at the left.
    const auto drawn = [&](const char* name) { return hudClearance::drawnBox(driver_.wait(name)); };
    // Each of the four values is a depth measured from its own window edge. In a window 1000 wide,
    // a column starting at 940 gives 60. At the top the plate or counter that hangs lowest
    // decides, at the foot the part that rises highest.
    const float right = window.width - drawn("settingTopPanel").minX();
    const float left = drawn("eventButtonLayer").maxX();
    const float top = window.height - std::min(drawn("resPanel").minY(), drawn("currentUserPanel").minY());
    float bottom = 0;
    for (const char* part : {"chatButton", "coordButton", "thiefButton", "cityButton", "squareButtons"}) {
        bottom = std::max(bottom, drawn(part).maxY());
    }
    const float k = map.getPanZoomLayer()->scale();
    const engine::Size jar = map.getPixelSize() * k;
    // The layer's position is its lower left corner on the screen. With a window of 1000, a column
    // 60 deep and a jar 2000 wide, x has to be -1060, so that the right edge lies at 940. The
    // second press then enters the next jar and puts its left edge at the left column.
    EXPECT_NEAR(press("buttonRight").x, window.width - right - jar.width, 1) << "the jar's right edge at the column's";
    EXPECT_EQ(cell().y, 15);
    EXPECT_NEAR(press("buttonRight").x, left, 1) << "the next jar from its left edge, beside the left column";
    // A jar spans ten cells, so right of the one with 10 to 19 lies the one with 20 to 29.
    EXPECT_GE(cell().x, 20);
    EXPECT_LT(cell().x, 30);
    shot("map-next-jar");
    EXPECT_NEAR(press("buttonTop").y, window.height - top - jar.height, 1) << "the jar's top edge under the counters";
    EXPECT_NEAR(press("buttonTop").y, bottom, 1) << "the jar above from its bottom edge, above the bar";
    // Rows are numbered downwards while screen y grows upwards, so the jar above the rows 10 to 19
    // holds 0 to 9.
    EXPECT_GE(cell().y, 0);
    EXPECT_LT(cell().y, 10);
}

TEST_F(MapLabelsJourney, AnOpenMenuNamesItsPlaceInFullAndLeavesThePlacesLabelInSight) {
    MapView& map = openMap();
    MapLocationView* castle = nullptr;
    for (const auto& [pixel, node] : map.getObjectList()) {
        // Goes through the whole list and keeps a match once found, stepping over entries without
        // a node.
        castle = node && node->getX() == 15 && node->getY() == 15 ? node.get() : castle;
    }
    ASSERT_NE(castle, nullptr);
    const engine::Node* plate = nullptr;
    for (const auto& label : map.getLabelLayer()->children()) {
        const engine::Label* nick = labelNamed(*label, "nickLabel");
        // Holds the castle's whole label, not just its background, so the pixel check below covers
        // the nickname as well.
        plate = nick && nick->text() == "Wanderer" ? label.get() : plate;
    }
    ASSERT_NE(plate, nullptr);
    // Some places have a back node for their picture, and the tap goes to its centre. Without one,
    // the node itself is the target.
    const engine::Node& target = castle->getBackNode() ? *castle->getBackNode() : *castle;
    driver_.tap(target.toWorld(target.contentSize().center()));
    driver_.advance(0.5f);
    ASSERT_TRUE(map.isInState(MapStateId::ObjectIn));
    const engine::Label* header = labelNamed(*map.getBuildingMenu(), "headerLabel");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text(), "Wanderer");
    EXPECT_TRUE(plate->isVisible());
    const DrawnPixels menu(*map.getBuildingMenu());
    EXPECT_FALSE(menu.meets(DrawnPixels(*plate, menu.box()))) << "the menu over the castle's label";
    shot("map-own-menu");

    driver_.back();
    driver_.advance(0.5f);
    EXPECT_FALSE(map.isInState(MapStateId::ObjectIn));
    EXPECT_TRUE(plate->isVisible());
}

}  // namespace
