#include "fuzz/support/FuzzClient.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Clock.h"
#include "engine/base/MainThread.h"
#include "engine/base/Object.h"
#include "engine/base/Scheduler.h"
#include "fuzz/support/FuzzDevice.h"
#include "logic/net/GameServer.h"
#include "logic/net/ServerMonitor.h"

namespace {

/// Longer than the way of a message from the socket to its listeners.
constexpr int kQuietFrames = 3;
constexpr int kLoginFrames = 1000;

}  // namespace

FuzzClient::FuzzClient() : link_(openDevice()) {
    stayOnline();
}

int64_t FuzzClient::openDevice() {
    FuzzDevice::open(false);
    return engine::Clock::wallTimeMs();
}

void FuzzClient::step(float seconds) {
    engine::Clock::advance(seconds);
    engine::MainThread::drain();
    engine::Scheduler::instance().update(seconds);
    engine::drainAutoreleasePool();
    link_.catchUp();
}

void FuzzClient::settle(int mostFrames) {
    for (int frames = 0, quiet = 0; quiet < kQuietFrames && frames < mostFrames; ++frames) {
        step();
        quiet = link_.wasBusy() ? 0 : quiet + 1;
    }
}

void FuzzClient::stayOnline() {
    if (GameServer::sharedInstance()->getServerState() == GameServer::ONLINE) {
        return;
    }
    // A refusal that names no reason leaves the connection as it is, so the game is restarted here in any case.
    Router::sharedInstance()->getServerMonitor()->reloginHard(ServerMonitor::RESTART_REQUESTED);
    const int before = link_.onlineCount();
    link_.connect();
    for (int frames = 0, quiet = 0; quiet < kQuietFrames || link_.onlineCount() == before; ++frames) {
        if (frames == kLoginFrames) {
            std::fprintf(stderr, "The client does not log in again\n");
            std::abort();
        }
        step();
        quiet = link_.wasBusy() ? 0 : quiet + 1;
    }
}
