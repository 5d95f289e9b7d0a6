#include <benchmark/benchmark.h>

#include "bench/Frames.h"
#include "bench/Marks.h"
#include "desktop/Host.h"
#include "drive/ScratchFolder.h"
#include "screens/battle/ArmyResultAnimationView.h"

namespace {

/// A frame of the first battle report's replay while it plays, with both armies, the wall and their effects, should
/// take at most 40 draw calls, at most 2 times as long as three plain layers, and at most 4 times their time on the
/// game's thread. It launches the whole game, so run it alone: `--benchmark_filter=battle`.
void battle(benchmark::State& state) {
    startAlike();
    const drive::ScratchFolder data;
    desktop::Host host({.dataDir = data.path, .headless = true});
    drive::GameRun game(drive::GameRun::Server::Own, &host.window());
    drive::Driver& driver = game.driver();
    enterCity(game);
    for (const char* button : {"postButton", "AdvancedWindow/Battles", "openFight"}) {
        driver.tap(button);
        game.settle();
    }
    auto& replay = driver.wait<ArmyResultAnimationView>("ArmyResultAnimationView");
    driver.tap("replayButton");

    FrameRace race;
    for (auto _ : state) {
        race.runScene();
    }
    race.report(state);
    checkMarks(state, {{"pixels_changed", 0}, {"draw_calls", 40}, {"over_plain", 2}, kThreadMark});
    if (replay.currentRound() == 0) {
        state.SkipWithError("the replay did not play on");
    }
}

BENCHMARK(battle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
