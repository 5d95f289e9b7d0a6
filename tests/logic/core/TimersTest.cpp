/*
 * Drives the timer classes by calling the scheduler by hand, so no real time passes and each frame
 * has a chosen length. Handlers append to a string or store the last time, which shows the order
 * of ticks, completion and stopping. The tests also cover timers that are dropped or switched off
 * by their own handlers.
 */
#include <gtest/gtest.h>

#include "engine/base/Scheduler.h"
#include "engine/text/Label.h"
#include "logic/core/TimeCounter.h"
#include "logic/core/Timer.h"
#include "logic/core/TimerAs3.h"
#include "logic/core/TimerNew.h"

namespace {

void runFrames(int count, float seconds) {
    for (int i = 0; i < count; ++i) {
        engine::Scheduler::instance().update(seconds);
    }
}

/// Notes each tick of the timer as its count, and the completion as "!".
std::shared_ptr<TimerNew> startTimer(int64_t intervalMs, int maxTickCount, std::string& events) {
    auto timer = std::make_shared<TimerNew>(intervalMs, maxTickCount)->establishObservation();
    timer->tickSignal.connect(
        [&events, self = timer.get()] { events += std::to_string(self->getTickCountInLastTime()); });
    timer->completeSignal.connect([&events] { events += '!'; });
    return timer;
}

struct Countdown : TimerListenerInterface {
    explicit Countdown(Timer* timer) : timer(timer) {}

    void onTimeChange(float time) override {
        last = time;
        if (time < 0) {
            // Stops the timer in the middle of a round, before later listeners have been told.
            timer->off();
        }
    }

    Timer* timer;
    float last = 0;
};

}  // namespace

TEST(TimerNew, CarriesTheRestOverAndNeverCountsPastItsMaximum) {
    std::string events, eventsOfEmpty;
    const auto timer = startTimer(1000, 5, events);
    const auto empty = startTimer(1000, 0, eventsOfEmpty);
    // 2.5 s hold two whole intervals, reported as one event "2", and leave 500 ms. The two quarter
    // seconds complete the next tick, and of the 9 s only the two ticks still allowed are counted.
    runFrames(1, 2.5f);
    runFrames(1, 0.25f);
    EXPECT_EQ(events, "2");
    runFrames(1, 0.25f);
    runFrames(2, 9);
    EXPECT_EQ(events, "212!");
    EXPECT_EQ(eventsOfEmpty, "!");
}

TEST(TimerNew, StopsWhenItsOwnerDropsItInAHandler) {
    std::string events;
    auto timer = startTimer(100, TimerNew::kEndless, events);
    // Connected after the recording handler, so the tick is noted before the timer loses its owner
    // in the middle of the signal.
    timer->tickSignal.connect([&] { timer.reset(); });
    runFrames(3, 0.125f);
    EXPECT_EQ(events, "1");
}

TEST(Timer, CountsDownExactlyFromDays) {
    const auto timer = engine::makeRef<Timer>();
    timer->setTime(2'000'000);
    timer->on();
    timer->off();  // No listeners, so it keeps running.
    // Near 2000000 a float moves in steps of 0.125, so taking 1/30 from a float each frame would
    // change nothing. The 1800 frames must still add up to 60 s.
    runFrames(1800, 1.0f / 30);
    EXPECT_FLOAT_EQ(timer->getTime(), 2'000'000 - 60);
    EXPECT_EQ(Timer::toString(90061.9f), "25:01:01");
}

TEST(Timer, SwitchingOffEndsTheRound) {
    const auto timer = engine::makeRef<Timer>();
    const auto first = engine::makeRef<Countdown>(timer), second = engine::makeRef<Countdown>(timer);
    timer->addListener(first);
    timer->addListener(second);
    timer->setTime(0.75f);
    timer->on();
    runFrames(5, 0.5f);
    // 0.75 falls to 0.25 and then to -0.25, where the first listener switches the timer off. The
    // second one keeps 0.25 and the three remaining frames do nothing.
    EXPECT_EQ(timer->getTime(), -0.25f);
    EXPECT_EQ(first->last, -0.25f);
    EXPECT_EQ(second->last, 0.25f);
}

TEST(TimerAs3, CompletesRestartsAndDiesWithItsAdapter) {
    const size_t objects = engine::Object::liveCount();
    std::string events;
    auto timer = std::make_unique<TimerAs3Adapter>(0.5f, 3);
    timer->tickSignal.connect([&] { events += 't'; });
    timer->completeSignal.connect([&] { events += '!'; });

    timer->start();
    runFrames(2, 0.5f);
    timer->reset();
    timer->start();
    runFrames(9, 0.5f);
    // Two ticks before the reset and a full round of three after it; the six spare frames add
    // none.
    EXPECT_EQ(events, "ttttt!");

    timer->start();
    timer.reset();
    runFrames(1, 0.5f);
    // Objects waiting in the pool still count as alive, so it is emptied before the comparison.
    engine::drainAutoreleasePool();
    EXPECT_EQ(engine::Object::liveCount(), objects);
}

TEST(TimeCounter, WritesTheCountdownAndStopsBelowZero) {
    const auto label = engine::makeRef<engine::Label>();
    const auto counter = TimeCounter::create(label.get(), 61);
    counter->setPrefixString("in ");
    counter->on();
    EXPECT_EQ(label->text(), "in 00:01:01");
    runFrames(200, 0.5f);
    EXPECT_EQ(label->text(), "in 00:00:00");
    // After 122 frames the time is 0, and the next one takes it to -0.5 and ends the count, though
    // the label shows zero.
    EXPECT_EQ(counter->getTimer()->getTime(), -0.5f);
}
