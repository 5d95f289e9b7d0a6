/*
 * Checks trades that a player makes through a sandbox server: market exchanges, hiring, perk
 * runes, a paid end to a recovery, and a bank purchase. A request is answered by a reply, and a
 * success that changes the generals is followed by a pushed list of them, which the tests read
 * right after the reply. Amounts and stocks are read straight from the realm before and after, so
 * the tests compare differences rather than fixed sums. The clock is stopped, so times in the
 * replies can be compared exactly.
 */
#include <gmock/gmock.h>

#include "general_command.pb.h"
#include "market_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Peer.h"

namespace sandbox {
namespace {

constexpr std::int64_t kStartMs = 1'700'000'000'000;
constexpr int kMarket = 141;
constexpr std::int64_t kWoodForGold = 26002;  // 100 wood for 40 gold
constexpr std::int64_t kAldric = 1001;
constexpr std::int64_t kMira = 1002;
constexpr std::int64_t kSelene = 1004;  // sold in the bank
constexpr int kBladeRune = 80;          // a main skill
constexpr int kBannerRune = 81;         // a side skill

/// A general of level 3 who knows three perks.
void withAldric(Realm& realm) {
    // He is the first in the list, so the tests find him as generals(0) and a newcomer as
    // generals(1).
    auto& aldric = *realm.player().add_generals();
    aldric.set_id(kAldric);
    aldric.set_level(3);
    for (const std::int64_t perk : {2101, 2201, 2301}) {
        aldric.add_perks_ids(perk);
    }
}

class TradeTest : public testing::Test {
protected:
    TradeTest() {
        server.with(withAldric);
        game.logIn();
    }

    std::int64_t amount(cm::Resource resource) {
        std::int64_t held = 0;
        server.with([&](Realm& realm) { held = amountOf(realm, resource); });
        return held;
    }
    // The market keeps its stock of a resource as the start value of a running process whose spec
    // is that resource. The result is 0 if no process is for gold. The building with id kMarket
    // has to exist, as the found pointer is used at once.
    std::int64_t goldStock() {
        std::int64_t stock = 0;
        server.with([&](Realm& realm) {
            for (const Process& process : findById(realm.city().building(), kMarket)->processes()) {
                if (process.spec() == cm::GOLD) {
                    stock = process.startvalue();
                }
            }
        });
        return stock;
    }
    // The count is a number of lots, not of units: 5 lots of 100 wood for 40 gold trade 500 wood
    // for 200 gold.
    proto::MarketExchange_out exchange(std::int64_t priceId, std::int64_t count) {
        proto::MarketExchange_in request;
        request.set_price_id(priceId);
        request.set_count(count);
        return game.ask<proto::MarketExchange_out>(std::move(request));
    }
    // Takes the next message from the peer, so it must be called when the push is the next to
    // arrive. The list lies serialized inside the notification's data and is parsed in a second
    // step. EXPECT is used because ASSERT can't stand in a function that returns a value.
    proto::GeneralsInfo_ntfc_task pushedGenerals() {
        const auto notification = game.receive<proto::Notification_out>();
        EXPECT_EQ(notification.message(), proto::GeneralsInfo_ntfc);
        proto::GeneralsInfo_ntfc_task task;
        EXPECT_TRUE(task.ParseFromString(notification.data()));
        return task;
    }
    // The slot index counts from 0, so index 2 is the general's third perk.
    proto::ItemsUse_out useRune(int itemId, std::int64_t slotIndex) {
        proto::ItemsUse_in request;
        request.add_items(itemId);
        request.set_cmdid(go::ICI_CHANGE_PERK);
        request.set_general_id(kAldric);
        request.set_slot_index(slotIndex);
        return game.ask<proto::ItemsUse_out>(std::move(request));
    }

    Sandbox server{{.clock = stoppedAt(kStartMs)}};
    Peer game{server};
};

TEST_F(TradeTest, AnExchangeTakesFromTheMarketsStock) {
    const std::int64_t wood = amount(cm::WOOD);
    const std::int64_t gold = amount(cm::GOLD);
    const std::int64_t stock = goldStock();
    const auto reply = exchange(kWoodForGold, 5);
    ASSERT_EQ(reply.code(), cm::OK);
    EXPECT_EQ(reply.exchanged(), 200);
    EXPECT_EQ(amount(cm::WOOD), wood - 500);
    EXPECT_EQ(amount(cm::GOLD), gold + 200);
    EXPECT_EQ(goldStock(), stock - 200) << "the resupply starts again from what is left";
    // The process for the stock starts anew at the moment of the trade, which is kStartMs because
    // the clock stands still.
    ASSERT_EQ(reply.update().processes_size(), 1);
    EXPECT_EQ(reply.update().processes(0).process().starttimems(), kStartMs);
}

TEST_F(TradeTest, AnExchangeIsRefusedBeyondWhatAnySideHolds) {
    const std::int64_t wood = amount(cm::WOOD);
    // Neither a count of zero nor a price id that isn't in the data reaches the point where
    // resources are compared.
    EXPECT_EQ(exchange(kWoodForGold, 0).code(), cm::INCORRECTDATA);
    EXPECT_EQ(exchange(12345, 1).code(), cm::INCORRECTDATA);
    // One lot more than the player can pay for. With 1250 wood, wood / 100 gives 12, and 13 lots
    // would need 1300.
    EXPECT_EQ(exchange(kWoodForGold, wood / 100 + 1).code(), cm::CB_NOTENOUGHTRESOURCES);
    // Changes the price so that a single lot is more than the market holds. The error code differs
    // from the one above, which tells the market's shortage from the player's.
    server.with(
        [](Realm& realm) { realm.world().data.mutable_market_prices(1)->mutable_stat()->set_valuedivider(9000); });
    EXPECT_EQ(exchange(kWoodForGold, 1).code(), cm::NOT_ENOUGH_RESOURCES) << "more than the market's stock";
    // One check after all four refusals: if one of them had taken wood, it would show here.
    EXPECT_EQ(amount(cm::WOOD), wood);
}

TEST_F(TradeTest, AHireCostsItsPriceAndBringsTheGeneralsList) {
    std::int64_t diamonds = 0;
    server.with([&](Realm& realm) { diamonds = realm.user().diamonds(); });
    proto::HireGeneral_in request;
    request.set_general_id(kMira);
    request.set_diamonds(150);
    // The request is copied for the call because it is used again below with other values.
    const auto reply = game.ask<proto::HireGeneral_out>(proto::HireGeneral_in(request));
    ASSERT_EQ(reply.code(), cm::OK);
    EXPECT_EQ(reply.update().user().diamonds(), diamonds - 150);
    const auto generals = pushedGenerals();
    ASSERT_EQ(generals.generals_size(), 2);
    EXPECT_EQ(generals.generals(1).id(), kMira);
    EXPECT_EQ(generals.generals(1).level(), 1);
    EXPECT_EQ(generals.generals(1).perks_ids_size(), 2) << "one perk for each slot of the first level";

    // The same request once more: the general is already in the list, and that is what the reply
    // reports.
    EXPECT_EQ(game.ask<proto::HireGeneral_out>(proto::HireGeneral_in(request)).code(), cm::GENERAL_ALREADY_HIRED);
    // The client names the price it expects to pay. The 150 diamonds that were right for the first
    // hire no longer match, so the hire is refused instead of charging another sum.
    request.set_general_id(1003);
    request.set_diamonds(150);
    EXPECT_EQ(game.ask<proto::HireGeneral_out>(proto::HireGeneral_in(request)).code(), cm::INCORRECTDATA)
        << "the second regular general costs more";
    // She is sold in the bank, so an offer of diamonds is refused.
    request.set_general_id(kSelene);
    EXPECT_EQ(game.ask<proto::HireGeneral_out>(proto::HireGeneral_in(request)).code(), cm::INCORRECTDATA);
}

TEST_F(TradeTest, ARuneSetsThePerkOfASlotOfItsKind) {
    EXPECT_EQ(useRune(kBladeRune, 2).code(), cm::INCORRECTDATA) << "a main skill in a side slot";
    EXPECT_EQ(useRune(kBannerRune, 4).code(), cm::INCORRECTDATA) << "a slot above the general's level";
    const auto reply = useRune(kBannerRune, 2);
    ASSERT_EQ(reply.code(), cm::OK);
    ASSERT_EQ(reply.update().items_size(), 1);
    EXPECT_EQ(reply.update().items(0).item().count(), 1);
    const auto generals = pushedGenerals();
    ASSERT_EQ(generals.generals_size(), 1);
    // The third perk alone changes, from 2301 to 2302. The first two stay as withAldric set them.
    EXPECT_THAT(generals.generals(0).perks_ids(), testing::ElementsAre(2101, 2201, 2302));
}

TEST_F(TradeTest, DiamondsEndARecovery) {
    // One minute of the recovery has passed and ten remain. The price follows the time that
    // remains: 600'000 ms are 10 minutes.
    server.with([](Realm& realm) {
        auto& aldric = *realm.player().mutable_generals(0);
        aldric.set_is_dead(true);
        aldric.set_cooldown_started(kStartMs - 60'000);
        aldric.set_cooldown_till(kStartMs + 600'000);
    });
    proto::ItemsUse_in request;
    // For a general, spec carries the general's id, and subject says how to read it.
    request.set_subject(cm::OT_GENERAL);
    request.set_cmdid(go::ICI_SPEEDUP);
    request.set_spec(kAldric);
    // The offered sum is what counts here: 5 is below the price of 15, and the same request with
    // 15 passes.
    request.set_diamonds(5);
    EXPECT_EQ(game.ask<proto::ItemsUse_out>(proto::ItemsUse_in(request)).code(), cm::LOWDIAMONDS);
    request.set_diamonds(15);  // ten minutes at a diamond a minute, and five
    ASSERT_EQ(game.ask<proto::ItemsUse_out>(proto::ItemsUse_in(request)).code(), cm::OK);
    EXPECT_FALSE(pushedGenerals().generals(0).is_dead());
}

TEST_F(TradeTest, AGeneralBoughtInTheBankJoins) {
    proto::StartPayment_in start;
    start.set_bankdataid(25001);
    const auto started = game.ask<proto::StartPayment_out>(std::move(start));
    ASSERT_EQ(started.code(), cm::OK);
    proto::ConfirmPayment_in confirm;
    // A purchase takes two requests, and the payload from the first ties the second to it. The
    // general joins after the confirmation.
    confirm.set_payload(started.payload());
    confirm.set_orderid("order");
    ASSERT_EQ(game.ask<proto::ConfirmPayment_out>(std::move(confirm)).code(), cm::OK);
    const auto generals = pushedGenerals();
    ASSERT_EQ(generals.generals_size(), 2);
    EXPECT_EQ(generals.generals(1).id(), kSelene);
}

}  // namespace
}  // namespace sandbox
