#include "desktop/Host.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include <CLI/CLI.hpp>
#include <SDL.h>
#include <unistd.h>

#include "desktop/java/Classes.h"
#include "engine/audio/MixerAudio.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/UserDefaults.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "logic/platform/ServiceSettings.h"
#include "logic/ports/Popups.h"

namespace fs = std::filesystem;

namespace desktop {
namespace {

constexpr int kSmallestSide = 100;
constexpr int kLargestSide = 8192;
constexpr int kLowestDpi = 30;
constexpr int kHighestDpi = 1000;

/// The folder "assets" beside the one that holds the program.
std::string findAssets() {
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets";
    if (!fs::exists(folder / "fonts/fonts.xml")) {
        throw std::runtime_error("the assets are missing from " + folder.string());
    }
    return folder;
}

fs::path defaultDataDir() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && fs::path(data).is_absolute()) {
        return fs::path(data) / "vorn";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local/share/vorn";
    }
    throw std::runtime_error("there is no home folder: name a data folder with --data-dir");
}

/// SDL hands an address to xdg-open, and does not notice when there is none.
bool hasBrowserOpener() {
    const char* path = std::getenv("PATH");
    for (std::string_view rest = path ? path : ""; !rest.empty();) {
        const size_t colon = std::min(rest.find(':'), rest.size());
        if (colon > 0 && access((std::string(rest.substr(0, colon)) + "/xdg-open").c_str(), X_OK) == 0) {
            return true;
        }
        rest.remove_prefix(std::min(colon + 1, rest.size()));
    }
    return false;
}

void openInBrowser(const std::string& url) {
    if (!hasBrowserOpener()) {
        Popups::get().showMessage(java::kNoBrowserText, engine::kWhite);
    } else if (SDL_OpenURL(url.c_str()) != 0) {
        engine::log("Cannot open the browser: %s", SDL_GetError());
        Popups::get().showMessage(java::kNoBrowserText, engine::kWhite);
    }
}

}  // namespace

void HostOptions::addTo(CLI::App& commandLine) {
    const auto isHttp = [](const std::string& url) {
        return url.starts_with("http://") || url.starts_with("https://") ? "" : "expected an http or https address";
    };
    const auto setSize = [this](const std::string& size) {
        const auto fits = [](int side) { return side >= kSmallestSide && side <= kLargestSide; };
        char rest = 0;
        if (std::sscanf(size.c_str(), "%5dx%5d%c", &width, &height, &rest) != 2 || !fits(width) || !fits(height)) {
            throw CLI::ValidationError("--size", "expected a size such as 1280x740, with sides from " +
                                                     std::to_string(kSmallestSide) + " to " +
                                                     std::to_string(kLargestSide));
        }
    };
    commandLine.add_option("--config-url", configUrl, "The address of the server's configuration")
        ->type_name("URL")
        ->check(isHttp);
    commandLine.add_option("--data-dir", dataDir, "The folder for stored files (default: vorn in the XDG data folder)")
        ->type_name("DIR");
    commandLine.add_option_function<std::string>("--size", setSize, "The window's size in pixels")->type_name("WxH");
    commandLine.add_option("--dpi", dpi, "The density of the screen")
        ->check(CLI::Range(kLowestDpi, kHighestDpi))
        ->capture_default_str();
    commandLine.add_option("--lang", language, "The language (default: that of the environment)")->type_name("CODE");
}

Host::Host(const HostOptions& options)
    : assets_(findAssets()),
      window_({.title = "Vorn", .width = options.width, .height = options.height, .headless = options.headless}),
      javaSide_(javaOptions(options)) {
    engine::Files::setSearchPaths({assets_});
    engine::Director::instance().setDpi(options.dpi);
    // A desktop's GL, software GL on threads of its own among them, starts on the frame's ground while the rest of it
    // is visited; no tiles are stored and reloaded for the flush.
    engine::Renderer::instance().setEarlyHandOff(true);
    // Most frames draw what the frame before drew, and the driver would take each of their quads all the same.
    engine::Renderer::instance().setKeepingFrames(true);
    // Where their changes lie apart, through a mask of them in the stencil, with only the quads that reach them.
    engine::Renderer::instance().setMaskingAreas(true);
    // And most of its nodes draw what they drew in the frame before: they hand that over instead of being walked.
    engine::Renderer::instance().setRepeatingUnchanged(true);
#ifndef NDEBUG
    // A build for testing walks them all the same, and reports any that drew otherwise without noting a change.
    engine::Renderer::instance().setCheckingRepeats(true);
#endif
    if (!options.configUrl.empty()) {
        ServiceSettings::useServer(options.configUrl);
    }
    if (!options.headless) {
        std::unique_ptr<engine::Audio> audio = engine::openMixerAudio();
        if (!audio) {
            engine::log("There is no sound device, so the game plays without sound");
        }
        engine::Audio::install(std::move(audio));
    }
}

Host::~Host() {
    engine::UserDefaults::close();
    engine::Audio::install(nullptr);
}

JavaSideOptions Host::javaOptions(const HostOptions& options) {
    // No picture is loaded from a path that holds "..".
    const fs::path dataDir =
        fs::weakly_canonical(options.dataDir.empty() ? defaultDataDir() : fs::absolute(options.dataDir));
    JavaSideOptions java{.dataDir = dataDir, .language = options.language, .debug = options.debug};
    if (!options.headless) {
        java.openUrl = openInBrowser;
        java.copyToClipboard = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
        java.sendToBackground = [this] { window_.minimize(); };
    }
    return java;
}

}  // namespace desktop
