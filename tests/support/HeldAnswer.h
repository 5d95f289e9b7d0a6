#pragma once

#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "drive/Driver.h"
#include "logic/model/ProcessCenter.h"
#include "logic/net/Router.h"
#include "sandbox/Sandbox.h"

/// What a player sees while a loaded server keeps its answer back, frame by frame: until `reached` holds, each frame
/// must show `meanwhile` (which `describe` puts into words when it does not). After `heldFrames` frames `letGo` runs
/// (a picture, say) and the sandbox lets its held answers go.
struct HeldAnswer {
    std::function<bool()> meanwhile;
    std::function<std::string()> describe;
    std::function<bool()> reached;
    std::function<void()> letGo = [] {};
    int heldFrames = 15;

    void watch(drive::Driver& driver, sandbox::Sandbox& server) const {
        int frame = 0;
        for (; frame < heldFrames + 75 && !reached(); ++frame) {
            EXPECT_TRUE(meanwhile()) << "frame " << frame << ": " << describe();
            if (frame == heldFrames) {
                letGo();
                server.resume();
            }
            driver.advance(drive::Driver::kFrameSeconds);
        }
        EXPECT_TRUE(reached()) << "after " << frame << " frames";
    }
};

/// Runs the clock past the end of a work at `finishMs` as a slow connection meets it: as usual to two seconds before
/// the end, where `before` looks at the screen, then frame by frame to a second after it while the server holds back
/// its answers, the end among them. The caller lets them go with `resume`.
inline void passTheEndHeld(drive::Driver& driver, sandbox::Sandbox& server, int64_t finishMs,
                           const std::function<void()>& before) {
    while (ProcessCenter::now() < finishMs - 2'000) {
        driver.leap(1);
    }
    before();
    server.hold();
    while (ProcessCenter::now() < finishMs + 1'000) {
        driver.advance(drive::Driver::kFrameSeconds);
    }
}

/// The player's two ways of ending a work from the speed-up window, each noting in `time` what the work's row showed
/// just before the press that ended it: the window's items, pressed until it closes (at most `uses` times), or its
/// diamonds.
namespace speedUp {

inline std::function<void(std::string&)> byItems(drive::Driver& driver, int uses,
                                                 std::function<std::string()> rowTime) {
    return [&driver, uses, rowTime = std::move(rowTime)](std::string& time) {
        for (int used = 0; used < uses && driver.shows("SpeedupView"); ++used) {
            time = rowTime();
            driver.tap("buttonUse");
        }
    };
}

/// The window's items pressed until it closes, at most `uses` times.
inline void useItemsUntilClosed(drive::Driver& driver, int uses) {
    for (int used = 0; used < uses && driver.shows("SpeedupView"); ++used) {
        driver.tap("buttonUse");
    }
}

/// Lets the held answers go one by one until every request is answered, while the server still holds what it does of
/// its own, as the end of a work: whether every request was answered.
inline bool answerTheRequests(drive::Driver& driver, sandbox::Sandbox& server) {
    for (int frame = 0; frame < 600 && !Router::sharedInstance()->isIdle(); ++frame) {
        server.trickle(1);
        driver.advance(drive::Driver::kFrameSeconds);
    }
    return Router::sharedInstance()->isIdle();
}

inline std::function<void(std::string&)> byDiamonds(drive::Driver& driver, std::function<std::string()> rowTime) {
    return [&driver, rowTime = std::move(rowTime)](std::string& time) {
        time = rowTime();
        driver.tap("SpeedupView/buttonSpeedup");
    };
}

}  // namespace speedUp
