#include <gtest/gtest.h>

#include "engine/base/Scheduler.h"

namespace engine {
namespace {

struct Ticker : Object {
    void tick(float seconds) {
        ticks.push_back(seconds);
        reaction();
    }
    void update(float) { reaction(); }

    std::vector<float> ticks;
    std::function<void()> reaction = [] {};
};

class SchedulerTest : public testing::Test {
protected:
    void run(std::initializer_list<float> frames) {
        for (const float seconds : frames) {
            scheduler.update(seconds);
            drainAutoreleasePool();
        }
    }

    Scheduler scheduler;
    Ticker ticker;
};

TEST_F(SchedulerTest, RepeatsOnceMoreThanAskedAndStartsAfterTheDelayAlone) {
    scheduler.schedule(&ticker, &Ticker::tick, 2, 1, 1);
    scheduler.schedule(&ticker, &Ticker::tick, 2, 1, 1);
    EXPECT_TRUE(scheduler.isScheduledForTarget(&Ticker::tick, &ticker));
    run({1, 1, 1, 1, 1, 1});
    EXPECT_EQ(ticker.ticks, (std::vector{1.f, 2.f}));
    EXPECT_FALSE(scheduler.isScheduledForTarget(&Ticker::tick, &ticker));
}

TEST_F(SchedulerTest, FrameRateTimerIgnoresJitterAndLongFramesFireOnce) {
    scheduler.schedule(&ticker, &Ticker::tick, 1.f / 30);
    run({0.031f, 0.036f, 0.030f, 5, 0.033f});
    EXPECT_EQ(ticker.ticks, (std::vector{0.031f, 0.036f, 0.030f, 5.f, 0.033f}));
}

TEST_F(SchedulerTest, OneShotCanScheduleItselfAgainForTheNextFrame) {
    ticker.reaction = [&] { scheduler.scheduleOnce(&ticker, &Ticker::tick); };
    ticker.reaction();
    run({1, 1, 1});
    EXPECT_EQ(ticker.ticks.size(), 3u);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityAndNotWhilePausedOrCancelled) {
    Ticker late, early, cancelled;
    std::string order;
    late.reaction = [&] { order += 'l'; };
    cancelled.reaction = [&] { order += 'c'; };
    early.reaction = [&] {
        order += 'e';
        scheduler.unscheduleAll(&cancelled);
    };
    scheduler.scheduleUpdate(&late, INT32_MAX);
    scheduler.scheduleUpdate(&cancelled);
    scheduler.scheduleUpdate(&early, INT32_MIN);
    run({1});
    scheduler.pause(&late);
    run({1});
    scheduler.resume(&late);
    run({1});
    EXPECT_EQ(order, "eleel");
}

TEST_F(SchedulerTest, AnUpdateThatPausesResumesOrDestroysAnotherTargetCountsInTheSameFrame) {
    Ticker first, paused, resumed;
    auto gone = std::make_unique<Ticker>();
    std::string order;
    first.reaction = [&] {
        order += 'f';
        scheduler.pause(&paused);
        scheduler.resume(&resumed);
        gone.reset();
    };
    paused.reaction = [&] { order += 'p'; };
    resumed.reaction = [&] { order += 'r'; };
    gone->reaction = [&] { order += 'g'; };
    scheduler.scheduleUpdate(&first, -1);
    scheduler.scheduleUpdate(&paused);
    scheduler.scheduleUpdate(gone.get());
    scheduler.scheduleUpdate(&resumed, 0, true);
    run({1});
    scheduler.resume(&paused);
    scheduler.pause(&first);
    run({1});
    EXPECT_EQ(order, "frpr");
}

TEST_F(SchedulerTest, WhatAnUpdateSchedulesRunsFromTheNextFrameInItsPlaceUnlessCancelledAtOnce) {
    Ticker first, added, timed, dropped;
    std::string order;
    first.reaction = [&] {
        order += 'f';
        if (order.size() == 1) {
            scheduler.scheduleUpdate(&added, -1);
            scheduler.schedule(&timed, &Ticker::tick);
            scheduler.scheduleUpdate(&dropped, 1);
            scheduler.unscheduleUpdate(&dropped);
            EXPECT_TRUE(scheduler.isUpdateScheduled(&added));
            EXPECT_TRUE(scheduler.isScheduledForTarget(&Ticker::tick, &timed));
        }
    };
    added.reaction = [&] { order += 'a'; };
    timed.reaction = [&] { order += 't'; };
    dropped.reaction = [&] { order += 'd'; };
    scheduler.scheduleUpdate(&first);
    run({1, 1, 1});
    EXPECT_EQ(order, "faftaft");
}

TEST_F(SchedulerTest, HoldsItsTargetUntilTheEndOfItsLastFrame) {
    const Weak<Ticker> target = create<Ticker>();
    scheduler.scheduleOnce(target.get(), &Ticker::tick, 2);
    run({1});
    scheduler.update(1);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->ticks.size(), 1u);
    drainAutoreleasePool();
    EXPECT_FALSE(target);
}

}  // namespace
}  // namespace engine
