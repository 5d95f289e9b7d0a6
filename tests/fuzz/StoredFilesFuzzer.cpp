// The files that the game keeps between starts, as the next start reads them back: a cached letter, the list of
// cached letters, the shop's cached prices and a cached map background.
//
// An input's first byte chooses the file; the rest is what the file holds. It is written over the game's own file,
// the game starts again, and the window that shows what was read is opened: the mail for the letters, the shop for
// the prices, the map for the background.
//
// VORN_FUZZ_RECORD=FOLDER writes the seeds instead: each of those files as the game itself stored it.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/platform/Files.h"
#include "fuzz/support/FuzzGame.h"
#include "logic/content/FileCache.h"
#include "logic/content/FileDelivery.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Game.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/model/map/MapJar.h"
#include "screens/city/CityView.h"
#include "screens/post/PostView.h"

namespace {

std::string userPrefix() {
    return std::to_string(Client::sharedInstance()->getUser().id()) + "_";
}

std::string letterList() {
    return FuzzGame::instance().dataPath() + userPrefix() + "lettersfilelist";
}

/// The first letter that the list names, which a letter input replaces.
std::string firstLetter() {
    const auto names = StringUtils::split(engine::Files::read(letterList()).value_or(""), '\n');
    return FuzzGame::instance().dataPath() +
           (names.empty() || names.front().empty() ? userPrefix() + "1" : names.front());
}

std::string cachedBackground() {
    return Game::getExternalService()->getFileDelivery()->getFileStorage()->getFilePath(
        "tmx_" + std::to_string(Client::sharedInstance()->getMapJar()->getTMXDataId()) + ".bin");
}

const FuzzGame::Window& windowNamed(std::string_view name) {
    for (const FuzzGame::Window& window : FuzzGame::windows()) {
        if (name == window.name) {
            return window;
        }
    }
    std::abort();
}

struct StoredFile {
    const char* name;
    std::string (*path)();
    /// Shows what the start has read.
    void (*show)();
};

const StoredFile kFiles[] = {
    {"letter", firstLetter, [] { FuzzGame::instance().show(windowNamed("mail")); }},
    {"letter-list", letterList, [] { FuzzGame::instance().show(windowNamed("mail")); }},
    {"prices", [] { return FuzzGame::instance().dataPath() + "SkuDetails.prot"; },
     [] {
         CityView::current()->openShopDecor();
         FuzzGame::instance().settle();
     }},
    {"background", cachedBackground, [] { FuzzGame::instance().show(windowNamed("map")); }},
};

/// The game has stored each file once it has shown each of those windows.
void recordSeeds(const std::filesystem::path& folder) {
    FuzzGame& game = FuzzGame::instance();
    std::filesystem::create_directories(folder);
    for (size_t index = 0; index < std::size(kFiles); ++index) {
        const StoredFile& file = kFiles[index];
        game.backToCity();
        file.show();
        game.backToCity();
        const auto bytes = engine::Files::read(file.path());
        if (!bytes) {
            std::fprintf(stderr, "The game has not stored its %s\n", file.name);
            continue;
        }
        std::ofstream(folder / file.name, std::ios::binary) << static_cast<char>(index) << *bytes;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    if (const char* folder = std::getenv("VORN_FUZZ_RECORD")) {
        recordSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    FuzzGame& game = FuzzGame::instance();
    const StoredFile& file = kFiles[data[0] % std::size(kFiles)];
    game.backToCity();
    // Over the game's own file, as a start after a crash or a full disk would find it.
    const std::string path = file.path();
    engine::Files::write(path, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    game.restart();
    if (CityView::current()) {
        file.show();
    }
    return 0;
}
