#include <SDL.h>
#include <zlib.h>

#include "map_command.pb.h"

#include "engine/base/Object.h"
#include "engine/control/Button.h"
#include "engine/input/InputTranslator.h"
#include "engine/render/NineSlice.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "journeys/MapWays.h"
#include "logic/command/MapCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/content/FileDelivery.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/map/MapJar.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/model/window/WindowModel.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "sandbox/Realm.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/map/MapView.h"
#include "screens/map/invader/InvaderMapView.h"
#include "screens/map/location/MapLocationView.h"
#include "screens/startup/LoadingView.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/Shape.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"

namespace {

constexpr char kBackgrounds[] = R"(.*/tmx\.\d+\.bin\.gz)";

class MapJourney : public JourneyTest {
protected:
    MapView& openMap() {
        driver_.tap("mapButton");
        return awaitMap();
    }

    /// Waits until the map has drawn a jar.
    MapView& awaitMap() {
        driver_.waitUntil([] {
            const MapView* map = MapView::current();
            return map && map->isRunning() && map->getObjectLayer() != nullptr;
        });
        settle();
        return *MapView::current();
    }

    static std::string coordinates() { return MapView::current()->getLabelJarCoordinates()->text(); }

    size_t backgroundDownloads() {
        size_t count = 0;
        for (const auto& request : server().httpRequests()) {
            count += request.path.find("/tmx.") != std::string::npos;
        }
        return count;
    }

    std::vector<std::pair<int, int>> jarsAsked() {
        std::vector<std::pair<int, int>> jars;
        for (const auto& request : server().received<proto::GetJarData_in>()) {
            jars.emplace_back(request.x(), request.y());
        }
        return jars;
    }

    static std::string cachedName() {
        return "tmx_" + std::to_string(Client::sharedInstance()->getMapJar()->getTMXDataId()) + ".bin";
    }

    static bool isCached(const std::string& name) {
        return Game::getExternalService()->getFileDelivery()->getFileStorage()->isFileCached(name);
    }

    void expectCityBack() {
        awaitCity();
        EXPECT_TRUE(cityTakesTouches());
    }

    static std::string zlibbed(const std::string& bytes) {
        uLongf size = compressBound(static_cast<uLong>(bytes.size()));
        std::string packed(size, '\0');
        compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                 static_cast<uLong>(bytes.size()));
        packed.resize(size);
        return packed;
    }
};

TEST_F(MapJourney, TheMapButtonShowsTheCitysJarAndFetchesItsBackgroundOnce) {
    enterCity();
    MapView& map = openMap();
    EXPECT_EQ(jarsAsked(), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(coordinates(), "x: 15\ny: 15");
    EXPECT_TRUE(map.isInState(MapStateId::Look));
    EXPECT_EQ(backgroundDownloads(), 1u);
    EXPECT_TRUE(isCached(cachedName()));
    shot("map");
    LayerPanZoom& camera = *map.getPanZoomLayer();
    camera.setScale(camera.minPossibleScale());
    camera.fastLookTo({map.getPixelSize().width / 2, map.getPixelSize().height / 2});
    driver_.advance(1);
    shot("map-far");

    // A drawn map keeps the back key for its windows.
    driver_.back();
    settle();
    EXPECT_EQ(MapView::current(), &map);

    map.returnToCity();
    awaitCity();
    openMap();
    EXPECT_EQ(backgroundDownloads(), 1u);
}

TEST_F(MapJourney, TheJarThatTheModelHoldsIsShownAgainWithoutARequest) {
    enterCity();
    openMap().returnToCity();
    awaitCity();
    LoadingView::showLoading(loadingScreen::MAP);
    awaitMap();
    EXPECT_EQ(jarsAsked().size(), 1u);
}

TEST_F(MapJourney, TheJarsInvadersAreDrawnWithTheJar) {
    enterCity();
    const MapView& map = openMap();
    const auto& views = map.getInvaderDelegate()->getInvaderMapViews();
    ASSERT_FALSE(views.empty());
    EXPECT_EQ(views.begin()->second->parent(), map.getLabelLayer());
}

TEST_F(MapJourney, AJarThatCannotBeShownLeadsBackToTheCity) {
    struct Case {
        const char* name;
        void (*spoil)(sandbox::Sandbox&);
    };
    const Case cases[] = {
        {"refused jar", [](sandbox::Sandbox& server) { server.refuse(proto::GetJarData, cm::WRONG_TARGET_LOCATION); }},
        {"missing background",
         [](sandbox::Sandbox& server) { server.onHttp(kBackgrounds, sandbox::HttpReply{.status = 404}); }},
    };
    enterCity();
    for (const Case& spoilt : cases) {
        SCOPED_TRACE(spoilt.name);
        spoilt.spoil(server());
        driver_.tap("mapButton");
        expectCityBack();
    }
}

TEST_F(MapJourney, ABackgroundThatShowsNoJarIsDeletedAndLeadsBackToTheCity) {
    go::VersionData otherJar;
    otherJar.add_tmxdata()->set_id(-5);
    const std::string bodies[] = {"not a background", zlibbed(otherJar.SerializeAsString())};
    enterCity();
    for (const std::string& body : bodies) {
        server().onHttp(kBackgrounds, sandbox::HttpReply{.body = body});
        driver_.tap("mapButton");
        expectCityBack();
        EXPECT_FALSE(isCached(cachedName()));
    }
}

TEST_F(MapJourney, TheCompassMovesTheCameraAndThenWalksToTheNextJar) {
    enterCity();
    LoadingView::showMapAt(35, 75);
    MapView& map = awaitMap();
    EXPECT_EQ(coordinates(), "x: 35\ny: 75");

    const engine::Point before = map.getPanZoomLayer()->position();
    driver_.tap("buttonTop");
    driver_.advance(0.5f);
    EXPECT_NE(map.getPanZoomLayer()->position(), before);
    EXPECT_EQ(jarsAsked().size(), 1u);

    driver_.tap("buttonTop");
    EXPECT_EQ(&awaitMap(), &map);
    EXPECT_EQ(jarsAsked().back(), (std::pair{3, 6}));
    EXPECT_EQ(coordinates(), "x: 35\ny: 69");
}

TEST_F(MapJourney, TheCompassStopsAtTheEdgeOfTheWorld) {
    enterCity();
    LoadingView::showMapAt(5, 15);
    awaitMap();
    // The arrow brings the world's edge into sight, and then goes: a press there would walk to no jar.
    for (int press = 0; press < 3 && driver_.shows("buttonLeft"); ++press) {
        driver_.tap("buttonLeft");
        driver_.advance(0.5f);
        settle();
    }
    EXPECT_FALSE(driver_.shows("buttonLeft"));
    shot("map-world-edge");
    EXPECT_EQ(jarsAsked(), (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_TRUE(driver_.shows("buttonTop") && driver_.shows("buttonRight") && driver_.shows("buttonButtom"));
    driver_.tap("buttonRight");
    driver_.advance(0.5f);
    EXPECT_TRUE(driver_.shows("buttonLeft")) << "back from the edge";
}

TEST_F(MapJourney, AMapOpenedForATeleportLeavesByTheBackKey) {
    enterCity();
    LoadingView::showMapAt(35, 75, loadingScreen::TELEPORT_CHOICE);
    awaitMap();
    // No city can stand on that cell, which the map says first.
    driver_.tap("AlertBox/OK");
    driver_.back();
    expectCityBack();
}

TEST_F(MapJourney, ARefusedTeleportSaysWhy) {
    const std::pair<cm::ErrorCodes, TextId> refusals[] = {
        {cm::UNDER_ATTACK, TextId{30000045}},
        {cm::ARMY_ON_THE_WAY, TextId{30000048}},
        {cm::LOW_MONEY, TextId{10019516}},
    };
    enterCity();
    openMap();
    for (const auto& [code, text] : refusals) {
        SCOPED_TRACE(code);
        server().refuse(proto::Teleport, code);
        gameCommand::Teleport::create(0, 17, 14, false)->execute();
        settle();
        EXPECT_TRUE(driver_.shows("AlertBox/" + locString(text)));
        driver_.tap("AlertBox/closeButton");
        settle();
    }
    ASSERT_FALSE(WindowManagerOld::current().hasOpenAlert());

    // A reply that answers nobody's request is no teleport of the player's.
    proto::Teleport_out pushed;
    pushed.set_code(cm::UNDER_ATTACK);
    server().push(proto::Teleport, pushed);
    settle();
    EXPECT_FALSE(WindowManagerOld::current().hasOpenAlert());
}

TEST_F(MapJourney, ATeleportShowsTheJarOfItsCell) {
    // Whatever the sandbox's rules for a place, the server here agrees.
    server().on([](sandbox::Realm&, const proto::Teleport_in&, proto::Teleport_out&) {});
    enterCity();
    openMap();
    gameCommand::Teleport::create(0, 42, 24, false)->execute();
    awaitMap();
    EXPECT_EQ(jarsAsked().back(), (std::pair{4, 2}));
}

TEST_F(MapJourney, ADragPansAndOpensNothing) {
    enterCity();
    MapView& map = openMap();
    const engine::Size screen = engine::Director::instance().windowSize();
    const engine::Point centre{screen.width / 2, screen.height / 2};
    const engine::Point before = map.getPanZoomLayer()->position();
    driver_.drag(centre, centre + engine::Point{-220, 140});
    settle();
    EXPECT_NE(map.getPanZoomLayer()->position(), before);
    EXPECT_TRUE(map.isInState(MapStateId::Look));
    EXPECT_FALSE(WindowManagerOld::current().hasOpenWindow());
}

/// On the widest phone, where the zoomed-out map's compass was met.
class MapOnAWidePhone : public MapJourney {
protected:
    MapOnAWidePhone() { engine::Director::instance().setFrameSize({2778, 1284}); }

    /// How much of the window, on each axis, shows land beyond the jar that is drawn.
    static engine::Point bareLand(const MapView& map) {
        const engine::Size window = engine::Director::instance().windowSize();
        const LayerPanZoom& camera = *map.getPanZoomLayer();
        const float k = camera.scale();
        const engine::Point at = camera.position();
        const engine::Size jar = map.getPixelSize() * k;
        const auto beyond = [](float from, float length, float room) {
            return std::max(0.f, from) + std::max(0.f, room - (from + length));
        };
        // A jar smaller than the window shows land beyond it all the same: only what it could cover counts.
        return {beyond(at.x, jar.width, window.width) - std::max(0.f, window.width - jar.width),
                beyond(at.y, jar.height, window.height) - std::max(0.f, window.height - jar.height)};
    }
};

TEST_F(MapOnAWidePhone, TheZoomedOutCompassShowsNoLandBeyondTheJarAndTheWayBackLandsWhereItLeft) {
    enterCity();
    MapView& map = openMap();
    const engine::Size screen = engine::Director::instance().windowSize();
    driver_.pinch({screen.width / 2, screen.height / 2}, 0.6f);
    settle();
    ASSERT_LT(map.getPanZoomLayer()->scale(), 1.f) << "zoomed out";

    const auto press = [&](const char* arrow) {
        SCOPED_TRACE(arrow);
        driver_.tap(arrow);
        awaitMap();
        driver_.advance(0.5f);
        EXPECT_NEAR(bareLand(map).x, 0, 1) << coordinates();
        EXPECT_NEAR(bareLand(map).y, 0, 1) << coordinates();
    };
    // The arrow moves the camera to the jar's edge, and walks to the next jar from there.
    std::string beforeTheWalk;
    for (int presses = 0; presses < 3 && jarsAsked().size() == 1; ++presses) {
        beforeTheWalk = coordinates();
        press("buttonRight");
    }
    ASSERT_EQ(jarsAsked().back(), (std::pair{2, 1}));
    shot("map-compass-walked");
    for (int presses = 0; presses < 3 && jarsAsked().back() != std::pair{1, 1}; ++presses) {
        press("buttonLeft");
    }
    ASSERT_EQ(jarsAsked().back(), (std::pair{1, 1}));
    EXPECT_EQ(coordinates(), beforeTheWalk) << "back where the walk began";
}

/// Zoomed out as far as the map goes on the small phone and on the tablet, where the jar is narrower than the window.
class MapZoomedOut : public MapJourney, public testing::WithParamInterface<Shape> {
protected:
    MapZoomedOut() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }
};

TEST_P(MapZoomedOut, AWalkToTheNextJarAndBackStandsTheJarInTheMiddleOnTheCellTheMapOpenedOn) {
    enterCity();
    MapView& map = openMap();
    const std::string opened = coordinates();
    LayerPanZoom& camera = *map.getPanZoomLayer();
    const engine::Size screen = engine::Director::instance().windowSize();
    while (camera.scale() > camera.minScale() + 0.01f) {
        driver_.pinch({screen.width / 2, screen.height / 2}, 0.4f);
        settle();
    }
    const auto press = [&](const char* arrow) {
        driver_.tap(arrow);
        awaitMap();
        driver_.advance(0.5f);
    };
    for (int presses = 0; presses < 3 && jarsAsked().back() != std::pair{2, 1}; ++presses) {
        press("buttonRight");
    }
    ASSERT_EQ(jarsAsked().back(), (std::pair{2, 1}));
    for (int presses = 0; presses < 3 && jarsAsked().back() != std::pair{1, 1}; ++presses) {
        press("buttonLeft");
    }
    ASSERT_EQ(jarsAsked().back(), (std::pair{1, 1}));
    shot("map-zoomed-out-back");
    // Narrower than the window, the jar stands in its middle across, which is the line between the city's cell and
    // the one to its left: the cell that the map opened on, as the coordinates name it.
    const float k = MapView::current()->getPanZoomLayer()->scale();
    const float jarLeft = MapView::current()->getPanZoomLayer()->position().x;
    EXPECT_NEAR(jarLeft, (screen.width - map.getPixelSize().width * k) / 2, 1) << "the jar in the middle";
    EXPECT_EQ(coordinates(), opened) << "back on the cell the map opened on";
}

INSTANTIATE_TEST_SUITE_P(Shapes, MapZoomedOut, testing::Values(Shape{1176, 664}, Shape{2224, 1668}), shapeName);

/// Zoomed out by the mouse wheel, a notch at a time around the pointer, as on a desktop.
class MapZoomedByTheWheel : public MapJourney, public testing::WithParamInterface<Shape> {
protected:
    MapZoomedByTheWheel() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }

    void turnTheWheel(int notches) {
        const engine::Size screen = engine::Director::instance().windowSize();
        engine::translateInput({.motion = {.type = SDL_MOUSEMOTION,
                                           .x = static_cast<Sint32>(screen.width / 2),
                                           .y = static_cast<Sint32>(screen.height / 2)}});
        for (int notch = 0; notch < notches; ++notch) {
            engine::translateInput({.wheel = {.type = SDL_MOUSEWHEEL, .y = -1}});
            driver_.advance(0.05f);
        }
        settle();
    }

    /// Presses the arrow until the map asks for the jar, and tells what the map showed before the press that walked.
    std::pair<std::string, engine::Point> walkTo(const char* arrow, std::pair<int, int> jar) {
        std::pair<std::string, engine::Point> before;
        for (int presses = 0; presses < 3 && jarsAsked().back() != jar; ++presses) {
            before = {coordinates(), MapView::current()->getPanZoomLayer()->position()};
            driver_.tap(arrow);
            awaitMap();
            driver_.advance(0.5f);
        }
        EXPECT_EQ(jarsAsked().back(), jar);
        return before;
    }
};

TEST_P(MapZoomedByTheWheel, TheArrowBackFromTheNextJarShowsTheViewAndTheCellThatTheWalkBeganFrom) {
    enterCity();
    for (const int notches : {3, 5, 8}) {
        SCOPED_TRACE(std::to_string(notches) + " notches");
        MapView& map = openMap();
        turnTheWheel(notches);
        const auto [left, view] = walkTo("buttonRight", {2, 1});
        const std::string walked = coordinates();
        EXPECT_EQ(walked.substr(walked.find('\n')), left.substr(left.find('\n'))) << "the same row across the way";
        walkTo("buttonLeft", {1, 1});
        shot("map-wheel-back-" + std::to_string(notches));
        EXPECT_EQ(coordinates(), left) << "back on the cell that the walk began from";
        // A jar narrower than the window stands in its middle instead, as the walk zoomed out furthest shows.
        const engine::Size jar = map.getPixelSize() * map.getPanZoomLayer()->scale();
        const engine::Size window = engine::Director::instance().windowSize();
        if (jar.width >= window.width && jar.height >= window.height) {
            EXPECT_LT(map.getPanZoomLayer()->position().distanceTo(view), 1) << "and on its view";
        }
        driver_.tap("cityButton");
        awaitCity();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MapZoomedByTheWheel, testing::Values(Shape{2160, 1440}, Shape{1176, 664}), shapeName);

/// A player who opens the mail and a report over the map, at the shapes where the compass was met above a report.
class MapUnderAWindow : public MapJourney, public testing::WithParamInterface<Shape> {
protected:
    MapUnderAWindow() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }

    /// The compass arrows that draw anything.
    std::vector<std::string> drawnArrows() const {
        std::vector<std::string> drawn;
        for (const char* arrow : {"buttonTop", "buttonButtom", "buttonLeft", "buttonRight"}) {
            const engine::Node* node = driver_.find(arrow);
            if (node && !DrawnPixels(*node).empty()) {
                drawn.emplace_back(arrow);
            }
        }
        return drawn;
    }
};

TEST_P(MapUnderAWindow, TheMailAndAReportOverTheMapCoverItsCompassUntilTheyClose) {
    const std::vector<std::string> all{"buttonTop", "buttonButtom", "buttonLeft", "buttonRight"};
    enterCity();
    openMap();
    ASSERT_EQ(drawnArrows(), all);
    // A place's menu is no window: the compass stays.
    ASSERT_TRUE(mapWays::tapNodeAt(game_, 13, 16));
    ASSERT_TRUE(MapView::current()->isInState(MapStateId::ObjectIn));
    EXPECT_EQ(drawnArrows(), all) << "beside a camp's menu";
    driver_.back();
    settle();
    driver_.tap("postButton");
    driver_.wait("PostView");
    settle();
    EXPECT_EQ(drawnArrows(), std::vector<std::string>{}) << "under the mail";
    driver_.tap("AdvancedWindow/Battles");
    settle();
    driver_.tap("PostViewLetterCellFight/openFight");
    settle();
    shot("map-report");
    EXPECT_EQ(drawnArrows(), std::vector<std::string>{}) << "under the report";
    while (WindowManagerOld::current().hasOpenWindow() || WindowManagerOld::current().hasOpenAlert()) {
        driver_.back();
        settle();
    }
    EXPECT_EQ(drawnArrows(), all) << "back on the map";
    driver_.tap("buttonTop");
    driver_.advance(0.5f);
    EXPECT_TRUE(MapView::current()->isInState(MapStateId::Look));
}

INSTANTIATE_TEST_SUITE_P(Shapes, MapUnderAWindow, testing::Values(Shape{2160, 1440}, Shape{1176, 664}), shapeName);

/// On the small phone, where the arrows found the least room beside the places.
class MapOnASmallPhone : public MapJourney {
protected:
    MapOnASmallPhone() { engine::Director::instance().setFrameSize({1176, 664}); }
};

TEST_F(MapOnASmallPhone, NoCompassArrowHidesAPlacesPictureOrLabelWhereverTheCompassTakesTheMap) {
    enterCity();
    MapView& map = openMap();
    const char* const arrows[] = {"buttonTop", "buttonButtom", "buttonLeft", "buttonRight"};
    const auto expectNothingHidden = [&](const std::string& where) {
        // As a player sees them: the pictures' clear margins hide nothing.
        std::vector<std::pair<std::string, const engine::Node*>> places;
        for (const engine::Node* child : map.getObjectLayer()->children()) {
            if (const auto* place = dynamic_cast<const MapLocationView*>(child)) {
                places.emplace_back(
                    "the place at " + std::to_string(place->getX()) + ":" + std::to_string(place->getY()), place);
            }
        }
        for (const engine::Node* child : map.getLabelLayer()->children()) {
            places.emplace_back("a label", child);
        }
        for (const char* arrow : arrows) {
            // At the world's edge the arrow toward it is gone, and hides nothing.
            const engine::Node* shown = driver_.find(arrow);
            if (!shown) {
                continue;
            }
            const DrawnPixels drawn(*shown);
            for (const auto& [name, place] : places) {
                EXPECT_FALSE(drawn.meets(DrawnPixels(*place, drawn.box())))
                    << arrow << " hides " << name << " " << where;
            }
        }
    };
    const auto walk = [&](std::initializer_list<const char*> presses, const std::string& zoom) {
        for (const char* arrow : presses) {
            driver_.tap(arrow);
            awaitMap();
            driver_.advance(0.5f);
            expectNothingHidden(zoom + " after " + arrow + " at " + coordinates());
        }
    };
    // Zoomed out first, where the places stand closer together along the edges, and then in, as the map opens.
    LayerPanZoom& camera = *map.getPanZoomLayer();
    const engine::Size screen = engine::Director::instance().windowSize();
    while (camera.scale() > camera.minScale() + 0.01f) {
        driver_.pinch({screen.width / 2, screen.height / 2}, 0.4f);
        settle();
    }
    walk({"buttonTop", "buttonLeft", "buttonButtom", "buttonRight", "buttonTop"}, "far");
    shot("map-arrows-small-far");
    while (camera.scale() < camera.maxScale() - 0.01f) {
        driver_.pinch({screen.width / 2, screen.height / 2}, 2.5f);
        settle();
    }
    walk({"buttonRight", "buttonRight", "buttonTop", "buttonButtom", "buttonLeft", "buttonButtom"}, "near");
    shot("map-arrows-small");
}

TEST_F(MapOnASmallPhone, AnArrowBringsTheLabelsAtItsEdgeOutFromUnderTheHudThere) {
    enterCity();
    MapView& map = openMap();
    LayerPanZoom& camera = *map.getPanZoomLayer();
    const engine::Size screen = engine::Director::instance().windowSize();
    // The HUD along each edge: the counters and the plate at the top, the bar at the foot, the columns at the sides.
    const std::vector<std::pair<const char*, std::vector<const char*>>> edges{
        {"buttonTop", {"resPanel", "currentUserPanel"}},
        {"buttonButtom",
         {"chatButton", "coordButton", "thiefButton", "cityButton", "postButton", "inventoryButton", "armyButton"}},
        {"buttonLeft", {"eventButtonLayer"}},
        {"buttonRight", {"settingTopPanel"}},
    };
    for (const bool near : {true, false}) {
        if (!near) {
            while (camera.scale() > camera.minScale() + 0.01f) {
                driver_.pinch({screen.width / 2, screen.height / 2}, 0.4f);
                settle();
            }
        }
        for (const auto& [arrow, hud] : edges) {
            const size_t jars = jarsAsked().size();
            driver_.tap(arrow);
            awaitMap();
            driver_.advance(0.5f);
            if (jarsAsked().size() != jars) {
                // A jar narrower than the window is walked from at once, and stands in its middle.
                continue;
            }
            const std::string where = std::string(arrow) + (near ? " near" : " far") + " at " + coordinates();
            shot(std::string("map-edge-") + arrow + (near ? "-near" : "-far"));
            for (const engine::Node* label : map.getLabelLayer()->children()) {
                if (!label->isVisible()) {
                    continue;
                }
                for (const std::string& part : coveredParts(*label, driver_, hud)) {
                    ADD_FAILURE() << "a label at " << label->worldBoundingBox().minX() << ","
                                  << label->worldBoundingBox().minY() << " under " << part << " after " << where;
                }
            }
        }
    }
}

TEST_F(MapJourney, ADragLightsTheArrowOfAnEdgeItNearsAndLeavesTheOtherArrowsAsTheyWere) {
    enterCity();
    MapView& map = openMap();
    const char* const names[] = {"buttonTop", "buttonButtom", "buttonLeft", "buttonRight"};
    const auto grounds = [&] {
        std::vector<std::pair<uint32_t, engine::SpriteFrame*>> shown;
        for (const char* name : names) {
            const engine::NineSlice* ground = driver_.wait<engine::Button>(name).background();
            shown.emplace_back(ground->id(), ground->frame());
        }
        return shown;
    };
    engine::SpriteFrame* const lit = ContentManager::current().spriteFrameInternal("strelka_map_green.png");
    const auto before = grounds();
    const std::string cell = coordinates();
    const engine::Size screen = engine::Director::instance().windowSize();
    const engine::Point centre{screen.width / 2, screen.height / 2};

    // Towards the jar's left edge, a drag at a time, until its arrow lights.
    int drags = 0;
    for (; drags < 8 && grounds()[2].second != lit; ++drags) {
        driver_.drag(centre - engine::Point{screen.width / 4, 0}, centre + engine::Point{screen.width / 4, 0});
        settle();
    }
    ASSERT_EQ(grounds()[2].second, lit);
    EXPECT_NE(coordinates(), cell);
    EXPECT_NE(grounds()[2].first, before[2].first);
    // The arrows of the other edges, moved past on every step of the drags, are the ones they were.
    for (const size_t other : {0u, 1u, 3u}) {
        EXPECT_EQ(grounds()[other], before[other]) << names[other];
    }
    EXPECT_GT(drags, 0);
    EXPECT_TRUE(map.isInState(MapStateId::Look));
}

TEST_F(MapJourney, WalkingManyJarsLeavesNothingBehind) {
    enterCity();
    const auto visit = [&](int x, int y) {
        LoadingView::showMapAt(x, y);
        awaitMap();
        driver_.advance(1);
    };
    visit(15, 15);
    visit(25, 15);
    visit(15, 15);
    const size_t live = engine::Object::liveCount();
    for (int jar = 0; jar < 20; ++jar) {
        visit(25 + 10 * (jar % 3), 15 + 10 * (jar % 2));
    }
    visit(15, 15);
    EXPECT_EQ(engine::Object::liveCount(), live);
}

// The teleport's answer takes the city to the map while the hall's info window is still open over it. Within a tenth
// of a second of the request going out the game waits for its answer and takes no touch, so the player opens the
// window with a quick second tap as the request goes out, from the hall's menu that stays behind the question.
TEST_F(MapJourney, AWindowOpenWhenTheCityLeavesForTheMapLeavesTheMapTakingTouches) {
    constexpr int kHall = 0;
    Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
    server().with([](sandbox::Realm& realm) {
        realm.city().clear_walkers();
        realm.city().mutable_building(kHall)->set_level(4);
    });
    enterCity();
    City& city = *Client::sharedInstance()->getCurCity();
    const CityBuildingView& hall = *city.getBuildingByID(kHall)->getBuildingView();
    CityView::current()->getZoomedLayer()->fastLookTo(hall.position());
    driver_.tap(hall.toWorld({0, 20}));
    driver_.advance(0.4f);
    server().withhold(proto::RandomTeleport);
    driver_.tap("BuildingContextMenu/Teleport");
    driver_.advance(0.2f);
    driver_.tap("AlertBox/Yes");
    awaitRequests<proto::RandomTeleport_in>(1);
    driver_.tap("BuildingContextMenu/infoButton");
    driver_.wait("BuildingInfoWindow");
    server().release();
    mapWays::awaitMap(game_);
    EXPECT_FALSE(Game::getModel()->getWindowModel()->getTopState());

    driver_.tap("inventoryButton");
    driver_.wait("InventoryWindow");
    driver_.tap("InventoryWindow/closeButton");
    driver_.advance(0.4f);
    mapWays::tapNode(driver_, *mapWays::nodeAt(city.getX(), city.getY()));
    const engine::Button* toCity = MapView::current()->getBuildingMenu()->getUpgareButton();
    ASSERT_TRUE(toCity && toCity->isVisible());
    shot("map-own-city-menu");
    driver_.tap("cityButton");
    expectCityBack();
}

TEST_F(MapJourney, ADropOnTheMapRestartsIntoACityThatTakesTouches) {
    enterCity();
    openMap();
    dropAndAwaitCity();
    EXPECT_TRUE(cityTakesTouches());
}

}  // namespace
