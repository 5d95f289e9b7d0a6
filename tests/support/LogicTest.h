#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "desktop/java/JavaSide.h"
#include "support/TempFolder.h"

/// A device without a screen: an empty data folder, the desktop's Java side in English and in debug mode, a clock that
/// moves only when told to, seeded randomness, the services read afresh, and a console that is shown only when the
/// test fails. The game reads the data folder's path once and keeps it, so every test of a process has the same
/// folder, emptied for each.
class LogicTest : public testing::Test {
protected:
    static constexpr int64_t kStartTimeMs = 1'700'000'000'000;
    static constexpr float kFrameSeconds = 1.0f / 30;

    LogicTest();
    ~LogicTest() override;

    /// The writable path.
    const TempFolder& data() const { return data_; }
    /// Replaces, removes and watches methods of the Java side; its calls are being recorded.
    engine::JavaTable& java() { return javaSide_->table(); }
    /// Closes the user defaults and the Java side and opens them again from their files, as a new launch would.
    void reopenStores();

    /// Runs one frame: the clock, posted tasks, the scheduler and the autorelease pool.
    virtual void step(float seconds = kFrameSeconds);
    /// Runs frames for that long.
    void advance(double seconds);
    /// Runs frames until `done`, giving other threads and sockets real time in between. False if it never comes true.
    [[nodiscard]] bool runUntil(const std::function<bool()>& done, float secondsPerFrame = kFrameSeconds);

    /// Everything written to the console so far.
    std::string console() const;

private:
    const TempFolder& data_;
    std::optional<desktop::JavaSide> javaSide_;
    mutable std::mutex consoleMutex_;
    std::string console_;
};
