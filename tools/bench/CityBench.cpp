#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench/Stopwatch.h"
#include "desktop/Host.h"
#include "drive/GameRun.h"
#include "drive/ScratchFolder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "logic/content/ContentManager.h"
#include "screens/city/CityView.h"

namespace {

using namespace engine;

constexpr int kBuildings = 150;
constexpr int kFrames = 100;

/// Fills the ground around the sample city's centre with copies of its first dozen buildings.
void crowdCity(sandbox::Realm& realm) {
    constexpr int kColumns = 11;
    constexpr int kSpacing = 7;
    go::City& city = realm.city();
    for (int i = 0; city.building_size() < kBuildings; ++i) {
        go::Building copy = city.building(1 + i % 11);
        copy.clear_processes();
        copy.set_id(1000 + i);
        copy.set_x(84 + i % kColumns * kSpacing);
        copy.set_y(-30 + i / kColumns * kSpacing);
        *city.add_building() = copy;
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

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

/// 150 buildings with walkers and HUD should take at most 60 draw calls, at most 3 times as long as three plain layers,
/// and less than 250 MB. It launches the whole game, so run it alone: `--benchmark_filter=city`.
void city(benchmark::State& state) {
    const drive::ScratchFolder data;
    desktop::Host host({.dataDir = data.path, .headless = true});
    drive::GameRun game(drive::GameRun::Server::Own, &host.window());
    game.server().with(crowdCity);
    game.launch();
    auto& scene = game.driver().wait<CityView>("CityView");
    game.driver().advance(2);
    LayerPanZoom* camera = scene.getZoomedLayer();
    camera->setScale(camera->minScale());
    camera->setPosition(camera->position());
    Node* plainLayers = createPlainLayers();
    scene.parent()->addChild(plainLayers);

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
    state.counters["peak_mb"] = peakMegabytes();
}

BENCHMARK(city)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
