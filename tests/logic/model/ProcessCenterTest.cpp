/*
 * Moves the clock by hand and checks when the client's ProcessCenter calls its listeners: on every
 * update, after a period, or once a set time has passed. Listeners log the server time they are
 * given, so an expected list shows both how often and when they were called. The later tests cover
 * server times that jump or reach the limits of int64, listeners changed during an update, and
 * building processes that show until they finish.
 */
#include <gmock/gmock.h>

#include "engine/base/Clock.h"
#include "logic/model/Client.h"
#include "logic/model/LeftTimeListener.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/TimeModel.h"
#include "logic/ports/ProcessViews.h"
#include "support/LogicTest.h"

namespace {

using testing::ElementsAre;

struct Listener : ProcessCenter::ServerTimeListener {
    void onServerTime(int64_t time) override {
        calls.push_back(time);
        // Works on a copy, because the reaction may destroy this listener and with it the stored
        // function that is still running.
        if (const auto action = reaction) {
            action();
        }
    }

    std::vector<int64_t> calls;
    std::function<void()> reaction;
};

class ProcessCenterTest : public LogicTest {
protected:
    // Server time starts at 1000 ms, so a default tick leads to 1250, 1500 and so on.
    ProcessCenterTest() { hub.setServerTime(1000); }

    void tick(int times = 1, double seconds = 0.25) {
        while (times-- > 0) {
            // The clock has to move before the update, which hands out the new time.
            engine::Clock::advance(seconds);
            hub.update();
        }
    }

    ProcessCenter& hub = *Client::sharedInstance()->getProcessCenter();
};

TEST_F(ProcessCenterTest, CallsEachKindOfListenerWhenItIsDue) {
    Listener always, periodic, alarm;
    hub.addListner(&always, ProcessCenter::EVERY_UPDATE);
    // A second registration of the same listener must not double its calls.
    hub.addListner(&always, ProcessCenter::EVERY_UPDATE);
    hub.addListner(&periodic, ProcessCenter::PERIODIC, 600);
    hub.addListner(&alarm, ProcessCenter::AT_TIME, 1500);

    tick(2);
    // Adding it again with the same period changes nothing: the 600 ms still run from the call at
    // 1250, so 1750 is too early and 2000 is the next call.
    hub.addListner(&periodic, ProcessCenter::PERIODIC, 600);
    tick(2);
    // Five seconds span several periods, but the update makes a single call, at 7000.
    tick(1, 5);
    // A different period starts the listener afresh, so it is called at 7250, just 250 ms after
    // the last call.
    hub.addListner(&periodic, ProcessCenter::PERIODIC, 900);
    tick();

    EXPECT_THAT(always.calls, ElementsAre(1250, 1500, 1750, 2000, 7000, 7250));
    EXPECT_THAT(periodic.calls, ElementsAre(1250, 2000, 7000, 7250));
    // At 1500 the alarm is not yet due; the time must be passed, which happens at 1750, and it
    // rings once.
    EXPECT_THAT(alarm.calls, ElementsAre(1750));
    EXPECT_EQ(Game::getModel()->getTimeModel()->getServerTime(), 7250);
}

TEST_F(ProcessCenterTest, AServerTimeSetBackKeepsThePeriodOfWhatIsReadPeriodically) {
    Listener periodic;
    hub.addListner(&periodic, ProcessCenter::PERIODIC, 1000);
    tick(4);
    // A reply stamped by a server clock 45 s behind this one's reckoning: the period goes on from where it stood, a
    // quarter of a second short of its end.
    hub.setServerTime(2000 - 45'000);
    tick(4);
    // At 2000, 750 ms of the period have run. After the jump, -42,750 brings it to exactly 1000,
    // which is not past the end yet, and -42,500 goes beyond it. Without carrying the period over,
    // the next call would be some 45 s away.
    EXPECT_THAT(periodic.calls, ElementsAre(1250, -42'500));
}

TEST_F(ProcessCenterTest, ServerTimesAtTheEndsOfInt64StayDefined) {
    Listener always, periodic, alarm;
    hub.addListner(&always, ProcessCenter::EVERY_UPDATE);
    hub.addListner(&periodic, ProcessCenter::PERIODIC, 600);
    hub.addListner(&alarm, ProcessCenter::AT_TIME, 1500);
    hub.setServerTime(INT64_MAX);
    tick(2);
    // The time cannot grow beyond the maximum, so both ticks report the same value. No time passes
    // between them, hence a single periodic call.
    EXPECT_THAT(always.calls, ElementsAre(INT64_MAX, INT64_MAX));
    EXPECT_THAT(periodic.calls, ElementsAre(INT64_MAX));
    EXPECT_THAT(alarm.calls, ElementsAre(INT64_MAX));

    // A jump back to the other end counts for nothing; the jump forward again ends the period.
    hub.setServerTime(INT64_MIN + 1000);
    tick();
    hub.setServerTime(1000);
    tick();
    EXPECT_THAT(periodic.calls, ElementsAre(INT64_MAX, 1250));
}

TEST_F(ProcessCenterTest, ACountdownBetweenTheEndsOfInt64LeavesAllTheTimeOrNone) {
    struct Countdown : LeftTimeListener {
        void update() override {}
    } countdown;
    // From INT64_MIN + 1000 to 1000 the distance is 2^63, one more than int64 can hold, so the
    // largest value is given instead. A finish time in the past leaves 0, even where the
    // subtraction would overflow. The last row is an ordinary minute.
    for (const auto& [now, finish, left] : {std::tuple{INT64_MIN + 1000, INT64_MAX, INT64_MAX},
                                            {INT64_MIN + 1000, int64_t{1000}, INT64_MAX},
                                            {INT64_MAX, INT64_MIN, int64_t{0}},
                                            {int64_t{1000}, int64_t{61'000}, int64_t{60'000}}}) {
        hub.setServerTime(now);
        countdown.setFinishTime(finish);
        EXPECT_EQ(countdown.getLeftTime(), left) << now << " to " << finish;
    }
}

TEST_F(ProcessCenterTest, AnAlarmSetFromAnAlarmWaitsForTheNextUpdate) {
    Listener again, other;
    again.reaction = [&] {
        // The time 0 has passed already, so serving the new alarm within the same update could go
        // on without end. It must wait, giving calls at 1250 and 1500.
        hub.removeListner(&again);
        hub.addListner(&again, ProcessCenter::AT_TIME, 0);
    };
    hub.addListner(&again, ProcessCenter::AT_TIME, 0);
    hub.addListner(&other, ProcessCenter::AT_TIME, 1);
    tick(2);

    EXPECT_THAT(again.calls, ElementsAre(1250, 1500));
    EXPECT_THAT(other.calls, ElementsAre(1250));
}

TEST_F(ProcessCenterTest, ListenersMayBeDestroyedDuringAnUpdate) {
    for (const auto kind : {ProcessCenter::EVERY_UPDATE, ProcessCenter::PERIODIC, ProcessCenter::AT_TIME}) {
        auto first = std::make_unique<Listener>();
        auto second = std::make_unique<Listener>();
        Listener last;
        first->reaction = [&] {
            // Destroys the next listener in line first and the running one last. The update has to
            // skip both and still reach the third.
            second.reset();
            first.reset();
        };
        // Runs only if the hub calls a listener that has been destroyed.
        second->reaction = [] { FAIL(); };
        for (Listener* listener : {first.get(), second.get(), &last}) {
            hub.addListner(listener, kind, 1);
        }
        tick();
        EXPECT_EQ(last.calls.size(), 1u);
    }
}

TEST_F(ProcessCenterTest, ACustomProcessShowsUntilItsTimeHasPassed) {
    struct Bars : ProcessViews {
        void updateProcessView(int, int building, const pb::process::Process&, int64_t) override {
            shown.insert(building);
        }
        void removeProcessView(int, int building, const pb::process::Process&) override { shown.erase(building); }
        std::set<int> shown;
    };
    const Bars& bars = ProcessViews::install<Bars>();
    pb::process::Process process;
    process.set_buildingid(3);
    // Finishes at 2000 ms, one second after the fixture's start time; the process of building 4
    // runs on to 9000.
    hub.addCustomProcess(3, 0, process, 2000, proto::SpeedUp);
    hub.addCustomProcess(4, 0, {}, 9000, proto::SpeedUp);
    hub.start();

    // The time is now about 1700, before either end.
    advance(0.7);
    EXPECT_THAT(bars.shown, ElementsAre(3, 4));
    EXPECT_EQ(hub.getCustromProcessFromProtoProcess(process).finishTimeMs, 2000);

    // At about 2400 the first process is over: it must leave the view, the lookup by process and
    // the lookup by building.
    advance(0.7);
    EXPECT_THAT(bars.shown, ElementsAre(4));
    EXPECT_FALSE(hub.processHasCustomProcess(process));
    EXPECT_TRUE(hub.getCustromProcessForBuilding(3, 0).empty());
}

}  // namespace
