/*
 * Logs a peer in to a fresh sandbox and checks, request by request, who may use, give away or hide
 * a promo code and what the list then shows. googletest builds the fixture anew for each test, so
 * a code spent in one test is unspent in the next. Within a test the order of requests matters,
 * since a use or a gift changes how the server answers the later ones. The clock stands still at
 * the start time, which lets purchase times be compared exactly.
 */
#include <gmock/gmock.h>

#include "game.pb.h"

#include "sandbox/Peer.h"

namespace sandbox {
namespace {

constexpr std::int64_t kStartMs = 1'700'000'000'000;
constexpr std::int64_t kIsolde = 102;
constexpr std::int64_t kDayMs = 86'400'000;

/// The world's promo codes, as the sandbox keeps them for the player.
class PromoTest : public testing::Test {
protected:
    // Members are initialised before this body runs, so the server is up and the peer joined to it
    // by the time of the login.
    PromoTest() { game.logIn(); }

    /// The reply, past the pushes that came before it: each list brings the letters too.
    template <class Out, class In>
    Out ask(In&& request) {
        return game.askPastPushes<Out>(std::forward<In>(request));
    }

    // Keeps the order of the reply, which the tests compare element by element. A code hidden on
    // either the giver's or the receiver's side gets the suffix " hidden".
    std::vector<std::string> listed() {
        std::vector<std::string> codes;
        const auto reply = ask<proto::GetPromoCodes_out>(proto::GetPromoCodes_in());
        for (const auto& code : reply.userpromocodes()) {
            codes.push_back(code.promo() + (code.hiddenfromsource() || code.hiddenfromtarget() ? " hidden" : ""));
        }
        return codes;
    }

    // Out can't be deduced from the request, so the caller names it; In is deduced.
    template <class Out, class In>
    cm::ErrorCodes code(In request) {
        return ask<Out>(std::move(request)).code();
    }

    proto::UsePromoCode_in use(const std::string& promo) {
        proto::UsePromoCode_in request;
        request.set_promocode(promo);
        return request;
    }

    proto::GiftPromoCode_in gift(const std::string& promo, std::int64_t to) {
        proto::GiftPromoCode_in request;
        request.set_promocode(promo);
        request.set_touserid(to);
        return request;
    }

    proto::HidePromoCode_in hide(const std::string& promo) {
        proto::HidePromoCode_in request;
        request.set_promocode(promo);
        return request;
    }

    // Declared before the peer, which is built from it and, by the reverse order of destruction,
    // goes first.
    Sandbox server{{.clock = stoppedAt(kStartMs)}};
    Peer game{server};
};

TEST_F(PromoTest, OnlyWhoHoldsACodeMayUseGiveOrHideIt) {
    EXPECT_THAT(listed(), testing::ElementsAre("FEAST-7Q2K", "ISOLDE-4HX9", "HARVEST-3MX"));
    EXPECT_EQ(code<proto::UsePromoCode_out>(use("NOPE")), cm::PROMO_NO_SUCH);
    // This code is spent from the start, as no request here has used it yet.
    EXPECT_EQ(code<proto::UsePromoCode_out>(use("HARVEST-3MX")), cm::PROMO_ALREADY_USED);
    // Given to someone else, a code is theirs.
    EXPECT_EQ(code<proto::GiftPromoCode_out>(gift("ISOLDE-4HX9", 101)), cm::INCORRECTDATA);
    EXPECT_EQ(code<proto::GiftPromoCode_out>(gift("FEAST-7Q2K", 4242)), cm::INCORRECTDATA);
    // The gift takes the code out of the player's hands: using it now reports it as used up, and
    // giving it a second time is refused.
    EXPECT_EQ(code<proto::GiftPromoCode_out>(gift("FEAST-7Q2K", kIsolde)), cm::OK);
    EXPECT_EQ(code<proto::UsePromoCode_out>(use("FEAST-7Q2K")), cm::PROMO_ALREADY_USED);
    EXPECT_EQ(code<proto::GiftPromoCode_out>(gift("FEAST-7Q2K", kIsolde)), cm::INCORRECTDATA);

    const auto used = ask<proto::UsePromoCode_out>(use("ISOLDE-4HX9"));
    ASSERT_EQ(used.code(), cm::OK);
    EXPECT_GT(used.userpromocode().usedat(), 0);
    EXPECT_EQ(used.update().user().diamonds(), 500 + 1000 + 400);

    // WELCOME is not among the three listed codes, so it can't be hidden, although it can be used.
    EXPECT_EQ(code<proto::HidePromoCode_out>(hide("WELCOME")), cm::INCORRECTDATA);
    EXPECT_EQ(code<proto::HidePromoCode_out>(hide("ISOLDE-4HX9")), cm::OK);
    // Hiding marks the entry and leaves it in its place in the list.
    EXPECT_THAT(listed(), testing::ElementsAre("FEAST-7Q2K", "ISOLDE-4HX9 hidden", "HARVEST-3MX"));
}

TEST_F(PromoTest, TheWelcomeLettersCodeBringsItsGemsAndItemOnce) {
    const auto used = ask<proto::UsePromoCode_out>(use("WELCOME"));
    ASSERT_EQ(used.code(), cm::OK);
    EXPECT_EQ(used.update().user().diamonds(), 600);
    ASSERT_EQ(used.update().items_size(), 1);
    EXPECT_EQ(used.userpromocode().touserid(), 7);
    EXPECT_EQ(code<proto::UsePromoCode_out>(use("WELCOME")), cm::PROMO_ALREADY_USED);
}

TEST_F(PromoTest, ACodeIsFoundWhateverItsCaseAndTheSpacesAroundIt) {
    // The code was spent beforehand, so "already used" rather than "no such code" proves that the
    // lookup found it.
    EXPECT_EQ(code<proto::UsePromoCode_out>(use(" harvest-3mx ")), cm::PROMO_ALREADY_USED);
    EXPECT_EQ(code<proto::UsePromoCode_out>(use("HAR VEST-3MX")), cm::PROMO_NO_SUCH) << "spaces inside count";
    const auto used = ask<proto::UsePromoCode_out>(use("\tfeast-7q2K  "));
    ASSERT_EQ(used.code(), cm::OK);
    EXPECT_EQ(used.userpromocode().promo(), "FEAST-7Q2K");
}

TEST_F(PromoTest, ACodeCannotBeGivenToItsOwnBuyerAndStaysHisToActivate) {
    constexpr std::int64_t kPlayer = 7;
    EXPECT_EQ(code<proto::GiftPromoCode_out>(gift("FEAST-7Q2K", kPlayer)), cm::INCORRECTDATA);
    const auto reply = ask<proto::GetPromoCodes_out>(proto::GetPromoCodes_in());
    ASSERT_GE(reply.userpromocodes_size(), 1);
    // The refused gift must leave no receiver behind; entry 0 is FEAST-7Q2K, the first in the
    // list.
    EXPECT_FALSE(reply.userpromocodes(0).has_touserid());
    EXPECT_EQ(code<proto::UsePromoCode_out>(use("FEAST-7Q2K")), cm::OK);
}

TEST_F(PromoTest, TheWorldsFirstCodesWereBoughtLatelyAndKeepTheirOrder) {
    const auto reply = ask<proto::GetPromoCodes_out>(proto::GetPromoCodes_in());
    ASSERT_GE(reply.userpromocodes_size(), 3);
    std::int64_t newest = 0;
    for (const auto& code : reply.userpromocodes()) {
        SCOPED_TRACE(code.promo());
        EXPECT_LT(code.buyedat(), kStartMs);
        EXPECT_GT(code.buyedat(), kStartMs - 7 * kDayMs);
        // Zero stands for a code not given or not used yet, so such a time is left out of the
        // comparison.
        for (const std::int64_t later : {code.gifttime(), code.usedat()}) {
            if (later != 0) {
                EXPECT_GE(later, code.buyedat());
                EXPECT_LT(later, kStartMs);
            }
        }
        newest = std::max({newest, code.buyedat(), code.gifttime(), code.usedat()});
    }
    // A 24th of a day is 3'600'000 ms, so the latest event of all lies exactly one hour before the
    // start.
    EXPECT_EQ(newest, kStartMs - kDayMs / 24);
    // A second look finds the same times: they are set once, for the world.
    const auto again = ask<proto::GetPromoCodes_out>(proto::GetPromoCodes_in());
    EXPECT_EQ(again.userpromocodes(0).buyedat(), reply.userpromocodes(0).buyedat());
}

}  // namespace
}  // namespace sandbox
