/*
 * Plays the client's daily events against the sandbox server and checks both ends: the client's
 * model and the realm that the server holds. A test sends its requests through the delegate, waits
 * in settle() and then reads events() for what reached the client. Where a state would take long
 * to play up to, the test writes it into the realm through server().with. The fixture sets the
 * diamonds and resets the model before it logs in, because the login brings the state that the
 * tests start from.
 */
#include "daily_event_command.pb.h"
#include "map_command.pb.h"

#include "logic/command/MapCommands.h"
#include "logic/model/Client.h"
#include "logic/model/GeometryDataConverter.h"
#include "logic/model/event/DailyEventModel.h"
#include "logic/model/event/DailyEventServerDelegate.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/TimeModel.h"
#include "logic/net/Server.h"
#include "sandbox/features/People.h"
#include "support/OnlineTest.h"

namespace {

// Exactly five events at kPrice, so a hall can be filled from these diamonds with nothing left
// over.
constexpr int64_t kDiamonds = 100;
constexpr int kPrice = 20;
constexpr int64_t kFirstTargetType = 915001;
constexpr int64_t kLastTargetType = 915003;

// An envelope of another type gives null from as() and is passed over, so replies holds jar data
// alone.
struct JarReplies : Router::RouterListener {
    void onMessageRecived(int, const GameServer::rttiMsg& envelope) override {
        if (const auto* reply = envelope.as<proto::GetJarData_out>()) {
            replies.push_back(*reply);
        }
    }
    std::vector<proto::GetJarData_out> replies;
};

/// The town hall's daily events as the sandbox keeps them.
class DailyEventsTest : public OnlineTest {
protected:
    DailyEventsTest() {
        server().with([](sandbox::Realm& realm) { realm.user().set_diamonds(kDiamonds); });
        // The model outlives a test: without a restart's reset the events of the one before would stand, and the
        // login would not ask for this server's.
        Game::getModel()->resetModel();
        logIn();
    }

    static DailyEventModel& events() { return *Game::getModel()->getDailyEventModel(); }
    static DailyEventServerDelegate& requests() {
        return *Game::getExternalService()->getServer()->getDailyEventDelegate();
    }
    /// What the map shows on the global cell.
    std::optional<cm::Location> placeAt(int cx, int cy) {
        // The division picks the jar to ask for, and the loop puts the global cell together again
        // from the zone and the cell in it. No reply and a reply without a place on the cell both
        // give nullopt.
        const auto listener = engine::makeRef<JarReplies>();
        gameCommand::GetJarData::create(cx / sandbox::kJarCells, cy / sandbox::kJarCells, listener)->execute(false);
        settle();
        if (listener->replies.empty()) {
            return std::nullopt;
        }
        for (const cm::Location& place : listener->replies.front().locations()) {
            if (place.zonex() * sandbox::kJarCells + place.inzonex() == cx &&
                place.zoney() * sandbox::kJarCells + place.inzoney() == cy) {
                return place;
            }
        }
        return std::nullopt;
    }
};

TEST_F(DailyEventsTest, ABoughtEventStandsOnTheMapUntilItIsDeleted) {
    ASSERT_EQ(events().getMaxDailyEventCount(), 5) << "the hall generates five";
    ASSERT_TRUE(events().getDailyEventDynamicVector().empty());
    ASSERT_TRUE(events().getUpdateDailyEventsPrice());

    requests().sendAddDailyEventRequest();
    settle();
    const auto bought = events().getDailyEventDynamicVector();
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), kDiamonds - kPrice);
    // A copy, because the cell is looked at again after the event has been removed.
    const CoordinatePoint target = *bought[0]->targetCoordinates;
    const auto camp = placeAt(target.x, target.y);
    ASSERT_TRUE(camp);
    EXPECT_EQ(camp->targettype(), cm::TT_EXT);
    EXPECT_GE(camp->citytypeid(), kFirstTargetType) << "a camp of a daily event's kind";
    EXPECT_LE(camp->citytypeid(), kLastTargetType);

    requests().sendRemoveDailyEventsRequest(bought[0]->id);
    settle();
    EXPECT_FALSE(placeAt(target.x, target.y));
    EXPECT_EQ(server().received<proto::RemoveDailyEvent_in>().size(), 1u);
}

TEST_F(DailyEventsTest, ASlotsEventComesWhenAskedAMomentEarlyAndAfterTheTimeWentByUnasked) {
    // The start of the first GENERATION process of building 0, or 0 when there is none; a 0 after
    // the request would fail the comparison with the earlier start.
    const auto generationStart = [&] {
        return server().with([](sandbox::Realm& realm) {
            for (const pb::process::Process& process : realm.city().building(0).processes()) {
                if (process.processtype() == pb::process::GENERATION) {
                    return process.starttimems();
                }
            }
            return int64_t{0};
        });
    };
    // The client's reckoning of the server's clock may run a moment ahead of it.
    const int64_t start = generationStart();
    // 599 seconds, one short of the ten-minute slot: the server has to grant the event all the
    // same.
    step(static_cast<float>(10 * 60 - 1));
    requests().sendRequestNewDailyEventsRequest();
    settle();
    ASSERT_EQ(events().getDailyEventDynamicVector().size(), 1u);
    EXPECT_GT(generationStart(), start) << "the next slot is counted from now";

    // A client that reads the process only after a slot's time never asks for that slot: the list brings its event.
    server().with([](sandbox::Realm& realm) {
        for (pb::process::Process& process : *realm.city().mutable_building(0)->mutable_processes()) {
            if (process.processtype() == pb::process::GENERATION) {
                // Eleven minutes back puts the end of the ten-minute slot a minute into the past,
                // without a step of the client's own time.
                process.set_starttimems(process.starttimems() - 11 * 60 * 1000);
            }
        }
    });
    requests().sendGetDailyEventsRequest();
    settle();
    EXPECT_EQ(events().getDailyEventDynamicVector().size(), 2u);
}

TEST_F(DailyEventsTest, DroppingAnEventKeepsTheNextOnesTime) {
    // The count of held events is the index of the first one still to come: with two held it is
    // times[2]. 0 means that no further time is known.
    const auto nextEventAt = [] {
        const auto times = events().getCreationDailyEventTimeVector();
        const size_t held = events().getDailyEventDynamicVector().size();
        return held < times.size() ? times[held] : int64_t{0};
    };
    for (int bought = 0; bought < 2; ++bought) {
        requests().sendAddDailyEventRequest();
        settle();
    }
    const auto held = events().getDailyEventDynamicVector();
    ASSERT_EQ(held.size(), 2u);
    // With four minutes of the slot gone, a slot counted afresh from the drop would show as a
    // different time below.
    step(4 * 60.0f);
    settle();
    const int64_t next = nextEventAt();
    ASSERT_GT(next, 0);

    requests().sendRemoveDailyEventsRequest(held[0]->id);
    events().removeDailyEvent(held[0]->id);
    settle();
    EXPECT_EQ(events().getDailyEventDynamicVector().size(), 1u);
    EXPECT_EQ(nextEventAt(), next) << "the next event still comes when it was to come";

    // At the maximum the hall generated nothing: a dropped event's slot is counted from the drop.
    server().with([](sandbox::Realm& realm) { realm.user().set_diamonds(kDiamonds); });
    // One event is held, so four more are bought for 80. The two bought before left only 60, hence
    // the new diamonds above: without them the list would not reach five and the loop would not
    // end.
    while (events().getDailyEventDynamicVector().size() < 5) {
        requests().sendAddDailyEventRequest();
        settle();
    }
    // A minute at the maximum tells the two countings apart: a slot counted from before this
    // minute would end well outside the two seconds of tolerance below.
    step(60.0f);
    settle();
    const int64_t before = Game::getModel()->getTimeModel()->getServerTime();
    // The request reads front() before the local removal does; the other way round it would name
    // the next event to the server.
    requests().sendRemoveDailyEventsRequest(events().getDailyEventDynamicVector().front()->id);
    events().removeDailyEvent(events().getDailyEventDynamicVector().front()->id);
    settle();
    EXPECT_GE(nextEventAt(), before + 10 * 60 * 1000 - 2000);
}

TEST_F(DailyEventsTest, NoDiamondsNoEvent) {
    // 19 diamonds, one short of the price.
    server().with([](sandbox::Realm& realm) { realm.user().set_diamonds(kPrice - 1); });
    requests().sendAddDailyEventRequest();
    settle();
    EXPECT_TRUE(events().getDailyEventDynamicVector().empty());
    // The server's own record is read too, since the client's list would also be empty if a reply
    // had merely failed to arrive.
    EXPECT_TRUE(server().with([](sandbox::Realm& realm) {
        return realm.record<proto::GetDailyEvents_out>("dailyEvents").daily_events().empty();
    }));
}

}  // namespace
