// The background bundle of a map jar, as the download server sends it, into the map of the whole game.
//
// An input is the body of the background's download. The sandbox serves it for every background, the cached copy of
// the last one is deleted, and the map fetches it again, as it does for a new jar, or opens from the city: it draws
// the jar from the bundle, or goes back to the city when the bundle holds none.
//
// VORN_FUZZ_RECORD=FOLDER writes the seed instead: the bundle of the city's jar as the sandbox sends it.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/platform/Files.h"
#include "fuzz/support/FuzzGame.h"
#include "fuzz/support/HttpBody.h"
#include "logic/content/FileCache.h"
#include "logic/content/FileDelivery.h"
#include "logic/model/Client.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Game.h"
#include "logic/model/map/MapJar.h"
#include "screens/map/MapView.h"

namespace {

constexpr char kBackgrounds[] = R"(.*/tmx\.\d+\.bin\.gz)";

const FuzzGame::Window& mapWindow() {
    return FuzzGame::windows().front();
}

std::string cachedName() {
    return "tmx_" + std::to_string(Client::sharedInstance()->getMapJar()->getTMXDataId()) + ".bin";
}

FileCache& cache() {
    return *Game::getExternalService()->getFileDelivery()->getFileStorage();
}

void recordSeed(const std::filesystem::path& folder) {
    FuzzGame& game = FuzzGame::instance();
    if (!game.show(mapWindow())) {
        std::fprintf(stderr, "The map does not open\n");
        std::exit(1);
    }
    const auto bytes = engine::Files::read(cache().getFilePath(cachedName()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "background", std::ios::binary) << bytes.value_or("");
    std::fprintf(stderr, "%zu bytes in %s\n", bytes.value_or("").size(), (folder / "background").c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    if (const char* folder = std::getenv("VORN_FUZZ_RECORD")) {
        recordSeed(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzGame& game = FuzzGame::instance();
    static fuzz::HttpBody body(game.server(), kBackgrounds);
    body.set(std::string(data, data + size));
    // A drawn map takes the next background as it takes a change of jar; else the map opens from the city.
    if (MapView* map = MapView::current(); map && game.shows(mapWindow())) {
        cache().removeFile(cachedName());
        map->onUpdateJarModel();
        game.settle();
        return 0;
    }
    game.backToCity();
    cache().removeFile(cachedName());
    game.show(mapWindow());
    return 0;
}
