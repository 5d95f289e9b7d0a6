#include <benchmark/benchmark.h>

#include "bench/Stopwatch.h"
#include "desktop/Host.h"
#include "drive/GameRun.h"
#include "drive/ScratchFolder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/scene/Director.h"
#include "logic/content/ContentManager.h"
#include "sandbox/features/People.h"
#include "screens/map/MapView.h"
#include "screens/startup/LoadingView.h"
#include "ui/widget/LayerPanZoom.h"

namespace {

using namespace engine;

constexpr int kLocations = 60;
constexpr int kFrames = 100;
constexpr int kHomeJar = 1;
constexpr int kHomeCell = 15;

/// Fills the open cells of the home jar with neighbours' cities, each with its label, until it holds 60 locations.
void crowdJar(sandbox::Realm& realm) {
    cm::LocationList& everyone = sandbox::people(realm);
    int standing = static_cast<int>(sandbox::citiesInJar(realm, kHomeJar, kHomeJar).size());
    std::set<std::pair<int, int>> taken;
    for (const cm::Location& city : sandbox::citiesInJar(realm, kHomeJar, kHomeJar)) {
        taken.insert({city.inzonex(), city.inzoney()});
    }
    for (int cell = 0; cell < 100 && standing < kLocations; ++cell) {
        const int x = cell % sandbox::kJarCells;
        const int y = cell / sandbox::kJarCells;
        const int cx = kHomeJar * sandbox::kJarCells + x;
        const int cy = kHomeJar * sandbox::kJarCells + y;
        if (!sandbox::isOpenCell(cx, cy) || !taken.insert({x, y}).second) {
            continue;
        }
        cm::Location& city = *everyone.add_locations();
        city.set_zonex(kHomeJar);
        city.set_zoney(kHomeJar);
        city.set_inzonex(x);
        city.set_inzoney(y);
        cm::ShortUserData& owner = *city.mutable_sud_();
        owner.set_id(5000 + cell);
        owner.set_nickname("Rival " + std::to_string(cell));
        owner.set_thlevel(1 + cell % 9);
        owner.set_avatarurl("avatar_guard.png");
        ++standing;
    }
}

Node* createPlainLayers() {
    const Size window = Director::instance().visibleSize();
    auto* layers = create<Node>();
    for (int i = 0; i < 3; ++i) {
        Sprite* layer = ContentManager::current().sprite("baseValley_cut_03.png");
        layer->setAnchor({});
        layer->setScaleX(window.width / layer->contentSize().width);
        layer->setScaleY(window.height / layer->contentSize().height);
        layers->addChild(layer);
    }
    return layers;
}

/// The draw calls of the jar's ground and decor alone: all else is hidden for one frame.
int landDrawCalls(MapView& map) {
    std::vector<Node*> hidden;
    const auto hide = [&](Node* node) {
        if (node->isVisible()) {
            node->setVisible(false);
            hidden.push_back(node);
        }
    };
    for (const auto& child : map.children()) {
        if (child.get() != map.getPanZoomLayer()) {
            hide(child.get());
        }
    }
    for (const auto& child : map.getPanZoomLayer()->children()) {
        if (child.get() != map.getObjectLayer() && child->zOrder() != 0) {
            hide(child.get());
        }
    }
    for (const auto& child : map.getObjectLayer()->children()) {
        if (!dynamic_cast<SpriteBatch*>(child.get())) {
            hide(child.get());
        }
    }
    Director::instance().render();
    const int calls = Renderer::instance().drawCalls();
    for (Node* node : hidden) {
        node->setVisible(true);
    }
    return calls;
}

/// The home jar with 60 labelled locations, decor and HUD, zoomed out, should take at most 3 times as long as three
/// plain layers, and its ground and decor 2 draw calls. It launches the whole game: `--benchmark_filter=map`.
void map(benchmark::State& state) {
    const drive::ScratchFolder data;
    desktop::Host host({.dataDir = data.path, .headless = true});
    drive::GameRun game(drive::GameRun::Server::Own, &host.window());
    game.server().with(crowdJar);
    game.launch();
    game.driver().wait("CityView");
    game.driver().advance(2);
    LoadingView::showMapAt(kHomeCell, kHomeCell);
    game.driver().waitUntil([] { return MapView::current() && MapView::current()->getObjectLayer(); });
    game.driver().advance(2);
    MapView& scene = *MapView::current();
    LayerPanZoom* camera = scene.getPanZoomLayer();
    camera->setScale(camera->minScale());
    camera->setPosition(camera->position());
    Node* plainLayers = createPlainLayers();
    scene.parent()->addChild(plainLayers);
    plainLayers->setVisible(false);

    Director& director = Director::instance();
    Stopwatch frames, plain;
    for (auto _ : state) {
        // The two take turns, so that a busy machine slows them alike.
        for (int frame = 0; frame < kFrames; ++frame) {
            scene.setVisible(false);
            plainLayers->setVisible(true);
            plain.time([&] { director.render(); });
            scene.setVisible(true);
            plainLayers->setVisible(false);
            frames.time([&] { director.step(director.frameInterval()); });
        }
        state.SetIterationTime(frames.medianMs() / 1000);
    }
    state.counters["draw_calls"] = Renderer::instance().drawCalls();
    state.counters["plain_ms"] = plain.medianMs();
    state.counters["over_plain"] = frames.medianMs() / plain.medianMs();
    state.counters["land_draw_calls"] = landDrawCalls(scene);
}

BENCHMARK(map)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
