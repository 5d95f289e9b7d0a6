/*
 * Sets up a headless host from the command line, launches the game on it and plays the script from
 * the standard input. Without a configuration address the game gets a server of its own. A runtime
 * error ends the run with a message on the standard error and a failing exit code.
 */
#include <iostream>

#include <CLI/CLI.hpp>

#include "desktop/Host.h"
#include "drive/GameRun.h"
#include "drive/ScratchFolder.h"
#include "drive/Script.h"

namespace {

void play(desktop::HostOptions options) {
    // Declared before the host and the game, so that it is destroyed after them: the folder must
    // outlive whatever uses it.
    std::optional<drive::ScratchFolder> scratch;
    if (options.dataDir.empty()) {
        options.dataDir = scratch.emplace().path;
    }
    desktop::Host host(options);
    using Server = drive::GameRun::Server;
    drive::GameRun game(options.configUrl.empty() ? Server::Own : Server::Configured, &host.window());
    game.launch();
    drive::runScript(game.driver(), std::cin, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
    desktop::HostOptions options;
    options.headless = true;
    CLI::App commandLine(
        "Plays the game without a display, by the commands on the standard input:\n"
        "  wait NAME | tap NAME | tap X Y | drag X Y X Y | pinch X Y FACTOR | type TEXT | back | advance SECONDS | "
        "dump | shot FILE.png\n"
        "Without --config-url it runs a sandbox of its own, on stepped time.",
        "vorn-drive");
    options.addTo(commandLine);
    commandLine.get_option("--data-dir")->description("The folder for stored files (default: a temporary one)");
    CLI11_PARSE(commandLine, argc, argv);

    try {
        play(options);
    } catch (const std::runtime_error& error) {
        std::cerr << "vorn-drive: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
