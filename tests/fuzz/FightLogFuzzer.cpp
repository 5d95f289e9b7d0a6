// A fight's log, as the fight server sends it, into the battle replay and its summary in the whole game.
//
// An input's first byte chooses the side that watches (the defender's when it is even); the rest is the body of the
// log's download, which the sandbox serves for any fight. The replay opens from the city as a battle letter opens it,
// is stepped round by round to its end, where the summary shows, and is played again.
//
// VORN_FUZZ_RECORD=FOLDER writes the seeds instead: the log of the report among a new player's letters, from either
// side, as the sandbox sends it.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fight.pb.h"

#include "fuzz/support/FuzzGame.h"
#include "fuzz/support/HttpBody.h"
#include "sandbox/World.h"
#include "screens/battle/ArmyResultAnimationView.h"

namespace {

constexpr char kLogs[] = R"(/fights/\w\w/\w\w/\w+\.log)";
constexpr const char* kFight = "1001";
/// A real log has a few rounds; a longer one is played this far.
constexpr int kMostRounds = 8;
/// Long enough for a round's first hits, in frames longer than a player's: only the game's time matters here.
constexpr float kRoundSeconds = 1;
constexpr int kFramesPerRound = 4;

/// Null once the replay has closed itself.
ArmyResultAnimationView* replay() {
    return dynamic_cast<ArmyResultAnimationView*>(FuzzGame::instance().driver().find("ArmyResultAnimationView"));
}

void advanceOneRound() {
    for (int frame = 0; frame < kFramesPerRound; ++frame) {
        FuzzGame::instance().step(kRoundSeconds / kFramesPerRound);
    }
}

void play() {
    // On to the last round, past which the next round's button does nothing.
    for (int round = 0, before = -1; round < kMostRounds && replay() && replay()->currentRound() != before; ++round) {
        before = replay()->currentRound();
        replay()->onNextRound();
        advanceOneRound();
    }
    advanceOneRound();
    if (replay()) {
        replay()->onReplayButtonPress();
        advanceOneRound();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    if (const char* folder = std::getenv("VORN_FUZZ_RECORD")) {
        const std::string log =
            sandbox::World().sample<pb::fight::FightAnimationData>("fight" + std::string(kFight)).SerializeAsString();
        std::filesystem::create_directories(folder);
        std::ofstream(std::filesystem::path(folder) / "defender", std::ios::binary) << '\0' << log;
        std::ofstream(std::filesystem::path(folder) / "attacker", std::ios::binary) << '\1' << log;
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    FuzzGame& game = FuzzGame::instance();
    static fuzz::HttpBody body(game.server(), kLogs);
    game.backToCity();
    body.set(std::string(data + 1, data + size));
    ArmyResultAnimationView::loadWithFtId(kFight, data[0] % 2 == 0 ? "0" : "1", {}, {});
    game.settle();
    play();
    return 0;
}
