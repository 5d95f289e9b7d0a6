#include <chrono>

#include <benchmark/benchmark.h>

#include "bench/Frames.h"
#include "bench/Marks.h"
#include "desktop/Host.h"
#include "drive/GameRun.h"
#include "drive/ScratchFolder.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "logic/model/Client.h"
#include "logic/model/map/MapJar.h"
#include "screens/map/MapView.h"
#include "screens/map/location/MapLocationView.h"
#include "screens/map/march/MapArmyMarch.h"

namespace {

using namespace engine;

constexpr int kLocations = 60;
constexpr int kCellPixels = 400;

/// Fills the jar with copies of the player's own city, each under a name of its own, about the middle of the screen.
void crowdJar() {
    mclient::MapJar& jar = *Client::sharedInstance()->getMapJar();
    cm::Location model;
    for (const auto& [id, location] : jar.getLocations()) {
        if (location.targettype() == cm::TT_CITY && location.has_sud_()) {
            model = location;
            break;
        }
    }
    for (int i = 0; i < kLocations; ++i) {
        cm::Location city = model;
        const int column = i % 10;
        const int row = i / 10;
        city.set_id(900000 + i);
        city.set_inzonex(column);
        city.set_inzoney(row + 2);
        city.set_xpx(column * kCellPixels + (row % 2) * kCellPixels / 2 + 100);
        city.set_ypx((row + 2) * kCellPixels + 150);
        city.mutable_sud_()->set_id(900000 + i);
        city.mutable_sud_()->set_nickname("Neighbour " + std::to_string(i));
        jar.onChangeLocation(city, cm::ADD);
    }
}

/// A frame of the map with 60 labelled cities, its decor and the HUD should take at most 40 draw calls, at most 2
/// times as long as three plain layers and at most 4 times their time on the game's thread, and the ground and decor
/// of one atlas page 2 draw calls. Run it alone: `--benchmark_filter=map`.
void map(benchmark::State& state) {
    startAlike();
    const drive::ScratchFolder data;
    desktop::Host host({.dataDir = data.path, .headless = true});
    drive::GameRun game(drive::GameRun::Server::Own, &host.window());
    enterCity(game);
    game.driver().tap("mapButton");
    game.driver().waitUntil([] {
        const MapView* view = MapView::current();
        return view && view->isRunning() && view->getObjectLayer() != nullptr;
    });
    MapView& view = *MapView::current();
    crowdJar();
    game.driver().advance(2);
    LayerPanZoom* camera = view.getPanZoomLayer();
    camera->setScale(camera->minScale());
    camera->fastLookTo({view.getPixelSize().width / 2, view.getPixelSize().height / 2});
    Node* plainLayers = createPlainLayers(*view.parent());

    FrameRace race;
    for (auto _ : state) {
        race.run(view, *plainLayers);
    }
    race.report(state);

    // What a move of the camera costs the compass, which slides its arrows and the owl off the places under them.
    constexpr int kCorrections = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCorrections; ++i) {
        view.compassArrowCorrection();
    }
    state.counters["compass_us"] =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kCorrections;

    // The land alone: the ground and the decor batches, without locations, labels, marches or HUD.
    for (const auto& child : view.children()) {
        child->setVisible(child == camera);
    }
    for (const auto& child : camera->children()) {
        child->setVisible(child.get() != view.getLabelLayer() && child.get() != view.getArmyMarch());
    }
    for (const auto& [position, location] : view.getObjectList()) {
        location->setVisible(false);
    }
    Director::instance().render();
    state.counters["land_draw_calls"] = Renderer::instance().drawCalls();
    checkMarks(state,
               {{"pixels_changed", 0}, {"draw_calls", 40}, {"over_plain", 2}, {"land_draw_calls", 2}, kThreadMark});
}

BENCHMARK(map)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
