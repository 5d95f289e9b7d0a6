/*
 * Checks an achievement that counts what the player holds, and the times that openEvents gives to
 * the world's events. The fixture logs a Peer in to a Sandbox with a stopped clock; hold() then
 * changes the diamonds behind the client's back, and the test sees whether a push or a reply
 * carries the new counter. The event test builds its own world instead, because the times must be
 * set before the server takes the world over.
 */
#include "game.pb.h"
#include "map_command.pb.h"

#include "sandbox/Peer.h"
#include "sandbox/features/Events.h"

namespace sandbox {
namespace {

constexpr std::int64_t kStartMs = 1'700'000'000'000;
constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kBrannoch = 101;           // a neighbour, whose column of guards the player looks into
// The levels are numbered from 0, so level 0 asks for 500 diamonds and level 1 for 2000.
constexpr std::int64_t kTreasureKeeper = 900073;  // "Hold 500 diamonds", then 2000 and 10000

class EventsTest : public testing::Test {
protected:
    EventsTest() { game.logIn(); }

    // Written straight into the realm, so no reply can carry the change and the client can learn
    // of it only from a push.
    void hold(std::int64_t diamonds) {
        server.with([&](Realm& realm) { realm.user().set_diamonds(diamonds); });
    }

    proto::GetAchievementPrise_out collect(int level) {
        proto::GetAchievementPrise_in request;
        request.set_achievementid(kTreasureKeeper);
        request.set_level(level);
        return game.askPastPushes<proto::GetAchievementPrise_out>(std::move(request));
    }

    // Points into the update, which must outlive the pointer; nullptr means that the update does
    // not mention the achievement.
    static const go::AchievementCounter* keeper(const proto::Update& update) {
        for (const go::UpdateAchievement& record : update.achievements()) {
            if (record.achievement().achievementid() == kTreasureKeeper) {
                return &record.achievement();
            }
        }
        return nullptr;
    }

    /// The counter that the pushes tell of, once the server has looked at the state: they come before the reply to
    /// a second echo.
    std::optional<go::AchievementCounter> pushedCounter() {
        // The last update that mentions the counter wins, and nullopt means that none did. The
        // counter is copied because the updates are gone after the loop.
        std::optional<go::AchievementCounter> told;
        for (const proto::Update& update : game.pushedUpdates()) {
            if (const go::AchievementCounter* counter = keeper(update)) {
                told = *counter;
            }
        }
        return told;
    }

    // The server stands before the peer because members are built in this order and the peer
    // connects to it.
    Sandbox server{{.clock = stoppedAt(kStartMs)}};
    Peer game{server};
};

TEST_F(EventsTest, AnAchievementOfWhatIsHeldFollowsTheHoldingAndPaysOnlyAtItsTarget) {
    hold(490);
    const auto fell = pushedCounter();
    ASSERT_TRUE(fell.has_value()) << "the client hears that the counter fell";
    EXPECT_EQ(fell->counter(), 490);
    EXPECT_EQ(fell->complete(0), 0);
    EXPECT_EQ(collect(0).code(), cm::INCORRECTDATA) << "490 held is short of 500";

    // 505 is past the target, and the prize raises the counter in the same reply: 505 + 15 = 520.
    hold(505);
    const auto paid = collect(0);
    ASSERT_EQ(paid.code(), cm::OK);
    const go::AchievementCounter* after = keeper(paid.update());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->counter(), 520) << "the prize's 15 diamonds are held too";
    EXPECT_EQ(after->prizedelivered(0), 1);
    EXPECT_EQ(collect(1).code(), cm::INCORRECTDATA) << "520 is short of 2000";

    // 300 is below the 500 of level 0 again, which separates the counter, which falls, from the
    // marks for complete and delivered, which stay.
    hold(300);
    const auto spent = pushedCounter();
    ASSERT_TRUE(spent.has_value());
    EXPECT_EQ(spent->counter(), 300);
    EXPECT_EQ(spent->complete(0), 1) << "a collected level stays collected";
    EXPECT_EQ(spent->prizedelivered(0), 1);

    // Diamonds that a request spends come back with its reply, and nothing more is pushed.
    proto::BuyColumn_in buy;
    buy.set_userid(kBrannoch);
    buy.set_cityid(0);
    const auto bought = game.askPastPushes<proto::BuyColumn_out>(std::move(buy));
    ASSERT_EQ(bought.code(), cm::OK);
    const go::AchievementCounter* told = keeper(bought.update());
    ASSERT_NE(told, nullptr);
    // Compared with the diamonds of the same update, so the test does not depend on the column's
    // price.
    EXPECT_EQ(told->counter(), bought.update().user().diamonds());
    EXPECT_FALSE(pushedCounter().has_value());
}

TEST(EventTimes, TheEventsRunForAWeekAroundTheWorldsClock) {
    World world;
    openEvents(world, kStartMs);
    // Checked before the world is moved into the sandbox, after which this variable must not be
    // read.
    for (const go::CTFEvent& event : world.data.ctfevents()) {
        EXPECT_LT(event.starttimems(), kStartMs);
        EXPECT_LE(event.finishtimems(), kStartMs + 7 * kDayMs);
        EXPECT_GT(event.finishtimems(), event.secrettimems());
    }
    Sandbox server({.world = std::move(world), .clock = stoppedAt(kStartMs)});
    Peer game(server);
    game.logIn();
    const auto joined = game.askPastPushes<proto::CTFEventJoin_out>(proto::CTFEventJoin_in());
    ASSERT_EQ(joined.code(), cm::OK) << "the flag event is open";
    ASSERT_EQ(joined.update().bufused_size(), 1);
    // The buff's remaining time, measured from the stopped clock, so that it does not shrink while
    // the test runs.
    const std::int64_t left = joined.update().bufused(0).bufused().expiretime() - kStartMs;
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 7 * kDayMs) << "its timer shows days and hours";
    // Shows that at least one buff type has an end time; without it the loop could pass with
    // nothing checked.
    bool special = false;
    server.with([&](Realm& realm) {
        for (const pb::buf::BufType& type : realm.world().data.buftypes()) {
            if (type.has_activetotimems()) {
                special = true;
                EXPECT_LT(type.activefromtimems(), kStartMs);
                EXPECT_LT(type.activetotimems() - kStartMs, 7 * kDayMs);
            }
        }
    });
    EXPECT_TRUE(special);
}

}  // namespace
}  // namespace sandbox
