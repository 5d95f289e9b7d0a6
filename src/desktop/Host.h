#pragma once

#include <string>

#include "desktop/java/JavaSide.h"
#include "engine/host/Window.h"

namespace CLI {
class App;
}

namespace desktop {

struct HostOptions {
    /// Adds the options that all programs with a host share: all but `--debug` and `--headless`.
    void addTo(CLI::App& commandLine);

    /// Empty for the addresses among the assets.
    std::string configUrl;
    /// Empty for "vorn" in the user's XDG data folder.
    std::string dataDir;
    /// Empty for the language of the environment.
    std::string language;
    int width = 1280;
    int height = 740;
    int dpi = 160;
    bool debug = false;
    /// Draws for real, but shows nothing, plays nothing and opens nothing.
    bool headless = false;
};

/// All that a device gives the game: its assets, a data folder, a window, sound and the Java side.
/// A process has at most one in its life.
class Host {
public:
    /// Throws `std::runtime_error` with a line for the user when any of them but the sound is not to be had.
    explicit Host(const HostOptions& options);
    ~Host();

    engine::Window& window() { return window_; }
    JavaSide& javaSide() { return javaSide_; }

private:
    JavaSideOptions javaOptions(const HostOptions& options);

    std::string assets_;
    engine::Window window_;
    JavaSide javaSide_;
};

}  // namespace desktop
