#include <chrono>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench/Frames.h"
#include "bench/Marks.h"
#include "desktop/Host.h"
#include "drive/GameRun.h"
#include "drive/ScratchFolder.h"
#include "screens/city/CityView.h"
#include "screens/tutorial/HintPlacer.h"
#include "screens/tutorial/TutorialView.h"

namespace {

using namespace engine;

constexpr int kBuildings = 150;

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

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

/// 150 buildings with walkers and HUD should take at most 40 draw calls, at most 1.5 times as long as three plain
/// layers, at most 4 times their time on the game's thread, and less than 200 MB. It launches the whole game, so run
/// it alone: `--benchmark_filter=city`.
void city(benchmark::State& state) {
    startAlike();
    const drive::ScratchFolder data;
    desktop::Host host({.dataDir = data.path, .headless = true});
    drive::GameRun game(drive::GameRun::Server::Own, &host.window());
    game.server().with(crowdCity);
    enterCity(game);
    auto& scene = game.driver().wait<CityView>("CityView");
    LayerPanZoom* camera = scene.getZoomedLayer();
    camera->setScale(camera->minScale());
    camera->setPosition(camera->position());
    Node* plainLayers = createPlainLayers(*scene.parent());

    FrameRace race;
    for (auto _ : state) {
        race.run(scene, *plainLayers);
    }
    // Before the report, which holds two more pictures of the window to compare.
    state.counters["peak_mb"] = peakMegabytes();
    race.report(state);

    // What a lesson's hint reads of the screen in every frame while it shows, to know when to make way: the counters
    // and the controls over the town, found by a walk of the whole scene.
    constexpr int kGlances = 200;
    const HintPlacer placer({{}, Director::instance().windowSize()}, 1);
    size_t areas = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kGlances; ++i) {
        for (const auto& concern :
             placer.glance(*Director::instance().runningScene(), *TutorialView::sharedInstance()).areas) {
            areas += concern.size();
        }
    }
    state.counters["hint_glance_us"] =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kGlances;
    state.counters["hint_glance_areas"] = static_cast<double>(areas) / kGlances;
    checkMarks(state,
               {{"pixels_changed", 0}, {"draw_calls", 40}, {"over_plain", 1.5}, {"peak_mb", 200, true}, kThreadMark});
}

BENCHMARK(city)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
