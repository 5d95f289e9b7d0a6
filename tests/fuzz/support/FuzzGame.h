#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "drive/GameRun.h"

/// The whole game with its screens, logged in to a sandbox of its own, for the fuzzers that feed a window. It is made
/// at the first input and kept to the end of the process, because a start costs far more than an input; an input
/// that costs the connection or the city is followed by a new start.
class FuzzGame {
public:
    /// A window that a player opens from the city, and the name that the driver sees while it is open.
    struct Window {
        const char* name;
        const char* shows;
        void (*open)();
    };

    /// The game's time that an input may take to be handled. Longer than any exchange of requests.
    static constexpr float kMostSeconds = 10;

    /// The map, army, battle report, clan, mail, chat, inventory, offers, notices and ratings windows.
    static std::span<const Window> windows();

    static FuzzGame& instance();

    sandbox::Sandbox& server() { return game_.server(); }
    drive::Driver& driver() { return game_.driver(); }

    /// Brings `window` up over an idle city, or over the map. False when it does not open; the game is then in the
    /// city.
    bool show(const Window& window);
    /// Whether the window is the one on top.
    bool shows(const Window& window);
    /// Back in an idle city, online: by the back key where that is enough, else by a new start.
    void backToCity();
    /// Starts the game again, as it does when its connection is lost for good, and waits for the city.
    void restart();
    /// One frame of that length, a long one where only the game's time matters.
    void step(float seconds) { game_.step(seconds); }
    /// Runs frames until the game is quiet, or `seconds` of its time have passed.
    void settle(float seconds = kMostSeconds);

    /// Gives the bytes to the game connection where the socket hands them to the frame layer, and settles. An input
    /// that stops inside a frame then costs the connection, so that no input starts inside another's stream.
    void feedGameStream(std::span<const uint8_t> bytes);
    /// Writes the bytes to the chat connection from the chat server's end, and settles. An input that stops inside a
    /// frame costs the chat connection, which is then opened again.
    void feedChatStream(std::span<const uint8_t> bytes);

    /// Where the game keeps its files.
    std::string dataPath() const;

private:
    FuzzGame();
    bool isOnline() const;
    bool awaitChat();

    drive::GameRun game_;
};
