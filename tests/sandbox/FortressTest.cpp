/*
 * Drives a sandbox server through one game peer to pin down a clan's fortresses: who may enter or
 * open one, what an attack eats and earns, and what a renewal of provisions costs. Requests go out
 * through ask() and come back as replies, while server.with() reaches into the realm to set up or
 * read state that no request offers. The clock starts at a fixed point of the event's cycle and
 * server.advance() moves it on, so each expectation holds only at the sum of the advances before
 * it. A changed advance can push later checks into another period or phase.
 */
#include <map>
#include <optional>

#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "guild_command.pb.h"
#include "morwick_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Peer.h"
#include "sandbox/features/Clan.h"
#include "sandbox/features/Map.h"

namespace sandbox {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kStartMs = 1'700'000'000'000;  // three minutes into the event's cycle
constexpr std::int64_t kPikeman = 4993;
constexpr std::int64_t kCrossbowman = 5008;
constexpr std::int64_t kWarBanner = 43829101;  // a booster against players
constexpr std::int64_t kGate = 9511;
constexpr int kMatesX = 37;
constexpr int kMatesY = 4;
constexpr int kStrongholdX = 18;
constexpr int kStrongholdY = 11;
constexpr int kSecondWatchtowerX = 41;
constexpr int kSecondWatchtowerY = 8;

class FortressTest : public testing::Test {
protected:
    // Logs in before the body of each test, so tests that change the realm do it under a player
    // who is already connected.
    FortressTest() { game.logIn(); }

    /// The reply, past the pushes that came before it.
    template <class Out, class In>
    Out ask(In&& request) {
        return game.askPastPushes<Out>(std::forward<In>(request));
    }

    // Used both to enter a fortress that the clan holds already and to open a new one; the server
    // tells the two apart by the place alone.
    static proto::MorBuy_in buy(int x, int y) {
        proto::MorBuy_in request;
        request.set_x(x);
        request.set_y(y);
        return request;
    }

    // Asks the server each time instead of keeping a copy, so the result reflects the clock and
    // the purchases up to the call. If the place is not in the list, the test is marked failed but
    // goes on with an empty record, whose provisions and scores read as zero.
    pb::morwick::MorwickInfo mates() {
        const auto mine = ask<proto::MorGetMyList_out>(proto::MorGetMyList_in());
        for (const pb::morwick::MorwickInfo& info : mine.info()) {
            if (info.location().id() == sandbox::cellId(kMatesX, kMatesY)) {
                return info;
            }
        }
        // The text spells out the coordinates, so it has to follow kMatesX and kMatesY when they
        // change.
        ADD_FAILURE() << "the clan holds no fortress at (37, 4)";
        return {};
    }

    // Adds up the player's results over the rooms of the mates' fortress. User 7 is the player;
    // clan mates' results in the same list count as 0, and so the sum is 0 until a fight of his
    // own has ended.
    int myScore() {
        int score = 0;
        const pb::morwick::MorwickInfo info = mates();
        for (const pb::morwick::FightRoomResult& fought : info.myclanresults().results()) {
            score += fought.userid() == 7 ? fought.score() : 0;
        }
        return score;
    }

    /// Takes the player out of the sample's clan, with gold enough for a clan and a fortress.
    void leaveWithGold() {
        // Edits the realm directly, with no request and so no reply to read. Only the gold account
        // is set; the other stores keep the sample's amounts.
        server.with([](Realm& realm) {
            leaveClans(realm);
            for (cm::Account& account : *realm.city().mutable_accounts()) {
                if (account.resource() == cm::GOLD) {
                    account.set_count(100'000);
                }
            }
            return 0;
        });
    }

    // The server is declared before the peer because members are built in this order and destroyed
    // in reverse: the peer needs a server to connect to and must be gone before it.
    Sandbox server{{.clock = stoppedAt(kStartMs)}};
    Peer game{server};
};

// Follows one player from no clan to the rank of helper. The stronghold is asked for twice and
// must fail for different reasons: first for his rank, then, once the rank is enough, for the
// limit on types. The first answer thus also shows that rank is reported ahead of that limit.
TEST_F(FortressTest, APlayerWhoJoinsAClanEntersItsFortressAndOpensAnotherOnceTheHeadTrustsHim) {
    leaveWithGold();
    EXPECT_EQ(ask<proto::MorBuy_out>(buy(kMatesX, kMatesY)).code(), cm::NOT_IN_GUILD);
    proto::GRequestPlace_in request;
    request.set_gid(11);
    ASSERT_EQ(ask<proto::GRequestPlace_out>(std::move(request)).code(), cm::OK);
    // The clan takes him in only after some time, so the request's OK is not yet membership; the
    // next line confirms it before any purchase depends on it.
    server.advance(21s);
    ASSERT_EQ(ask<proto::GMyGuild_out>(proto::GMyGuild_in()).guild().id(), 11);

    EXPECT_EQ(ask<proto::MorBuy_out>(buy(kMatesX, kMatesY)).code(), cm::OK);
    EXPECT_EQ(ask<proto::MorBuy_out>(buy(kStrongholdX, kStrongholdY)).code(), cm::GUILD_NOT_HEAD_HELPER);
    server.advance(180s);
    // As the clan's helper he opens the other watchtower; a second type is more than a clan may hold.
    EXPECT_EQ(ask<proto::MorBuy_out>(buy(kSecondWatchtowerX, kSecondWatchtowerY)).code(), cm::OK);
    EXPECT_EQ(ask<proto::MorBuy_out>(buy(kStrongholdX, kStrongholdY)).code(), cm::MORWICK_NO_FOR_GUILD);
}

// Checks that founding a clan is enough to hold a fortress: mates() finds it with no purchase
// made, and the purchase that follows is only the founder's own entry.
TEST_F(FortressTest, AFoundedClanHoldsTheCheapestFortressForItsFounder) {
    leaveWithGold();
    proto::GUpdate_in found;
    // The id -1 stands for a clan that does not exist yet, as it does for a new army in march().
    found.set_id(-1);
    found.set_title("Hearth Guard");
    found.set_cityid(0);
    found.set_edge(0);
    found.mutable_icon()->set_id(-1);
    found.mutable_icon()->set_colorid(1);
    for (const std::int64_t sign : {11, 21, 31, 41, 52}) {
        found.mutable_icon()->add_zs(sign);
    }
    ASSERT_EQ(ask<proto::GUpdate_out>(std::move(found)).code(), cm::OK);
    EXPECT_EQ(mates().location().id(), sandbox::cellId(kMatesX, kMatesY));
    EXPECT_EQ(ask<proto::MorBuy_out>(buy(kMatesX, kMatesY)).code(), cm::OK);
}

// Works on the sample's clan as it is, where the player is a plain member who has not entered the
// fortress. Entering fills the provisions to 1000, and entering a second time is refused.
TEST_F(FortressTest, AMemberEntersTheMatesFortressButOnlyTheHeadsHelperOpensAnother) {
    const pb::morwick::MorwickInfo before = mates();
    // Presence is what matters here: an absent provision means the player has not entered, which a
    // check for the value 0 could not tell from provisions eaten up.
    EXPECT_FALSE(before.has_provision());
    EXPECT_GT(before.myclanresults().score(), 0);
    EXPECT_EQ(ask<proto::MorBuy_out>(buy(kStrongholdX, kStrongholdY)).code(), cm::GUILD_NOT_HEAD_HELPER);
    const auto bought = ask<proto::MorBuy_out>(buy(kMatesX, kMatesY));
    ASSERT_EQ(bought.code(), cm::OK);
    ASSERT_EQ(bought.update().mors_size(), 1);
    EXPECT_EQ(bought.update().mors(0).item().provision(), 1000);
    EXPECT_EQ(ask<proto::MorBuy_out>(buy(kMatesX, kMatesY)).code(), cm::MORWICK_CANT_BUY);
}

// Plays a whole cycle from the third minute: enter, attack the gate, see the provisions come back,
// then collect in the peace. The advances of 10, 2 and 33 minutes lead to minutes 13, 15 and 48.
TEST_F(FortressTest, ARoomWonInTheFightEarnsTheAwardOnceInThePeace) {
    // Provisions for 30 pikemen.
    server.with([](Realm& realm) {
        // Done before the purchase, since entering is what fills the provisions from the type; a
        // later change would leave this player with the old amount.
        for (pb::morwick::MorwickType& type : *realm.world().data.mutable_morwicktypes()) {
            type.set_provisions(600);
        }
        return 0;
    });
    ASSERT_EQ(ask<proto::MorBuy_out>(buy(kMatesX, kMatesY)).code(), cm::OK);
    proto::MorGetRoomArmy_in guards;
    guards.set_x(kMatesX);
    guards.set_y(kMatesY);
    guards.set_roomid(kGate);
    const pb::army::Army gate = ask<proto::MorGetRoomArmy_out>(std::move(guards)).army();
    // Keeps the loop below from passing on an empty gate.
    EXPECT_GT(gate.columns_size(), 0);
    for (const pb::army::Column& column : gate.columns()) {
        for (const pb::unit::Unit& unit : column.unit()) {
            EXPECT_EQ(unit.columnid(), unit.count()) << "a guard's range is its count, as the attack window reads it";
        }
    }

    // Builds an attack on the gate with one column for each troop given, in that order. It reads
    // no state, so the same helper serves the refused and the accepted attack.
    const auto march = [](std::initializer_list<std::pair<std::int64_t, int>> troops) {
        proto::ArmyEdit_in request;
        request.set_cityid(0);
        request.set_intervalinhours(1);
        request.set_diamonds(0);
        pb::army::Army& army = *request.mutable_army();
        army.set_id(-1);
        army.set_cityid(0);
        for (const auto& [typeId, count] : troops) {
            pb::unit::Unit& unit = *army.add_columns()->add_unit();
            unit.set_unittypeid(typeId);
            unit.set_count(count);
            unit.set_level(1);
            unit.set_columnid(-1);
        }
        // The army goes out with four columns even when fewer hold troops, so the rest are added
        // empty. The ids are set afterwards, to cover the padding too: one troop gives column 0
        // with a unit and columns 1 to 3 without.
        while (army.columns_size() < 4) {
            army.add_columns();
        }
        for (int id = 0; id < 4; ++id) {
            army.mutable_columns(id)->set_id(id);
        }
        pb::army::TargetData& target = *army.mutable_targetdata();
        target.set_wx(kMatesX);
        target.set_wy(kMatesY);
        target.set_targettype(cm::TT_MORWICK);
        target.set_roomid(kGate);
        return request;
    };
    // A pikeman eats 20 and a crossbowman 25: 650 is more than there is, and nothing leaves.
    EXPECT_EQ(ask<proto::ArmyEdit_out>(march({{kCrossbowman, 10}, {kPikeman, 20}})).code(), cm::MORWICK_CANT_BUY);
    // The refusal is for the whole army: neither stack is charged, though the pikemen alone would
    // have cost 400 of the 600.
    EXPECT_EQ(mates().provision(), 600);
    // With a booster against players, which the attack window offers against a fortress's room.
    server.with([](Realm& realm) {
        // The banner has to be among the player's items before the army can carry it. The army
        // names it by its type, not by the id 991 of this entry.
        auto& banner = *realm.user().add_items();
        banner.set_id(991);
        banner.set_itemtypeid(kWarBanner);
        banner.set_count(1);
        return 0;
    });
    proto::ArmyEdit_in bannered = march({{kPikeman, 20}});
    auto& carried = *bannered.mutable_army()->add_inventory_items();
    carried.set_item_type_id(kWarBanner);
    carried.set_count(1);
    const auto sent = ask<proto::ArmyEdit_out>(std::move(bannered));
    ASSERT_EQ(sent.code(), cm::OK);
    ASSERT_EQ(sent.update().mors_size(), 1);
    // 600 less 20 pikemen at 20 each leaves 200. The provisions are charged on sending, while the
    // score stays 0 until the army has fought.
    EXPECT_EQ(sent.update().mors(0).item().provision(), 200);
    EXPECT_EQ(myScore(), 0);

    server.advance(10min);
    // Ten minutes are enough for the march and the fight but stop at minute 13, short of the next
    // period, so the provisions must still read 200.
    EXPECT_EQ(myScore(), 10);
    EXPECT_EQ(mates().provision(), 200);
    // No award while fighting goes on.
    EXPECT_EQ(ask<proto::MorRob_out>(proto::MorRob_in()).code(), cm::MORWICK_CANT_ROB);
    // The fighting's second period, a quarter of an hour in, brings the provisions back full, as the client counts
    // down to it.
    server.advance(2min);
    // Minute 3 plus 10 plus 2 is exactly 15, the turn of the period; a shorter step would still
    // find 200.
    EXPECT_EQ(mates().provision(), 600);

    server.advance(33min);
    // The award is 400 gold and 400 wood; the gold store is full and the wood store has room for 150.
    std::map<cm::Resource, std::int64_t> full;
    // The stores are set just before the award is asked for, because nothing may flow in between
    // and change the room left. The capacities are kept in full to be compared after the award.
    server.with([&](Realm& realm) {
        for (cm::Account& account : *realm.city().mutable_accounts()) {
            full[account.resource()] = capacityOf(realm, account.resource());
            if (account.resource() == cm::GOLD) {
                account.set_count(full[cm::GOLD]);
            } else if (account.resource() == cm::WOOD) {
                account.set_count(full[cm::WOOD] - 150);
            }
        }
    });
    const auto robbed = ask<proto::MorRob_out>(proto::MorRob_in());
    ASSERT_EQ(robbed.code(), cm::OK);
    EXPECT_TRUE(robbed.info().win());
    // Gold has no room, so 0 of its 400 is taken and it gets no entry; wood takes 150 of 400 and
    // the other 250 are lost. A store without room thus shortens the list instead of adding a
    // zero.
    ASSERT_EQ(robbed.robdata_size(), 1) << "the award names only what the stores took";
    EXPECT_EQ(robbed.robdata(0).spec(), cm::WOOD);
    EXPECT_EQ(robbed.robdata(0).stealvalue(), 150);
    server.with([&](Realm& realm) {
        EXPECT_EQ(amountOf(realm, cm::GOLD), full[cm::GOLD]);
        EXPECT_EQ(amountOf(realm, cm::WOOD), full[cm::WOOD]);
    });
    // Collecting uses up the win, so a repeated request is answered as if the clan had not won.
    EXPECT_EQ(ask<proto::MorRob_out>(proto::MorRob_in()).code(), cm::MORWICK_NOT_WINNER);
}

// Pins the prices of renewals: 6, 6 and 12 diamonds within a period, and 6 again after the period
// turns. Each renewal needs provisions that are not full, which is why eat() comes before every
// renew().
TEST_F(FortressTest, FreshProvisionsCostMoreInAPeriodAndStartAtTheirFirstPriceInTheNext) {
    ASSERT_EQ(ask<proto::MorBuy_out>(buy(kMatesX, kMatesY)).code(), cm::OK);
    // What an attack eats, so that there is something to renew; and what a renewal costs.
    const auto eat = [&] {
        // Lowers the stored record directly instead of sending an army, so that no march or fight
        // moves the clock towards the next period.
        server.with([](Realm& realm) {
            for (pb::morwick::MorwickInfo& info : *realm.record<proto::MorGetMyList_out>("fortress").mutable_info()) {
                info.set_provision(info.provision() - 100);
            }
            return 0;
        });
    };
    // Returns the price as the difference in diamonds around the request, so it measures what was
    // really taken and not what a reply claims.
    const auto renew = [&] {
        const std::int64_t before = server.with([](Realm& realm) { return amountOf(realm, cm::DIAMOND); });
        proto::MorBuyFood_in request;
        request.set_x(kMatesX);
        request.set_y(kMatesY);
        EXPECT_EQ(ask<proto::MorBuyFood_out>(std::move(request)).code(), cm::OK);
        return before - server.with([](Realm& realm) { return amountOf(realm, cm::DIAMOND); });
    };
    for (const std::int64_t price : {6, 6, 12}) {
        eat();
        EXPECT_EQ(renew(), price);
    }
    EXPECT_EQ(mates().buycounter(), 3);

    // The next period of the fighting, a quarter of an hour into it, fills the provisions and tells the client the
    // fortress's record, from which it prices the next renewal.
    server.advance(13min);
    // Each record overwrites the one before, so told ends up as the last state the client was
    // given. It stays empty if no push carried a fortress, which the assertion catches before it
    // is dereferenced.
    std::optional<pb::morwick::MorwickInfo> told;
    for (const proto::Update& update : game.pushedUpdates()) {
        for (const go::UpdateMorwickInfo& record : update.mors()) {
            told = record.item();
        }
    }
    ASSERT_TRUE(told.has_value()) << "the client hears of the fortress when the period turns";
    EXPECT_EQ(told->buycounter(), 0);
    EXPECT_EQ(told->provision(), 1000);
    // The turn of the period has filled the provisions, so something must be eaten again. With the
    // counter back at 0 the price is 6, where a fourth renewal in the old period would have
    // followed the one at 12.
    eat();
    EXPECT_EQ(renew(), 6);
}

// Stands outside the fixture because the clock has to start 45 minutes later, at minute 48, and
// because the login's own reply is examined.
TEST(FortressTimetable, NoClanHasWonBeforeTheFirstWar) {
    // The world first meets the player in a peace, after a fight phase that nobody fought.
    Sandbox server{{.clock = stoppedAt(kStartMs + 45 * 60'000)}};
    Peer game{server};
    const auto login = game.logIn();
    for (const pb::morwick::MorwickInfo& info : login.mymorwickinfo()) {
        EXPECT_FALSE(info.win()) << info.location().id();
    }
    EXPECT_EQ(game.askPastPushes<proto::MorRob_out>(proto::MorRob_in()).code(), cm::MORWICK_NOT_WINNER);

    // The next cycle's war is fought, and its peace has a winner.
    server.advance(std::chrono::hours(1));
    const auto mine = game.askPastPushes<proto::MorGetMyList_out>(proto::MorGetMyList_in());
    EXPECT_TRUE(std::any_of(mine.info().begin(), mine.info().end(), [](const auto& info) { return info.win(); }));
}

}  // namespace
}  // namespace sandbox
