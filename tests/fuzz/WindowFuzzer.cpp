// The game server's byte stream, into the whole game with one of its windows open: the map, the army, a battle
// report, the clan, mail, chat, the inventory, the offers, the notices or the ratings.
//
// An input's first byte chooses the window; the rest is what the server writes, as the game server fuzzer takes it.
// The game is brought to that window over its city first (or to the map), and the frames then run until the game is
// quiet, so that the replies reach the models and the windows that listen to them. An input that stops inside a frame
// costs the connection, and the next input starts the game again.
//
// VORN_FUZZ_RECORD=FOLDER writes the seeds instead: for each window, the frames of a few kinds that the game received
// while it opened.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "game.pb.h"

#include "fuzz/support/FuzzGame.h"
#include "fuzz/support/GameStream.h"
#include "logic/model/Client.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Game.h"
#include "logic/net/GameServerTransceiver.h"
#include "logic/net/Messages.h"
#include "logic/net/Server.h"

namespace {

using fuzz::gameStream::Stream;

constexpr size_t kLargestSeed = 8 * 1024;
constexpr size_t kSeedsPerWindow = 8;
/// How often in this many mutations the window changes rather than the stream.
constexpr unsigned kWindowChanges = 16;

const Stream& stream() {
    static const Stream instance(*proto::MessageIds_descriptor());
    return instance;
}

const FuzzGame::Window& windowOf(uint8_t selector) {
    const auto windows = FuzzGame::windows();
    return windows[selector % windows.size()];
}

/// What the game receives while each window opens, a frame of each kind, the notifications apart.
void recordSeeds(const std::filesystem::path& folder) {
    FuzzGame& game = FuzzGame::instance();
    const auto transceiver = Game::getExternalService()->getServer()->getTransceiver();
    std::filesystem::create_directories(folder);
    size_t count = 0;
    for (size_t index = 0; index < FuzzGame::windows().size(); ++index) {
        const FuzzGame::Window& window = FuzzGame::windows()[index];
        std::map<int32_t, std::string> frames;
        transceiver->dataReceived.connect(&frames, [&frames](const net::Bytes& payload, uint32_t id) {
            if (payload.size() <= kLargestSeed && id != proto::Notification) {
                frames.try_emplace(static_cast<int32_t>(id), payload.begin(), payload.end());
            }
        });
        game.backToCity();
        if (!game.show(window)) {
            std::fprintf(stderr, "The %s window does not open\n", window.name);
        }
        transceiver->dataReceived.disconnectAll(&frames);
        const auto version = static_cast<uint32_t>(Client::sharedInstance()->getConfig().staticversion());
        // A window that asks nothing as it opens starts from an empty stream.
        if (frames.empty()) {
            std::ofstream(folder / (std::string(window.name) + "-nothing"), std::ios::binary)
                << static_cast<char>(index);
            ++count;
        }
        size_t kept = 0;
        for (const auto& [id, payload] : frames) {
            if (kept++ == kSeedsPerWindow) {
                break;
            }
            std::ofstream(folder / (std::string(window.name) + "-" + net::gameMessageName(id)), std::ios::binary)
                << static_cast<char>(index) << Stream::frame(id, payload, version);
            ++count;
        }
    }
    std::fprintf(stderr, "%zu seeds in %s\n", count, folder.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    if (const char* folder = std::getenv("VORN_FUZZ_RECORD")) {
        recordSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    if (size == 0 || seed % kWindowChanges == 0) {
        data[0] = static_cast<uint8_t>(seed / kWindowChanges);
        return std::max<size_t>(size, 1);
    }
    return 1 + stream().mutate(data + 1, size - 1, maxSize - 1, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    FuzzGame& game = FuzzGame::instance();
    game.show(windowOf(data[0]));
    game.feedGameStream({data + 1, size - 1});
    return 0;
}
