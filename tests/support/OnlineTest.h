#pragma once

#include <chrono>

#include "drive/Traffic.h"
#include "logic/net/Router.h"
#include "sandbox/Sandbox.h"
#include "support/LogicTest.h"

/// A sandbox on stepped time, and the steps of the load sequence that bring the client to it.
class SandboxLink {
public:
    explicit SandboxLink(int64_t startTimeMs);
    ~SandboxLink();

    sandbox::Sandbox& server() { return server_; }

    /// Gives the client the sandbox's configuration, static data and texts, and opens the game connection.
    void connect();
    /// Opens the chat as the chat window would.
    void openChat(int64_t userId);
    /// Brings the server's time up to the client's and lets it answer, once the downloads and the chat's traffic under
    /// way have reached it.
    void catchUp();

    /// How often the client has been announced online.
    int onlineCount() const { return onlineCount_; }
    /// Whether anything was sent, received or queued since the last call.
    bool wasBusy();

private:
    sandbox::Sandbox server_;
    int64_t serverTimeMs_;
    int onlineCount_ = 0;
    bool busy_ = false;
    drive::Traffic traffic_;
};

/// Adds a server to a fixture: `OnlineTest`, or `Online<ViewTest>` for a screen. Arrange `server()`, then `logIn()`.
template <class Base>
class Online : public Base {
protected:
    sandbox::Sandbox& server() { return link_.server(); }
    static Router& router() { return *Router::sharedInstance(); }

    /// Logs in, also after a restart, and settles.
    void logIn() {
        const int before = link_.onlineCount();
        link_.connect();
        settleUntil([&] { return link_.onlineCount() > before; });
    }

    /// Runs frames until nothing moves on the game connection. Every reply that the server has not been told to keep
    /// back has then been delivered; `router().isIdle()` tells whether one is still owed.
    void settle() {
        settleUntil([] { return true; });
    }

    void step(float seconds = Base::kFrameSeconds) override {
        Base::step(seconds);
        link_.catchUp();
    }

    SandboxLink link_{Base::kStartTimeMs};

private:
    /// Longer than the way of a message from the socket to its listeners, and than one tick of the monitor.
    static constexpr int kQuietFrames = 6;
    static constexpr int kMostFrames = 3000;

    void settleUntil(const std::function<bool()>& done) {
        for (int frames = 0, quiet = 0; quiet < kQuietFrames || !done(); ++frames) {
            ASSERT_LT(frames, kMostFrames) << "The connection does not settle";
            step();
            quiet = link_.wasBusy() ? 0 : quiet + 1;
        }
    }
};

using OnlineTest = Online<LogicTest>;
