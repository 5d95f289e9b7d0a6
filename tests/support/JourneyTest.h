#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

#include "drive/GameRun.h"
#include "engine/host/Window.h"
#include "support/Census.h"
#include "support/LogicTest.h"
#include "support/TestScreen.h"

/// The whole game against its own sandbox, on stepped time. Arrange `server()`, call `enterCity()`, then play through
/// `driver_`. As a `ViewTest` does, it fails on a layout fault, a missing picture or a missing text, and takes
/// VORN_SHOTS and VORN_SIZE. Ctest runs each journey in a process of its own; one that follows another in the same
/// process starts with the settings, the data folder, the game's models and the lessons that a fresh process would
/// have.
class JourneyTest : public LogicTest {
protected:
    JourneyTest();
    /// Against a sandbox that keeps its player in that file.
    explicit JourneyTest(const std::filesystem::path& saveFile);
    /// One whose frames may be drawn at any time, not only for its pictures.
    JourneyTest(const std::filesystem::path& saveFile, testScreen::Drawing drawing);
    ~JourneyTest() override;

    sandbox::Sandbox& server() { return game_.server(); }

    /// Launches the game, waits for the city and settles, or stops in the first frame in which `reached` holds: what
    /// the start brings only for a moment, as its banners, is read while it holds.
    void enterCity(const std::function<bool()>& reached = {});
    /// Waits for the city of a start that is under way, and settles, or stops where `reached` holds, as `enterCity`.
    void awaitCity(const std::function<bool()>& reached = {});
    /// Runs frames until every reply that the server has not been told to keep back has been delivered. While one is
    /// owed, the game takes no touches.
    void settle() { game_.settle(); }
    /// Settles, or stops in the first frame in which `reached` holds, to read a state that a slow server shortens.
    void settleOrUntil(const std::function<bool()>& reached) { game_.settleOrUntil(reached); }
    /// Runs frames until the server has had `count` requests of that kind in all: a test that keeps a reply back lets
    /// it go only once the request is in, which a slow server may not have yet when the tap's frames are over.
    template <class In>
    void awaitRequests(size_t count, drive::Place where = {}) {
        driver_.waitUntil([&] { return server().received<In>().size() >= count; },
                          "request " + std::to_string(count) + " of " + In::descriptor()->name(), 60, where);
    }
    /// Whether this run holds each stretch of the server's replies back (`VORN_REPLY_DELAY`). A journey that holds the
    /// link itself, to read what shows before an answer, skips such a run, whose delay lets out what it holds.
    bool repliesDelayed() const { return replyDelayFrames_ > 0; }
    /// Drops the connection, restarts if the game asks to, and waits for the city.
    void dropAndAwaitCity();
    /// Quits the game and starts it again on a screen of that size, as a player who takes up the same account on
    /// another phone: from the server's player and the game's data folder, as they stand; then waits for the city.
    /// `beforeLaunch` puts in what the game is to find in its settings then.
    void reopenAt(engine::Size screen, const std::function<void()>& beforeLaunch = {});
    /// Quits the game and stops its sandbox, lets `away` pass, and starts both again from the sandbox's save and the
    /// game's data folder, as `./play` does at its next start; then waits for the city. `beforeLaunch` as above.
    void playAgainAfter(std::chrono::seconds away, const std::function<void()>& beforeLaunch = {});
    /// Whether the city shows with nothing open over it, its camera follows a finger and its HUD can be pressed.
    bool cityTakesTouches();
    void shot(const std::string& name);

    void step(float seconds = kFrameSeconds) override { game_.step(seconds); }

    /// Layout faults, missing pictures and missing texts are then printed, and fail nothing.
    bool onlyListsMissing_ = false;
    std::optional<engine::Window> window_;
    drive::GameRun game_;
    drive::Driver& driver_ = game_.driver();

private:
    /// Launches the game on the screen as it is now, as a fresh process would.
    void launch();
    /// Launches the game again after a quit, from what the data folder keeps, and waits for the city.
    void relaunch(const std::function<void()>& beforeLaunch);
    /// Puts back what the game keeps in memory for as long as its process lives, as a fresh process has it.
    static void forgetTheProcess();

    int repeatFaults_ = 0;
    int replyDelayFrames_ = 0;
    census::Recorder presses_{driver_, [this] { return server().requestsEver(); }};
};
