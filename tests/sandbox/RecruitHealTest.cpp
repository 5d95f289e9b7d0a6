/*
 * Trains troops and heals wounded ones against a sandbox, checking refusals, prices, refunds and
 * where the units end up. The fixture replaces the wounded before the login and keeps the list
 * that the login brings, from which the healing tests build their requests. Replies come through
 * the peer, while gold and reserve are read straight from the realm before and after. The clock
 * never moves, so a training that has begun stays under way for the rest of its test.
 */
#include <gmock/gmock.h>

#include "army_command.pb.h"

#include "sandbox/Peer.h"

namespace sandbox {
namespace {

constexpr std::int64_t kStartMs = 1'700'000'000'000;
constexpr int kCityId = 0;
constexpr int kBarracks = 1;
constexpr int kAcademy = 2;
constexpr std::int64_t kPikemen = 4993;
constexpr std::int64_t kCrossbowmen = 5008;
constexpr std::int64_t kKnights = 5007;
constexpr std::int64_t kValkyries = 4928;
/// A Pikeman costs 20 gold and 10 ore and trains in 3 s; the barracks of level 2 trains for 3 minutes at most.
constexpr int kMostPikemen = 3 * 60 / 3;

// Gives 0 if the city has no gold account. As a plain function it can be passed to read() as it
// stands.
std::int64_t goldOf(Realm& realm) {
    for (const cm::Account& account : realm.city().accounts()) {
        if (account.resource() == cm::GOLD) {
            return account.count();
        }
    }
    return 0;
}

int reserveOf(Realm& realm, std::int64_t unitTypeId) {
    for (const pb::unit::Unit& stack : realm.city().reserve()) {
        if (stack.unittypeid() == unitTypeId) {
            return stack.count();
        }
    }
    return 0;
}

class RecruitHealTest : public testing::Test {
protected:
    RecruitHealTest() {
        // Two packs of pikemen and one each of two other troops, which get the temple's time when first met.
        server.with([](Realm& realm) {
            auto& units = *realm.record<proto::UpdateHospitalInfo_ntfc_task>("hospital").mutable_units();
            // Clears the sample's own packs, so that the indices 0 to 3 used by the tests mean the
            // packs added below.
            units.Clear();
            for (const auto& [unitTypeId, count] :
                 {std::pair{kPikemen, 3}, {kPikemen, 3}, {kCrossbowmen, 4}, {kKnights, 2}}) {
                pb::hospital::HospitalUnit& pack = *units.Add();
                pack.mutable_unit()->set_unittypeid(unitTypeId);
                pack.mutable_unit()->set_count(count);
            }
        });
        game.logIn();
        // The list as the server sent it, with the times it has filled in; the requests send these
        // packs back unchanged.
        wounded = game.wounded;
    }

    // The building can be chosen so that a test may name a wrong one. Paying no diamonds makes it
    // an ordinary training that takes its time.
    proto::UnitCreate_out train(std::int64_t unitTypeId, int count, int buildingId = kBarracks) {
        proto::UnitCreate_in request;
        request.set_unittypeid(unitTypeId);
        request.set_cityid(kCityId);
        request.set_buildingid(buildingId);
        request.set_cnt(count);
        request.set_diamonds(0);
        return game.ask<proto::UnitCreate_out>(std::move(request));
    }

    /// The next hospital list that the sandbox pushes.
    proto::UpdateHospitalInfo_ntfc_task awaitWounded() {
        // Passes over other frames until a hospital list comes; an empty payload means that
        // nothing more came and fails the test.
        while (true) {
            const Frame frame = game.receive();
            proto::Notification_out push;
            if (frame.payload.empty()) {
                ADD_FAILURE() << "no hospital list came";
                return {};
            }
            if (frame.operation.id == proto::Notification && push.ParseFromString(frame.payload) &&
                push.message() == proto::UpdateHospitalInfo_ntfc) {
                proto::UpdateHospitalInfo_ntfc_task task;
                EXPECT_TRUE(task.ParseFromString(push.data()));
                return task;
            }
        }
    }

    // Takes a plain function pointer, so a lambda passed here must capture nothing. Value is
    // deduced from a named function such as goldOf, but not from a lambda, which is why those
    // calls spell out read<int>.
    template <class Value>
    Value read(Value (*what)(Realm&)) {
        Value value{};
        server.with([&](Realm& realm) { value = what(realm); });
        return value;
    }

    Sandbox server{{.clock = stoppedAt(kStartMs)}};
    Peer game{server};
    proto::UpdateHospitalInfo_ntfc_task wounded;
};

TEST_F(RecruitHealTest, TrainingRefusesWhatTheClientOnlyHides) {
    // Each of these requests breaks a single rule: the troop, the building, then the count. 61
    // pikemen would need 183 s, over the limit of 180 s.
    EXPECT_EQ(train(kValkyries, 1).code(), cm::FORBIDEN);
    EXPECT_EQ(train(kPikemen, 1, kAcademy).code(), cm::FORBIDEN);
    EXPECT_EQ(train(kPikemen, 0).code(), cm::INCORRECTUNITS);
    EXPECT_EQ(train(kPikemen, kMostPikemen + 1).code(), cm::INCORRECTUNITS);
    // Sixty pikemen cost 60 * 20 = 1200 gold, and 1199 is one short. The exact 1200 set next must
    // be enough.
    server.with([](Realm& realm) { realm.city().mutable_accounts(0)->set_count(kMostPikemen * 20 - 1); });
    EXPECT_EQ(train(kPikemen, kMostPikemen).code(), cm::CB_NOTENOUGHTRESOURCES);

    server.with([](Realm& realm) { realm.city().mutable_accounts(0)->set_count(kMostPikemen * 20); });
    const auto started = train(kPikemen, kMostPikemen);
    ASSERT_EQ(started.code(), cm::OK);
    EXPECT_FALSE(started.ftid().empty());
    // 60 * 3'000 ms puts the end 180'000 ms after the start.
    EXPECT_EQ(started.completetime(), kStartMs + kMostPikemen * 3'000);
    // The barracks is still taken, as no time has passed.
    EXPECT_EQ(train(kPikemen, 1).code(), cm::BUSY);
}

TEST_F(RecruitHealTest, ACancelledTrainingGivesBackHalfItsPrice) {
    const std::int64_t gold = read(goldOf);
    const auto started = train(kPikemen, 10);
    ASSERT_EQ(started.code(), cm::OK);
    EXPECT_EQ(read(goldOf), gold - 200);

    proto::UnitCreateCancel_in request;
    request.set_ftid(started.ftid());
    request.set_cityid(kCityId);
    request.set_buildingid(kBarracks);
    EXPECT_EQ(game.ask<proto::UnitCreateCancel_out>(proto::UnitCreateCancel_in(request)).code(), cm::OK);
    // Ten pikemen cost 200 gold and the cancel returns 100, so the player ends 100 down. A second
    // cancel finds no process and can't refund again.
    EXPECT_EQ(read(goldOf), gold - 100);
    EXPECT_EQ(game.ask<proto::UnitCreateCancel_out>(std::move(request)).code(), cm::PROCESSNOTFIND);
}

TEST_F(RecruitHealTest, HealingTakesThePriceShownAndBringsTheUnitsIntoTheReserve) {
    // The two equal packs of pikemen stay separate entries.
    ASSERT_EQ(wounded.units_size(), 4);
    // 7'200'000 ms are two hours, counted from the stopped clock.
    EXPECT_EQ(wounded.units(0).available_until(), kStartMs + 7'200'000);
    const std::int64_t gold = read(goldOf);
    const int reserve = read<int>([](Realm& realm) { return reserveOf(realm, kPikemen); });

    proto::HealUnits_in request;
    *request.add_units() = wounded.units(0);
    *request.add_units() = wounded.units(1);
    // The two packs cost 16 to heal. An expected price of 15 is refused, and the gold stays
    // untouched.
    request.set_expected_price(15);
    EXPECT_EQ(game.ask<proto::HealUnits_out>(proto::HealUnits_in(request)).code(), cm::INCORRECTDATA);
    EXPECT_EQ(read(goldOf), gold);

    request.set_expected_price(16);
    EXPECT_EQ(game.ask<proto::HealUnits_out>(proto::HealUnits_in(request)).code(), cm::OK);
    EXPECT_EQ(read(goldOf), gold - 16);
    // Both packs of three join the reserve, hence 6 more.
    EXPECT_EQ(read<int>([](Realm& realm) { return reserveOf(realm, kPikemen); }), reserve + 6);
    EXPECT_EQ(awaitWounded().units_size(), 2);
    // The same packs again are no longer there.
    EXPECT_EQ(game.ask<proto::HealUnits_out>(std::move(request)).code(), cm::INCORRECTDATA);
}

TEST_F(RecruitHealTest, AGivenUpPackLeavesTheList) {
    proto::RefuseHealUnits_in request;
    *request.add_units() = wounded.units(3);
    EXPECT_EQ(game.ask<proto::RefuseHealUnits_out>(std::move(request)).code(), cm::OK);
    const auto left = awaitWounded();
    ASSERT_EQ(left.units_size(), 3);
    // The last pack was given up, so the one before it now ends the list and the order is kept.
    EXPECT_EQ(left.units(2).unit().unittypeid(), wounded.units(2).unit().unittypeid());
}

}  // namespace
}  // namespace sandbox
