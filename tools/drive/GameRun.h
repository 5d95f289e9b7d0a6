#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/AppDelegate.h"
#include "drive/Driver.h"
#include "drive/Traffic.h"
#include "sandbox/Sandbox.h"

namespace engine {
class Window;
}

namespace drive {

/// The whole game without a frame loop: its driver runs the frames. One runs at a time in a process. The game's own
/// state outlives it, so one that follows another starts from what the first left, unless its caller puts that back.
class GameRun {
public:
    enum class Server {
        /// A sandbox of its own, which shares the game's clock. Time is stepped, not slept, and a step waits for the
        /// traffic in flight, so nothing races a time-out.
        Own,
        /// The one that the service settings name, in real time.
        Configured,
    };

    /// The assets, the data folder and the Java side must be there. Without a window there are no pictures. An own
    /// sandbox keeps its player in `saveFile`, when one is named.
    GameRun(Server server, engine::Window* window, std::filesystem::path saveFile = {});
    ~GameRun();

    /// Only with `Server::Own`.
    sandbox::Sandbox& server() { return sandbox_.value(); }
    AppDelegate& app() { return *app_; }
    Driver& driver() { return driver_; }

    /// The splash screen shows in the next frame.
    void launch();
    /// Ends the game as a player who quits it does, and leaves the server, which keeps the player, running: `launch`
    /// then starts it again. What the game keeps in memory beyond a launch is its caller's to put back.
    void quit();
    /// Quits the game and stops its own sandbox, which saves its player, lets `away` pass with neither running, and
    /// starts the sandbox again on the same save, as `./play` does at its next start: `launch` then starts the game.
    void quitWithServerFor(std::chrono::milliseconds away);
    void step(float seconds);
    /// Runs frames until nothing moves on the game connection and no download is under way. Fails when that takes
    /// longer than `seconds` of the game's time.
    void settle(float seconds = 60);
    /// As `settle`, but stops sooner, in the first frame in which `reached` holds: what stands only for a moment on a
    /// slow server is read while it holds, not after the game has gone on past it.
    void settleOrUntil(const std::function<bool()>& reached, float seconds = 60);
    /// Holds back each stretch of the game server's replies for that many frames of a screen's pace, and as long in
    /// longer frames, as a loaded server answers late:
    /// what waits a fixed time for an answer then fails, and what waits for the answer itself does not. `settle`
    /// waits for what is held. It takes the place of a `Sandbox::hold` of the game's link; 0 ends it.
    void delayReplies(int frames);

private:
    /// Ends the game and what the game ends with it.
    void end();
    void awaitTraffic(float seconds);

    /// Starts the own sandbox on the game's clock.
    void startServer();

    std::optional<sandbox::Sandbox> sandbox_;
    std::filesystem::path saveFile_;
    std::optional<AppDelegate> app_{std::in_place};
    Driver driver_;
    int64_t serverTimeMs_ = 0;
    int quietFrames_ = 0;
    int replyDelayFrames_ = 0;
    /// For how many frames, and how long, the replies now held back have been.
    int heldFrames_ = 0;
    float heldSeconds_ = 0;
    /// What kept the last busy frame busy.
    std::string busyWith_;
    Traffic traffic_;
};

}  // namespace drive
