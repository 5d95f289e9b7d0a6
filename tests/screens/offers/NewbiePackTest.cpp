/*
 * Opens the newbie packs in a running game and checks what a tap sends to the server and what the
 * pack shows. A test loads a pack, sets viewName_ to the design it expects and goes through
 * view(), which checks that name; buyWith() taps a button and reads the product from the payment
 * request. The tap also closes the pack, so a further purchase has to load it afresh.
 */
#include <gmock/gmock.h>

#include "game.pb.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/rules/StaticData.h"
#include "screens/offers/NewbiePack.h"
#include "screens/offers/NewbiePackView.h"
#include "support/JourneyTest.h"
#include "support/Stores.h"
#include "ui/layout/LayoutHelper.h"

namespace {

/// Nothing in the game raises the notices that offer these packs, so they are opened here as their buttons would.
class NewbiePacks : public JourneyTest {
protected:
    NewbiePacks() {
        enterCity();
        // The news may or may not come up on entering the city, so they are closed only when
        // shown.
        if (driver_.shows("NewsView")) {
            driver_.tap("NewsView/closeButton");
        }
        settle();
    }

    NewbiePackView& view() {
        // The test must set viewName_ before this call. A wrong design is reported but still
        // returned, so the test goes on; a pack without a design throws.
        for (const auto& child : driver_.wait("NewbiePack").children()) {
            if (auto* design = dynamic_cast<NewbiePackView*>(child.get())) {
                EXPECT_EQ("NewbiePackView" + std::to_string(design->getNumber()), viewName_);
                return *design;
            }
        }
        throw std::runtime_error("the pack shows no design");
    }

    int64_t buyWith(const char* button) {
        // Earlier requests are dropped first, so the list holds what this tap sent. The result -1
        // covers no payment as well as more than one, which makes a doubled request fail too.
        server().forgetRequests();
        driver_.tap(*findNamed<engine::Button>(view(), button));
        settle();
        EXPECT_FALSE(driver_.shows("NewbiePack"));
        const auto payments = server().received<proto::StartPayment_in>();
        return payments.size() == 1 ? payments[0].bankdataid() : -1;
    }

    std::string viewName_;
};

TEST_F(NewbiePacks, EachPackBuysItsOwnProductFromEitherButtonAndItsCrossClosesItForNothing) {
    struct Case {
        NewbiePack::PackType type;
        const char* view;
        int64_t bankDataId;
    };
    const Case cases[] = {
        {NewbiePack::kSmall, "NewbiePackView1", 30},
        {NewbiePack::kTroops, "NewbiePackView2", 31},
        {NewbiePack::kBig, "NewbiePackView3", 32},
        {NewbiePack::kFirstPurchase, "NewbiePackView4", 33},
    };
    for (const Case& each : cases) {
        viewName_ = each.view;
        // The green button and the pack's picture behind it both buy.
        for (const char* button : {"buyButton", "buttonActiveBack"}) {
            NewbiePack::Load(each.type);
            view();
            shot(std::string("newbie-") + each.view);
            EXPECT_EQ(buyWith(button), each.bankDataId) << each.view << " " << button;
        }
        NewbiePack::Load(each.type);
        EXPECT_EQ(buyWith("closeButton"), -1) << each.view << " closes without a payment";
    }
}

TEST_F(NewbiePacks, APackWhoseWoodWillNotFitSaysSoAboveItsButton) {
    // The big pack brings wood as well, more than the whole store holds.
    const int64_t capacity = Client::sharedInstance()->getCurCity()->getResourceCapacity(cm::WOOD);
    // The record is changed before the pack is loaded, so the pack meets a reward of 2500 more
    // than the store's full capacity.
    for (const auto& [id, record] : StaticData::current().getAppStoreItems()) {
        if (record.productid() == "gp_offer_newbie_2") {
            cm::GameObject& linked = *const_cast<pb::bankdata::BankData&>(record).mutable_linked();
            linked.set_type(cm::OT_RESOURCE);
            linked.set_spec(cm::WOOD);
            linked.set_count(capacity + 2500);
        }
    }
    // What is lost is the reward minus the free room. With a capacity of 10 000 and 4 000 in
    // store, the room is 6 000, the reward 12 500 and the loss 6 500.
    const int64_t room = capacity - Client::sharedInstance()->getCurCity()->getCurrentAmount(cm::OT_RESOURCE, cm::WOOD);
    NewbiePack::Load(NewbiePack::kBig);
    viewName_ = "NewbiePackView3";
    shot("newbie-pack-into-full-stores");
    EXPECT_THAT(textsOf(view()), testing::HasSubstr("No room in storage, lost: " +
                                                    GraphicUtils::makeMoneyFormatString(capacity + 2500 - room)));
    EXPECT_EQ(buyWith("buyButton"), 32) << "the player may still buy it";

    // The counter-check: this pack's record was left as it was, so no loss may be shown.
    NewbiePack::Load(NewbiePack::kSmall);
    viewName_ = "NewbiePackView1";
    EXPECT_THAT(textsOf(view()), testing::Not(testing::HasSubstr("No room in storage")));
}

TEST_F(NewbiePacks, TheBigPackMarksItselfBoughtAndTheFirstPurchaseShowsItsDiamonds) {
    NewbiePack* pack = NewbiePack::Load(NewbiePack::kFirstPurchase);
    EXPECT_EQ(pack->getProductId(), "gp_first_purchase");
    viewName_ = "NewbiePackView4";
    EXPECT_TRUE(driver_.shows("NewbiePack/2 000"));
    EXPECT_TRUE(driver_.shows("NewbiePack/$4.99"));
    driver_.back();
    EXPECT_FALSE(driver_.shows("NewbiePack"));

    NewbiePack::Load(NewbiePack::kBig);
    viewName_ = "NewbiePackView3";
    EXPECT_EQ(buyWith("buyButton"), 32);
    // buyWith() looks at the start of the payment alone, and the flag on the user may follow
    // later, so it is waited for. The confirmation is counted after that.
    driver_.waitUntil([] { return Client::sharedInstance()->getUser().newbiebigboxpurchased() != 0; });
    EXPECT_EQ(server().received<proto::ConfirmPayment_in>().size(), 1u);
}

TEST_F(NewbiePacks, ATapOutsideClosesThePackWithoutARequest) {
    NewbiePack::Load(NewbiePack::kSmall);
    viewName_ = "NewbiePackView1";
    // Waits until the pack stands on the screen; a tap before that would prove nothing about
    // closing it.
    view();
    server().forgetRequests();
    driver_.tap({2, 2});
    settle();
    EXPECT_FALSE(driver_.shows("NewbiePack"));
    EXPECT_TRUE(server().received<proto::StartPayment_in>().empty());
}

}  // namespace
