#include "drive/GameRun.h"

#include <limits>

#include "engine/base/Clock.h"
#include "engine/host/Window.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "logic/content/DeliveryWorker.h"
#include "logic/net/GameServer.h"
#include "logic/net/Router.h"
#include "logic/net/ServerMonitor.h"
#include "logic/net/chat/ChatServerMonitor.h"
#include "logic/platform/ServiceSettings.h"

using engine::Clock;

namespace drive {
namespace {

/// Longer than the way of a message from the socket to its listeners, and than one tick of the monitor.
constexpr int kQuietFrames = 6;

}  // namespace

GameRun::GameRun(Server server, engine::Window* window, std::filesystem::path saveFile)
    : driver_({.step = [this](float seconds) { step(seconds); },
               .shot = [window](const std::string& file) { return window && window->screenshot().savePng(file); },
               // As the game's waiting layer, which takes every touch while it stands, a finger waits for the answers
               // to what the player's own touches and keys asked, and not for what the game asks on its own.
               .waiting = [] { return GameServer::sharedInstance()->isPlayerWaiting(); }}) {
    if (server == Server::Own) {
        if (!Clock::isManual()) {
            Clock::useManualTime(Clock::wallTimeMs());
        }
        saveFile_ = std::move(saveFile);
        startServer();
    }
}

void GameRun::startServer() {
    serverTimeMs_ = Clock::wallTimeMs();
    sandbox_.emplace(sandbox::Options{.clock = sandbox::stoppedAt(serverTimeMs_), .saveFile = saveFile_});
    ServiceSettings::useServer(sandbox_->configUrl());
    if (replyDelayFrames_ > 0) {
        sandbox_->hold();
    }
}

GameRun::~GameRun() {
    end();
}

void GameRun::end() {
    Router::sharedInstance()->getServerMonitor()->disactivate();
    Router::sharedInstance()->getChatServerMonitor()->disactivate();
    engine::Director::instance().shutDown();
    // As the game's own restart does: a guard that its window never let go of would go on taking the touches of the
    // next game in this process, and keep its window alive.
    engine::TouchDispatcher::instance().removeAll();
}

void GameRun::quit() {
    end();
    // Its connections end with it.
    if (sandbox_) {
        sandbox_->drop(sandbox::Link::Game);
        sandbox_->drop(sandbox::Link::Chat);
    }
    app_.emplace();
    quietFrames_ = 0;
    busyWith_.clear();
    traffic_.reset();
}

void GameRun::quitWithServerFor(std::chrono::milliseconds away) {
    quit();
    sandbox_.reset();
    Clock::advance(std::chrono::duration<double>(away).count());
    startServer();
}

void GameRun::launch() {
    if (!app_->onLaunch()) {
        throw Failure("the game could not be launched");
    }
}

void GameRun::step(float seconds) {
    Clock::sleep(seconds);
    engine::Director::instance().step(seconds, false);
    if (GameServer::sharedInstance()->hasQueuedMessages()) {
        constexpr const char* kStates[] = {"disconnected", "connecting", "connected", "logging in",
                                           "online",       "refused",    "timed out"};
        const int state = GameServer::sharedInstance()->getServerState();
        busyWith_ = std::string("messages queued on the game connection, which is ") +
                    (state >= 0 && state < static_cast<int>(std::size(kStates)) ? kStates[state] : "in no known state");
        quietFrames_ = 0;
    } else if (sandbox_ ? DeliveryWorker::hasRequestsInFlight() && !traffic_.downloadStalled()
                        : !Router::sharedInstance()->isIdle()) {
        busyWith_ = sandbox_ ? "a download in flight" : "the router";
        quietFrames_ = 0;
    } else {
        ++quietFrames_;
    }
    if (sandbox_) {
        awaitTraffic(seconds);
    }
}

void GameRun::awaitTraffic(float seconds) {
    const int64_t now = Clock::wallTimeMs();
    if (traffic_.await([&] {
            return sandbox_->advanceAndSettle(std::chrono::milliseconds(now - std::exchange(serverTimeMs_, now)));
        })) {
        busyWith_ = "the sandbox's traffic, lately:\n" + sandbox_->recentTraffic();
        quietFrames_ = 0;
    }
    if (replyDelayFrames_ > 0 && sandbox_->trickle(0) > 0) {
        // Frames of a second or more, as the long waits take, hold them no longer than frames of a screen's pace.
        heldSeconds_ += seconds;
        if (++heldFrames_ >= replyDelayFrames_ || heldSeconds_ >= replyDelayFrames_ * Driver::kFrameSeconds) {
            sandbox_->trickle(std::numeric_limits<std::size_t>::max());
            heldFrames_ = 0;
            heldSeconds_ = 0;
        }
        busyWith_ = "replies held back";
        quietFrames_ = 0;
    }
}

void GameRun::delayReplies(int frames) {
    replyDelayFrames_ = frames;
    heldFrames_ = 0;
    heldSeconds_ = 0;
    if (frames > 0) {
        server().hold();
    } else {
        server().resume();
    }
}

void GameRun::settle(float seconds) {
    settleOrUntil([] { return false; }, seconds);
}

void GameRun::settleOrUntil(const std::function<bool()>& reached, float seconds) {
    quietFrames_ = 0;
    if (reached()) {
        return;
    }
    try {
        driver_.waitUntil([&] { return quietFrames_ >= kQuietFrames || reached(); }, seconds);
    } catch (const Failure&) {
        throw Failure("the game never fell quiet for " + std::to_string(kQuietFrames) + " frames; it was busy with " +
                      busyWith_);
    }
}

}  // namespace drive
