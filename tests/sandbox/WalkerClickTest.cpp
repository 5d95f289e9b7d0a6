/*
 * Checks how much gold a click on a walker puts into a store with a given amount of room, and that
 * the drop in the reply names the amount taken rather than the amount offered. The test first sets
 * the gold account to the capacity less the room, then clicks and compares the realm with the
 * reply.
 */
#include <gmock/gmock.h>

#include "city_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Peer.h"

namespace sandbox {
namespace {

constexpr std::int64_t kStartMs = 1'700'000'000'000;

/// A click on the player's own walker gives 50 gold into the stores, which have `room` for gold.
class WalkerClickTest : public testing::TestWithParam<std::int64_t> {
protected:
    WalkerClickTest() { game.logIn(); }

    Sandbox server{{.clock = stoppedAt(kStartMs)}};
    Peer game{server};
};

TEST_P(WalkerClickTest, TheDropNamesWhatTheGoldStoreTook) {
    const std::int64_t room = GetParam();
    proto::WalkerClick_in click;
    std::int64_t full = 0;
    // Fills in the click and the account in one visit to the realm, as the walker's id, the
    // owner's id and the capacity are all read there.
    server.with([&](Realm& realm) {
        ASSERT_GT(realm.city().walkers_size(), 0);
        click.set_id(realm.city().walkers(0).id());
        click.set_walkersownerid(realm.user().id());
        full = capacityOf(realm, cm::GOLD);
        for (cm::Account& account : *realm.city().mutable_accounts()) {
            if (account.resource() == cm::GOLD) {
                // A room of 20 leaves the store 20 below its capacity, and a room of 0 leaves it
                // full.
                account.set_count(full - room);
            }
        }
    });
    const auto reply = game.ask<proto::WalkerClick_out>(std::move(click));
    ASSERT_EQ(reply.code(), cm::OK);
    std::int64_t gold = 0;
    server.with([&](Realm& realm) { gold = amountOf(realm, cm::GOLD); });
    // Room 1000 takes the whole 50, room 20 takes 20, and room 0 takes nothing. The type is
    // spelled out because 50 is an int and std::min needs both arguments to be of one type.
    const std::int64_t taken = std::min<std::int64_t>(room, 50);
    EXPECT_EQ(gold, full - room + taken);
    if (taken == 0) {
        EXPECT_EQ(reply.robdata_size(), 0) << "a full store takes nothing, and no drop tells of gold";
    } else {
        ASSERT_EQ(reply.robdata_size(), 1);
        EXPECT_EQ(reply.robdata(0).spec(), cm::GOLD);
        EXPECT_EQ(reply.robdata(0).stealvalue(), taken);
    }
}

INSTANTIATE_TEST_SUITE_P(Room, WalkerClickTest, testing::Values(1000, 20, 0));

}  // namespace
}  // namespace sandbox
