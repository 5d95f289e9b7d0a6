/*
 * Drives a MapView against a scripted server and checks what it draws: decor batches, ground,
 * places, free-city markers, the camera, and the HUD pieces that step aside. A test first edits
 * `background_` and `jar_`, then calls showJar, which serves both, requests jar (2, 5) and waits
 * until the map has a size; edits made after that call reach neither reply. The expected numbers
 * share one geometry: 4000 pixels over ten cells a side, so 400 to a cell, with pixel rows counted
 * downwards and layer points upwards.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <zlib.h>

#include "map_command.pb.h"

#include "engine/platform/Files.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/command/MapCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/content/FileDelivery.h"
#include "logic/model/Client.h"
#include "logic/model/map/MapCell.h"
#include "logic/model/map/MapJar.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "sandbox/Realm.h"
#include "screens/city/HudClearance.h"
#include "screens/map/MapStateLook.h"
#include "screens/map/MapView.h"
#include "screens/map/location/MapLocationView.h"
#include "screens/map/teleport/MapTeleportView.h"
#include "screens/notice/NotificationTroll.h"
#include "support/DrawnPixels.h"
#include "support/OnlineTest.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"

using engine::Point;

namespace {

constexpr int64_t kBackground = 4242;
constexpr int64_t kZone = 7;
// Jar (2, 5) holds cells 20 to 29 across and 50 to 59 down, so the cells used by the tests have to
// stay in those ranges.
constexpr int kJarX = 2;
constexpr int kJarY = 5;
/// Two pictures on different textures.
constexpr char kFirstTexture[] = "button_green";
constexpr char kSecondTexture[] = "grid_bright";

/// Counts its visits, in place of the look state.
class CountingLook : public MapStateLook {
public:
    using MapStateLook::MapStateLook;
    // The base still runs, so the map enters a working look state while the visit is counted.
    void onIn() override {
        ++ins;
        MapStateLook::onIn();
    }
    // Only counts: the base's onLeave is not called.
    void onLeave() override { ++leaves; }
    int ins = 0;
    int leaves = 0;
};

class NamedState : public MapState {
public:
    using MapState::MapState;
    // A fixed name, whatever id the state is registered under; that lets a test tell this class
    // from the look state that stands in for a missing one.
    std::string toString() const override { return "MapStateCave"; }
};

// An empty name makes a layer that carries only a position and a depth, as the city, tower and
// morwick layers below do.
go::Layer layer(const std::string& name, int x, int y, int z) {
    go::Layer part;
    part.set_name(name);
    part.set_x(x);
    part.set_y(y);
    part.set_z(z);
    return part;
}

std::string zlibbed(const std::string& bytes) {
    // compressBound gives the worst-case length for the buffer. compress then overwrites `size`
    // with the length really used, and the resize below cuts off the unused tail, which would
    // otherwise be sent as trailing zero bytes.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
             static_cast<uLong>(bytes.size()));
    packed.resize(size);
    return packed;
}

// Splits a world cell into jar and place within it: (25, 57) becomes zone (2, 5) and in-zone (5,
// 7). The pixel is passed separately and not checked against the cell, so callers keep the two in
// step: x pixel 2100 belongs to column 5, as 2100 / 400 = 5.
cm::Location location(int64_t id, int cellX, int cellY, int xPx, int yPx) {
    cm::Location place;
    place.set_id(id);
    place.set_targettype(cm::TT_EXT);
    place.set_zonex(cellX / 10);
    place.set_zoney(cellY / 10);
    place.set_inzonex(cellX % 10);
    place.set_inzoney(cellY % 10);
    place.set_xpx(xPx);
    place.set_ypx(yPx);
    return place;
}

/// A jar of the test's own, with a background built here.
class MapScene : public Online<ViewTest> {
protected:
    // The states are registered here, before showJar loads the map that looks them up.
    // CommandCenter is removed so that one id has no state of its own.
    MapScene() {
        MapStates::add<CountingLook>(MapStateId::Look);
        MapStates::add<NamedState>(MapStateId::Cave);
        MapStates::remove(MapStateId::CommandCenter);
        logIn();
        background_.set_id(kBackground);
        background_.set_origwidth(4000);
        background_.set_origheight(4000);
        jar_.set_tmxdataid(kBackground);
        // The jar names its background twice, in the reply and in its zone part, and both must
        // give the id of `background_`.
        jar_.mutable_zonejar()->set_id(1);
        jar_.mutable_zonejar()->set_tmxdataid(kBackground);
        jar_.mutable_zonejar()->set_zoneid(kZone);
    }

    // Adds the zone the jar refers to. It has to run before showJar, because markers take their
    // price and levels from static data while the jar is drawn.
    void addZone() {
        go::VersionData data;
        auto* zone = data.add_zones();
        zone->set_id(kZone);
        zone->set_startprice(10);
        zone->set_minlevel(3);
        zone->set_maxlevel(8);
        Client::sharedInstance()->getStaticData()->add(data, false);
    }

    /// Shows the jar, centred on the cell.
    MapView& showJar(Point cell = {25, 55}) {
        go::VersionData file;
        *file.add_tmxdata() = background_;
        // The pattern accepts any tmx number, so this one reply answers whichever background the
        // map asks for. The body is serialized now, from `background_` as it stands.
        server().onHttp(R"(.*/tmx\.\d+\.bin\.gz)", sandbox::HttpReply{.body = zlibbed(file.SerializeAsString())});
        // The reply is captured by value, so the handler does not depend on later changes to
        // `jar_`.
        server().on([reply = jar_](sandbox::Realm&, const proto::GetJarData_in&, proto::GetJarData_out& out) {
            out.MergeFrom(reply);
        });
        map_ = show(loadLayout<MapView>("screenMap"));
        // The target cell is set before the request goes out, since the camera is placed when the
        // jar is drawn.
        map_->goToPosition(cell);
        gameCommand::GetJarData::create(kJarX, kJarY, map_)->execute();
        settle();
        // The background is fetched and drawn after the reply, so a settled server is not enough.
        // A width above zero is the sign that drawing has happened, and it is what makes the
        // object and label layers usable to the tests.
        driver_.waitUntil([this] { return map_->getPixelSize().width > 0; });
        return *map_;
    }

    // Keeps the order of the object layer's children, which the depth test relies on; children
    // that are not batches are skipped.
    static std::vector<engine::SpriteBatch*> batches(const MapView& map) {
        std::vector<engine::SpriteBatch*> found;
        for (const auto& child : map.getObjectLayer()->children()) {
            if (auto* batch = dynamic_cast<engine::SpriteBatch*>(child.get())) {
                found.push_back(batch);
            }
        }
        return found;
    }

    // Goes through the content manager, as a picture's texture is compared by pointer and not by
    // name.
    static engine::Texture* textureOf(const std::string& name) {
        return ContentManager::current().spriteFrameInternal(name + ".png")->texture();
    }

    /// The layer point at the middle of the window.
    static Point centreOfWindow(const MapView& map) {
        const engine::Size window = engine::Director::instance().windowSize();
        const LayerPanZoom& camera = *map.getPanZoomLayer();
        // Undoes the camera: a layer point p appears at p * scale + position, so p = (middle -
        // position) / scale. With a half width of 500, a position of -1500 and a scale of 0.5, the
        // middle shows layer x 4000.
        return (Point{window.width / 2, window.height / 2} - camera.position()) * (1 / camera.scale());
    }

    go::TmxData background_;
    proto::GetJarData_out jar_;
    MapView* map_ = nullptr;
};

TEST_F(MapScene, StatesAreRegisteredByFoldersAndAMissingOneIsTheLookState) {
    MapView& map = showJar();
    auto& look = dynamic_cast<CountingLook&>(map.getStateLook());
    EXPECT_EQ(look.ins, 1);
    EXPECT_EQ(look.toString(), "MAP LOOK MODE");
    EXPECT_EQ(map.getStateCave().toString(), "MapStateCave");
    EXPECT_EQ(map.getStateMorwick().toString(), "MapStateMorwick");
    // With CommandCenter removed, the plain getter falls back to the look state, while the typed
    // lookup below gives null, so a caller of getState has to be ready for that.
    EXPECT_EQ(&map.getStateCommandCenter(), &look);
    EXPECT_EQ(map.getState<NamedState>(MapStateId::CommandCenter), nullptr);

    // Setting the state that is already current still leaves and enters it, so the counts go to
    // one leave and two entries.
    map.setState(map.getStateLook());
    EXPECT_EQ(look.leaves, 1);
    EXPECT_EQ(look.ins, 2);

    map.setState(MapStateId::Cave);
    EXPECT_TRUE(map.isInState(MapStateId::Cave));
    // Closing the info from the cave leads back to the look state.
    map.getStateCave().offInfo();
    EXPECT_TRUE(map.isInState(MapStateId::Look));
    EXPECT_EQ(map.toString(), "undefined map state");
}

// Parts sorted by depth are cut into a new batch wherever the texture changes. Depths 1, 2 and 3
// alternate between two textures and give three batches; the two parts at depth 5 share a texture
// and form the fourth. The unknown picture at depth 4 gives no batch and does not split its
// neighbours.
TEST_F(MapScene, DecorIsBatchedByTextureInDepthOrder) {
    for (const auto& part : {layer(kFirstTexture, 100, 100, 1), layer(kSecondTexture, 200, 100, 2),
                             layer(kFirstTexture, 300, 100, 3), layer(kSecondTexture, 400, 100, 5),
                             layer(kSecondTexture, 500, 100, 5), layer("no_such_picture", 600, 100, 4)}) {
        *background_.add_layers() = part;
    }
    const MapView& map = showJar();
    const auto found = batches(map);
    ASSERT_EQ(found.size(), 4u);
    const std::pair<engine::Texture*, size_t> expected[] = {{textureOf(kFirstTexture), 1},
                                                            {textureOf(kSecondTexture), 1},
                                                            {textureOf(kFirstTexture), 1},
                                                            {textureOf(kSecondTexture), 2}};
    for (size_t i = 0; i < found.size(); ++i) {
        // The batches are numbered 1 to 4 in drawing order, not by the depth of their parts: the
        // last has order 4 although its parts have depth 5.
        EXPECT_EQ(found[i]->zOrder(), static_cast<int>(i + 1));
        EXPECT_EQ(found[i]->texture(), expected[i].first);
        EXPECT_EQ(found[i]->children().size(), expected[i].second);
    }
    // A picture stands on its bottom middle, and background rows grow downwards.
    const engine::Node& first = *found[0]->children().front();
    // Row 100 from the top of a 4000 high background is layer y 4000 - 100 = 3900.
    EXPECT_EQ(first.position(), (Point{100, 3900}));
    EXPECT_EQ(first.anchor(), (Point{0.5f, 0}));
}

// Repeating needs sides that are powers of two, so a 300 by 200 tile is cut to 256 by 128, the
// largest that fit.
TEST_F(MapScene, TheGroundRepeatsTheLargestPowerOfTwoOfItsTile) {
    // The tile is written into the test's own data folder, which must be on the search path before
    // the map looks the picture up by name.
    engine::Files::addSearchPath(data().path());
    const engine::Image tile{300, 200, std::vector<uint8_t>(300 * 200 * 4, 180)};
    ASSERT_TRUE(tile.savePng(data().path() + "test_ground.png"));
    jar_.mutable_zonejar()->set_tileresourcename("test_ground");
    const MapView& map = showJar();
    const engine::Sprite* ground = nullptr;
    for (const auto& child : map.getPanZoomLayer()->children()) {
        // The ground is picked out as the textured sprite directly on the pan-zoom layer; sprites
        // without a texture are passed over.
        if (auto* sprite = dynamic_cast<const engine::Sprite*>(child.get()); sprite && sprite->texture()) {
            ground = sprite;
        }
    }
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->texture()->width(), 256);
    EXPECT_EQ(ground->texture()->height(), 128);
    // The ground covers the jar and goes on past its edges, as far as the camera may look, with the tile's pattern
    // running on across them.
    const engine::Rect laid{ground->position(), ground->textureRect().size};
    // Equal origins tie the pattern to the layer: the texture coordinate at a layer point is that
    // point itself, wrapped by the tile. A ground starting at -100 begins 100 texels before the
    // tile's edge, so a tile border still falls on layer x 0.
    EXPECT_EQ(ground->textureRect().origin, ground->position());
    EXPECT_LT(laid.minX(), 0);
    EXPECT_LT(laid.minY(), 0);
    EXPECT_GT(laid.maxX(), 4000);
    EXPECT_GT(laid.maxY(), 4000);
    EXPECT_EQ(ground->zOrder(), 0);
}

// Three layers may name a depth for the same pixel. At 1400 the city says 50, the tower 70 and the
// fortress 60, giving 70; at 2600 the city says 30 and the fortress 90, giving 90.
TEST_F(MapScene, ALocationTakesTheDepthOfItsPixel) {
    *background_.add_citylayers() = layer("", 1400, 1800, 50);
    *background_.add_towerlayers() = layer("", 1400, 1800, 70);
    *background_.add_morwicklayers() = layer("", 1400, 1800, 60);
    *background_.add_citylayers() = layer("", 2600, 1800, 30);
    *background_.add_morwicklayers() = layer("", 2600, 1800, 90);
    // The tower's depth wins over the city's there, a fortress keeps the larger one, and a pixel without any is deep.
    const std::pair<int, int> places[] = {{1400, 70}, {2600, 90}, {3400, 10000}};
    for (const auto& [x, depth] : places) {
        // x serves as the id too, and 20 + x / 400 keeps the cell in step with the pixel: 1400,
        // 2600 and 3400 fall in columns 23, 26 and 28.
        cm::Location camp = location(x, 20 + x / 400, 54, x, 1800);
        camp.set_citytypeid(910011);
        *jar_.add_locations() = camp;
    }
    const MapView& map = showJar();
    for (const auto& [x, depth] : places) {
        SCOPED_TRACE(x);
        // The object list is keyed by the location's pixel as sent, with y counted from the top,
        // not by its layer point.
        ASSERT_TRUE(map.getObjectList().contains({x, 1800}));
        EXPECT_EQ(map.getObjectList().at({x, 1800})->zOrder(), depth);
    }
}

TEST_F(MapScene, TheCompassArrowsGiveWayByTheirEdgesToThePlacesAndLabelsUnderThem) {
    for (int i = 0; i < 3; ++i) {
        cm::Location camp = location(30 + i, 24 + i, 55 + i, 1600 + 400 * i, 2000 + 400 * i);
        camp.set_citytypeid(910011);
        *jar_.add_locations() = camp;
    }
    MapView& map = showJar({25, 55});
    std::vector<const engine::Node*> places;
    for (const auto* layer : {map.getObjectLayer(), map.getLabelLayer()}) {
        for (const engine::Node* child : layer->children()) {
            // Everything on the label layer counts as a place, but on the object layer only
            // location views do, which leaves the decor out.
            if (layer == map.getLabelLayer() || dynamic_cast<const MapLocationView*>(child)) {
                places.push_back(child);
            }
        }
    }
    ASSERT_GE(places.size(), 6u) << "three camps and their labels";
    // Measured once, with the camera where showJar left it. Each pass below therefore has to put
    // the camera back, or the next shift would start from the wrong place.
    const engine::Rect camp = hudClearance::drawnBox(*map.getObjectList().at({2000, 2400}));
    for (const char* name : {"buttonTop", "buttonButtom", "buttonLeft", "buttonRight"}) {
        SCOPED_TRACE(name);
        engine::Node& arrow = *driver_.find(name);
        const engine::Rect home = hudClearance::drawnBox(arrow);
        // The middle camp comes under the arrow, with its neighbours on the diagonal.
        LayerPanZoom& camera = *map.getPanZoomLayer();
        // Moving the layer by the distance from camp to arrow brings the camp's middle exactly
        // under the arrow's.
        camera.setPosition(camera.position() + Point{home.midX() - camp.midX(), home.midY() - camp.midY()});
        // Called by hand after setPosition, so the check does not hang on a frame passing.
        map.compassArrowCorrection();
        const engine::Rect now = hudClearance::drawnBox(arrow);
        const DrawnPixels drawn(arrow);
        for (const engine::Node* place : places) {
            // Compared by drawn pixels and not by boxes, so empty corners may overlap. The place
            // is drawn only within the arrow's own box, as nothing outside it can meet the arrow.
            EXPECT_FALSE(drawn.meets(DrawnPixels(*place, drawn.box())));
        }
        // Along its edge, or stepped in from it by no more than its size.
        const bool acrossTheTop = std::string(name) == "buttonTop" || std::string(name) == "buttonButtom";
        // The step inwards is vertical for the top and bottom arrows and horizontal for the side
        // ones; movement along the edge is bounded only by the next check, 270 units over both
        // axes together.
        const float in = acrossTheTop ? std::abs(home.midY() - now.midY()) : std::abs(home.midX() - now.midX());
        EXPECT_LE(in, std::max(home.size.width, home.size.height)) << "by its edge";
        EXPECT_LE(std::abs(home.midX() - now.midX()) + std::abs(home.midY() - now.midY()), 1080 * 0.25f) << "near";
        camera.setPosition(camera.position() - Point{home.midX() - camp.midX(), home.midY() - camp.midY()});
        map.compassArrowCorrection();
        EXPECT_EQ(hudClearance::drawnBox(arrow).origin, home.origin) << "back home once the place has gone";
    }
}

// With a label brought under it, the owl must move straight down until it clears both label and
// camp, without pushing further into the HUD pieces around it.
TEST_F(MapScene, TheOwlAndItsNoticesGiveWayDownwardsToTheLabelUnderThem) {
    cm::Location camp = location(30, 25, 55, 2000, 2000);
    camp.set_citytypeid(910011);
    *jar_.add_locations() = camp;
    MapView& map = showJar({25, 55});
    // The owl comes out for a raid; a won fight's notice stands in for it here, with its title beside its icon.
    map.getNotificationTroll()->showWhileKept(NT_BATTLE_WIN);
    Client::sharedInstance()->getGameNotificationCenter()->addNotice(NT_BATTLE_WIN, 2);
    driver_.advance(0.5f);
    const engine::Node& owl = *map.getNotificationTroll();
    ASSERT_TRUE(owl.isVisible());
    const engine::Rect home = hudClearance::drawnBox(owl);
    const engine::Node* label = nullptr;
    // Takes the last child; with a single camp in the jar that is the label wanted here.
    for (const engine::Node* child : map.getLabelLayer()->children()) {
        label = child;
    }
    ASSERT_NE(label, nullptr);
    const engine::Rect under = hudClearance::drawnBox(*label);
    constexpr const char* kAround[] = {"buttonRight", "buttonTop", "resPanel", "Right"};
    // Recorded before the correction, because the neighbours may move as well and the overlap
    // afterwards is held against the overlap at home.
    std::vector<engine::Rect> aroundBefore;
    for (const char* name : kAround) {
        aroundBefore.push_back(hudClearance::drawnBox(*driver_.find(name)));
    }
    LayerPanZoom& camera = *map.getPanZoomLayer();
    camera.setPosition(camera.position() + Point{home.midX() - under.midX(), home.midY() - under.midY()});
    map.compassArrowCorrection();
    const engine::Rect now = hudClearance::drawnBox(owl);
    EXPECT_FALSE(now.intersects(hudClearance::drawnBox(*label))) << "the owl over the label";
    EXPECT_FALSE(now.intersects(hudClearance::drawnBox(*map.getObjectList().at({2000, 2000})))) << "over the camp";
    EXPECT_EQ(now.midX(), home.midX());
    EXPECT_LT(now.midY(), home.midY()) << "down the right side, under the counters";
    // At this shape its third row touches the right arrow where the layout puts both: no more than that.
    for (size_t part = 0; part < std::size(kAround); ++part) {
        const char* name = kAround[part];
        const engine::Rect before = home.intersection(aroundBefore[part]);
        const engine::Rect after = now.intersection(hudClearance::drawnBox(*driver_.find(name)));
        // Each side is held at zero before multiplying: sides of -10 and -20 would otherwise make
        // an overlap of 200 out of two boxes that are apart. The half unit allows for rounding.
        EXPECT_LE(std::max(0.f, after.size.width) * std::max(0.f, after.size.height),
                  std::max(0.f, before.size.width) * std::max(0.f, before.size.height) + 0.5f)
            << name;
    }
}

// A city point is free when no location stands on its pixel. The one at (2200, 600) is taken by
// the location added there, so only (1000, 3999) gets a marker: columns 20 + 1000 / 400 = 22 and
// rows 50 + 3999 / 400 = 59, the last row, one pixel from the edge.
TEST_F(MapScene, FreeCityPointsGetMarkersWithTheirCellAndTheZonesPriceAndLevels) {
    addZone();
    auto* free = jar_.mutable_zonejar()->add_cities();
    free->mutable_point()->set_x(1000);
    free->mutable_point()->set_y(3999);
    auto* taken = jar_.mutable_zonejar()->add_cities();
    taken->mutable_point()->set_x(2200);
    taken->mutable_point()->set_y(600);
    *jar_.add_locations() = location(9, 25, 51, 2200, 600);

    const MapView& map = showJar();
    ASSERT_EQ(map.getTeleportViews().size(), 1u);
    const MapTeleportView& marker = *map.getTeleportViews().front();
    EXPECT_EQ(map.getFreeCityPoints().size(), 1u);
    EXPECT_EQ(marker.getX(), 22);
    EXPECT_EQ(marker.getY(), 59);
    EXPECT_EQ(marker.getLocationId(), cellId(22, 59));
    EXPECT_EQ(marker.getType(), MapLocationView::TELEPORT);
    EXPECT_EQ(marker.getPrice(), 10);
    EXPECT_EQ(marker.getLevelMin(), 3);
    EXPECT_EQ(marker.getLevelMax(), 8);
    // The marker is listed with the objects under its pixel but hangs on the label layer, so a
    // walk over the object layer does not meet it.
    EXPECT_EQ(map.getObjectList().at({1000, 3999}).get(), &marker);
    EXPECT_EQ(marker.parent(), map.getLabelLayer());
}

TEST_F(MapScene, ATapOnAFoundationSelectsItsMarker) {
    auto* point = jar_.mutable_zonejar()->add_cities()->mutable_point();
    point->set_x(1800);
    point->set_y(2200);
    // Cell (24, 55) puts the camera at layer point (1600, 2000); the marker at (1800, 1800) is 200
    // away on each axis, near enough to be tapped.
    const MapView& map = showJar({24, 55});
    ASSERT_EQ(map.getTeleportViews().size(), 1u);
    const MapTeleportView& marker = *map.getTeleportViews().front();
    const engine::Size picture = marker.getBackNode()->contentSize();
    // The tap goes to the middle of the foundation's picture, converted from its own space to the
    // world, so it holds at any camera position.
    driver_.tap(marker.getBackNode()->toWorld({picture.width / 2, picture.height / 2}));
    EXPECT_EQ(map.getSelectedObjectId(), marker.getLocationId());
}

TEST_F(MapScene, AJarWithoutItsZoneLetsEveryLevelTeleportForNothing) {
    // No zone has this id in static data, so the marker falls back to a price of 0 and the widest
    // level range an int allows. The point's y is left unset and reads as 0.
    jar_.mutable_zonejar()->set_zoneid(999);
    jar_.mutable_zonejar()->add_cities()->mutable_point()->set_x(200);
    const MapView& map = showJar();
    ASSERT_EQ(map.getTeleportViews().size(), 1u);
    const MapTeleportView& marker = *map.getTeleportViews().front();
    EXPECT_EQ(marker.getPrice(), 0);
    EXPECT_EQ(marker.getLevelMin(), std::numeric_limits<int>::min());
    EXPECT_EQ(marker.getLevelMax(), std::numeric_limits<int>::max());
}

// Two locations share cell (25, 57), and the first in the jar's order, at (2100, 2900), decides.
// The one before them lies in another cell and must not count.
TEST_F(MapScene, TheCameraCentresOnTheFirstLocationOfTheTargetCell) {
    *jar_.add_locations() = location(3, 21, 52, 600, 1000);
    *jar_.add_locations() = location(5, 25, 57, 2100, 2900);
    *jar_.add_locations() = location(8, 25, 57, 2300, 2950);
    const MapView& map = showJar({25, 57});
    const Point centre = centreOfWindow(map);
    EXPECT_NEAR(centre.x, 2100, 0.5);
    EXPECT_NEAR(centre.y, 4000 - 2900, 0.5);
}

// The corner of cell (25, 55) is (25 - 20) * 400 = 2000 across and 4000 - (55 - 50) * 400 = 2000
// up.
TEST_F(MapScene, WithoutALocationTheCameraCentresOnTheCellsCorner) {
    const MapView& map = showJar({25, 55});
    const Point centre = centreOfWindow(map);
    EXPECT_NEAR(centre.x, 2000, 0.5);
    EXPECT_NEAR(centre.y, 2000, 0.5);
    EXPECT_EQ(map.getLabelJarCoordinates()->text(), "x: 25\ny: 55");
    // The player's city is in jar (1, 1).
    EXPECT_FALSE(map_->isMyMap());
    EXPECT_EQ(map_->objectPositionByStatment("home"), Point{});
}

TEST_F(MapScene, WhileAJarLoadsOtherFilesAreIgnoredAndChangesWaitForTheDrawing) {
    MapView& map = showJar();
    const size_t drawn = map.getObjectLayer()->children().size();
    // Starts the jar afresh: the object layer is gone at once and stays null until the background
    // has been delivered again, so code running in between must expect null.
    map.onUpdateJarModel();
    EXPECT_EQ(map.getObjectLayer(), nullptr);
    auto other = std::make_shared<FileDeliveryData>();
    other->name = "tmx_1.bin";
    // Neither success nor failure of a file with another name may start the drawing or end the
    // wait.
    map.handleDeliveryComplete(other);
    map.handleDeliveryFail(other);
    EXPECT_EQ(map.getObjectLayer(), nullptr);
    EXPECT_EQ(MapView::current(), &map);

    // What changes meanwhile is drawn with the jar.
    cm::Location camp = location(11, 23, 54, 1400, 1800);
    camp.set_citytypeid(910011);
    Client::sharedInstance()->getMapJar()->onChangeLocation(camp, cm::ADD);
    driver_.waitUntil([&] { return map.getObjectLayer() != nullptr; });
    // One more child than in the first drawing: the added camp appears once, and the old objects
    // are not doubled.
    EXPECT_EQ(map.getObjectLayer()->children().size(), drawn + 1);
    EXPECT_TRUE(map.getObjectList().contains({1400, 1800}));
}

TEST_F(MapScene, AMarkersMenuShowsItsCellAndTextsBesideTheFoundation) {
    auto* point = jar_.mutable_zonejar()->add_cities()->mutable_point();
    point->set_x(1800);
    point->set_y(2200);
    MapView& map = showJar({24, 55});
    const MapTeleportView& marker = *map.getTeleportViews().front();
    const engine::Size picture = marker.getBackNode()->contentSize();
    driver_.tap(marker.getBackNode()->toWorld({picture.width / 2, picture.height / 2}));
    driver_.advance(0.2f);
    EXPECT_TRUE(driver_.shows("buildingMenu/" + locString(TextId{40310952})));
    EXPECT_TRUE(driver_.shows("buildingMenu/" + locString(TextId{40310955})));
    const engine::Rect common = map.menuArea().intersection(marker.getBackNode()->worldBoundingBox());
    // Boxes that do not overlap intersect in a side of zero or less, so one such side is enough to
    // show that the menu stands clear.
    EXPECT_TRUE(common.size.width <= 0 || common.size.height <= 0) << "the menu over the foundation";
}

}  // namespace
