#include <benchmark/benchmark.h>

#include "bench/Frames.h"
#include "bench/Marks.h"
#include "desktop/Host.h"
#include "drive/ScratchFolder.h"
#include "screens/chat/ChatView.h"
#include "screens/chat/ChatViewTable.h"

namespace {

constexpr int kMessages = 500;

cd::ChatMessage messageOf(drive::GameRun& game, int index) {
    cd::ChatMessage message;
    const int64_t sender = 5000 + index % 40;
    message.set_id(3'000'000 + index);
    message.set_senderid(sender);
    message.mutable_sender_()->set_id(sender);
    message.mutable_sender_()->set_nickname("Talker " + std::to_string(sender));
    message.set_recipienttype(cd::ENG);
    message.set_recipientid("");
    message.set_message("Line " + std::to_string(index) + " of a long talk about armies, walls and the weather");
    message.set_posttimems(game.server().with([](sandbox::Realm& realm) { return realm.nowMs(); }));
    return message;
}

/// A frame of the chat window after 500 lines, of which it keeps its newest rows, should take at most 30 draw calls,
/// at most 2 times as long as three plain layers, and at most 4 times their time on the game's thread. It launches the
/// whole game, so run it alone: `--benchmark_filter=chat`.
void chat(benchmark::State& state) {
    startAlike();
    const drive::ScratchFolder data;
    desktop::Host host({.dataDir = data.path, .headless = true});
    drive::GameRun game(drive::GameRun::Server::Own, &host.window());
    drive::Driver& driver = game.driver();
    enterCity(game);
    driver.tap("chatButton");
    auto& view = driver.wait<ChatView>("ChatView");
    driver.waitUntil([&] { return view.isConnected(); });
    for (int i = 0; i < kMessages; ++i) {
        game.server().pushChat(messageOf(game, i));
    }
    // The window keeps only its newest rows.
    driver.waitUntil([] { return ChatViewTable::getCellArray().size() >= ChatViewTable::kKeptRows; });
    driver.advance(1);

    FrameRace race;
    for (auto _ : state) {
        race.runScene();
    }
    race.report(state);
    state.counters["rows"] = static_cast<double>(ChatViewTable::getCellArray().size());
    checkMarks(state, {{"pixels_changed", 0}, {"draw_calls", 30}, {"over_plain", 2}, kThreadMark});
}

BENCHMARK(chat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
