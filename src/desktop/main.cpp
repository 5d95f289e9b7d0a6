/*
 * Starts the desktop game: the command line fills the options, the host is built from them, and
 * the application runs on the host's window. The process exits with 2 for a bad command line and
 * with the general failure status when the host or the game cannot start.
 */
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/AppDelegate.h"
#include "desktop/Host.h"
#include "engine/host/Application.h"

namespace {

constexpr int kUsageStatus = 2;

int fail(const char* line, int status = EXIT_FAILURE) {
    std::cerr << "vorn: " << line << '\n';
    return status;
}

}  // namespace

#if __has_feature(address_sanitizer)
// SDL opens the desktop's message bus with the first window, and the bus library never frees its tables.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif

int main(int argc, char** argv) {
    desktop::HostOptions options;
    CLI::App commandLine("Vorn, an online strategy game.", "vorn");
    options.addTo(commandLine);
    commandLine.add_flag("--debug", options.debug, "Run as a debug build of the app does");
    commandLine.add_flag("--headless", options.headless, "Run without a display and without sound");
    try {
        commandLine.parse(argc, argv);
    } catch (const CLI::Success& help) {
        // Success derives from ParseError, so this handler has to stand first. A request for help
        // prints its text here and exits with 0.
        return commandLine.exit(help);
    } catch (const CLI::ParseError& error) {
        return fail(error.what(), kUsageStatus);
    }

    // The optional lets the host be built inside the try block and live on after it. Declared
    // before the delegate, it is also destroyed after it.
    std::optional<desktop::Host> host;
    try {
        host.emplace(options);
    } catch (const std::runtime_error& error) {
        return fail(error.what());
    }
    AppDelegate delegate;
    return engine::Application(host->window(), delegate).run() ? EXIT_SUCCESS : fail("the game could not be launched");
}
