/*
 * Runs a sample-world server in the foreground until a termination signal arrives. Options are
 * parsed first, then the signals are blocked, and only then are the world and server built. The
 * server lives in the try block, so it is destroyed before main returns 0.
 */
#include <csignal>
#include <iostream>

#include <CLI/CLI.hpp>

#include "sandbox/Sandbox.h"

int main(int argc, char** argv) {
    // CLI11 leaves a variable untouched when its option is absent, and its checks cover only
    // values given, so a missing default folder is not caught during parsing.
    std::string worldFolder = sandbox::World::defaultFolder();
    std::string textFolder = sandbox::World::defaultTextFolder();
    std::string saveFile;
    int port = 0;

    CLI::App app("Serves a sample world on the loopback address and prints the address of its configuration.");
    app.add_option("--port", port, "HTTP port; any free one by default")->check(CLI::Range(0, 65535));
    app.add_option("--save", saveFile, "File in which the player is kept between runs");
    app.add_option("--world", worldFolder, "Folder of the world")->check(CLI::ExistingDirectory);
    app.add_option("--texts", textFolder, "Folder of the text tables")->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);

    // Blocked before any thread starts, so that they all leave these signals to the wait below.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&endSignals, signal);
    }
    // A signal sent while the world loads stays pending, and sigwait then takes it at once.
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    try {
        sandbox::World world(worldFolder, textFolder);
        // The sale and the events run around the player's first start, and end as real ones would.
        const sandbox::Sandbox server({.world = std::move(world),
                                       .saveFile = saveFile,
                                       .httpPort = port,
                                       .keepsRequests = false,
                                       .opensCalendar = true});
        // The flush matters: a reader on a pipe gets the address before this thread blocks.
        std::cout << server.configUrl() << std::endl;
        int signal = 0;
        sigwait(&endSignals, &signal);
    } catch (const std::exception& error) {
        std::cerr << "vorn-sandbox: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
