/*
 * Plays the city's offer screens against a simulated server: the sale window with its packs, the
 * fan of offer cards, and the shop's promo code lot. A test shapes the server's world or replies,
 * enters the city, taps nodes by name or by point, and then reads the nodes on the screen, the
 * client's model and the requests that the server received. The world is changed before the city
 * is entered, since the client takes its state at login; a later change is sent as a push.
 */
#include <set>

#include <gmock/gmock.h>

#include "game.pb.h"

#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/army/Unit.h"
#include "logic/model/city/City.h"
#include "logic/model/offer/ContextActionModel.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/net/Router.h"
#include "logic/net/ServerMonitor.h"
#include "logic/platform/Settings.h"
#include "logic/rules/StaticData.h"
#include "sandbox/features/Offers.h"
#include "sandbox/features/Shop.h"
#include "screens/city/CityView.h"
#include "screens/offers/CityStateContextAction.h"
#include "screens/offers/ContextActionTable.h"
#include "screens/offers/ContextActionView.h"
#include "screens/offers/SpecialOfferWindow.h"
#include "screens/promo/PromoCodesTable.h"
#include "screens/promo/ShopPromoCodeSuccessfullyPurchased.h"
#include "screens/shop/ShopItem.h"
#include "support/JourneyTest.h"
#include "support/Messages.h"
#include "support/Shape.h"
#include "support/Stores.h"
#include "ui/layout/LayoutHelper.h"

namespace {

// The sale window shows three of these packs and its label counts the rest: 6 - 3 gives the text
// "3".
constexpr int kDiscountedPacks = 6;

std::string state() {
    return CityView::current()->getCurrentState()->toString();
}

// cards() and front() search afresh on each call. A purchase or a push can change the set of
// cards, so a test calls them again afterwards rather than keep a card from before.
class Offers : public JourneyTest {
protected:
    void closeNews() {
        if (driver_.shows("NewsView")) {
            driver_.tap("NewsView/closeButton");
        }
        settle();
    }

    ContextActionTable& cards() { return driver_.wait<ContextActionTable>("ContextActionTable"); }

    // Asks the table which card lies on top instead of taking the first of getCards(), because a
    // tap on a back card changes the one without the other. With no card on top it throws, which
    // fails the test with a message.
    ContextActionView& front() {
        for (const auto& card : cards().getCards()) {
            if (cards().actionViewOnTop(card)) {
                return *card;
            }
        }
        throw std::runtime_error("no card in front");
    }
};

TEST_F(Offers, TheSaleOpensItsWindowOnceWithThreeDistinctPacksThatCanBeBought) {
    server().with([](sandbox::Realm& realm) { sandbox::openSale(realm.world(), realm.nowMs()); });
    enterCity();
    auto& sale = driver_.wait<SpecialOfferWindow>("SpecialOfferWindow");
    shot("sale");
    const auto& shown = sale.getOfferList();
    EXPECT_EQ(std::set<int64_t>(shown.begin(), shown.end()).size(), 3u);
    EXPECT_EQ(dynamic_cast<engine::Label&>(*driver_.find("leftSpecialCountLabel")).text(),
              std::to_string(kDiscountedPacks - 3));
    // The time of this showing is kept in the settings; it is what holds the sale back at the end
    // of the test.
    EXPECT_GT(Settings::sharedInstance()->getSaleLastShowMs(), 0);

    // Drops what the login and the opening window have sent, so that payments[0] below comes from
    // this tap.
    server().forgetRequests();
    auto& card = dynamic_cast<ShopItem&>(*driver_.find("SpecialOfferWindow/ShopItem"));
    driver_.tap(*card.getBuyButton());
    settle();
    const auto payments = server().received<proto::StartPayment_in>();
    ASSERT_GE(payments.size(), 1u);
    EXPECT_NE(payments[0].bankdataid(), 0);
    go::AndroidPaymentInfo info;
    ASSERT_TRUE(info.ParseFromString(payments[0].clientpaymentinfo()));
    EXPECT_EQ(info.currency(), "USD");
    EXPECT_GT(info.pricemicros(), 0);
    EXPECT_TRUE(driver_.shows("SpecialOfferWindow"));

    // Within six hours the city does not show it again.
    driver_.tap("SpecialOfferWindow/shopButton");
    settle();
    EXPECT_EQ(state(), "CityStateShop");
    EXPECT_FALSE(driver_.shows("SpecialOfferWindow"));
    driver_.back();
    // Asks for the sale directly, then looks in the queue of windows that open by themselves: a
    // refused sale leaves no entry there.
    CityView::current()->showSale();
    const auto& queue = WindowManagerOld::current().getAutoShowQueue();
    EXPECT_EQ(std::count(queue.begin(), queue.end(), WindowManagerOld::SPECIAL_OFFER), 0);
}

TEST_F(Offers, ASaleWindowThatOpensBeforeTheBanksLotsHaveComeShowsThemOnceTheyCome) {
    server().with([](sandbox::Realm& realm) { sandbox::openSale(realm.world(), realm.nowMs()); });
    // The bank's reply is held back from before the login, so the window opens with an empty list.
    // The reference to it is kept: after release() this same window has to fill itself, without
    // being closed and opened again.
    server().withhold(proto::GetBankData);
    enterCity();
    auto& sale = driver_.wait<SpecialOfferWindow>("SpecialOfferWindow");
    EXPECT_TRUE(sale.getOfferList().empty());

    server().release();
    settle();
    driver_.advance(1);
    const auto& shown = sale.getOfferList();
    EXPECT_EQ(std::set<int64_t>(shown.begin(), shown.end()).size(), 3u);
    EXPECT_EQ(dynamic_cast<engine::Label&>(*driver_.find("leftSpecialCountLabel")).text(),
              std::to_string(kDiscountedPacks - 3));
    EXPECT_TRUE(driver_.find("SpecialOfferWindow/ShopItem")) << "the cards are drawn";
}

// The sale, the event and the news all want to open at the start. Closing one lets the next come,
// so the waits below also fix their order.
TEST_F(Offers, TheStartUpWindowsComeOneByOneAndOnceClosedTheBarTakesTheFirstTap) {
    server().with([](sandbox::Realm& realm) {
        sandbox::openSale(realm.world(), realm.nowMs());
        // An event that began a second ago is already running at the login, which brings its join
        // window.
        realm.world().data.mutable_ctfevents(0)->set_starttimems(realm.nowMs() - 1000);
    });
    // As on a first start, the news of the day open by themselves too.
    game_.launch();
    awaitCity();
    driver_.wait("SpecialOfferWindow");
    driver_.tap("SpecialOfferWindow/closeButton");
    driver_.wait("CTFJoinView", 5);
    driver_.tap("AdvancedWindow/closeButton");

    // The day's news comes last. A tap outside a window closes it and reaches nothing under it.
    driver_.wait("NewsView", 5);
    shot("start-up-news");
    // The point is the middle of the post button, under the news. If the tap went through the
    // window, PostView would open and the second check below would see it.
    driver_.tap(driver_.find("postButton")->worldBoundingBox().center());
    settle();
    EXPECT_FALSE(driver_.shows("NewsView"));
    EXPECT_FALSE(driver_.shows("PostView"));

    driver_.advance(2);
    driver_.tap("postButton");
    driver_.wait("PostView", 1);
}

TEST_F(Offers, TheSaleWindowLeadsToThePersonalOffersAndClosesAtTheSaleEnd) {
    server().with([](sandbox::Realm& realm) {
        sandbox::openSale(realm.world(), realm.nowMs());
        realm.world().data.mutable_globalconstants(0)->set_blacksaleendtimestampms(realm.nowMs() + 120'000);
    });
    enterCity();
    driver_.wait("SpecialOfferWindow");
    driver_.tap("SpecialOfferWindow/actionButton");
    settle();
    EXPECT_EQ(state(), "CityStateContextAction");
    driver_.tap(driver_.wait("ContextActionTable").toWorld({5, 5}));
    EXPECT_EQ(state(), "LOOK MODE");

    WindowManagerOld::current().pushAutoShowState(WindowManagerOld::SPECIAL_OFFER, true);
    driver_.wait("SpecialOfferWindow", 5);
    // The times are in milliseconds, advance() takes seconds. The division drops the fraction, so
    // two seconds are added to get past the end: with 117 400 ms left, 117 + 2 gives 119 s, 1.6 s
    // after it.
    driver_.advance(static_cast<float>((SpecialOfferWindow::saleEndMs() - ProcessCenter::now()) / 1000 + 2));
    EXPECT_FALSE(driver_.shows("SpecialOfferWindow"));
}

TEST_F(Offers, TheCardsFanOutAndABackCardComesForward) {
    enterCity();
    closeNews();
    ASSERT_EQ(Client::sharedInstance()->getContextActionModel()->getActionVector().size(), 3u);
    driver_.tap("contextActionButton");
    ContextActionTable& table = cards();
    shot("offers");
    ASSERT_EQ(table.getCards().size(), 3u);
    const auto& all = table.getCards();
    EXPECT_TRUE(table.actionViewOnTop(all[0]));
    EXPECT_FLOAT_EQ(all[1]->scale(), 0.75f);
    const float width = all[0]->contentSize().width;
    // The back cards stand to the left and right of the first, 0.77 of its width away. With a
    // width of 400 that is -308 and +308, give or take half a unit.
    EXPECT_NEAR(all[1]->position().x - all[0]->position().x, -0.77f * width, 0.5f);
    EXPECT_NEAR(all[2]->position().x - all[0]->position().x, 0.77f * width, 0.5f);

    // A tap on the back card at the right, where the front card does not reach.
    ContextActionView& back = *all[2];
    // boundingBox() and position() are in the parent's space, so the parent converts the point for
    // the tap. Ten units in from the right edge is still on this card.
    driver_.tap(back.parent()->toWorld({back.boundingBox().maxX() - 10, back.position().y}));
    EXPECT_TRUE(table.actionViewOnTop(&back));
    EXPECT_FALSE(table.actionViewOnTop(all[0]));
    EXPECT_FLOAT_EQ(all[0]->scale(), 0.75f);
    EXPECT_EQ(state(), "CityStateContextAction");

    driver_.tap(table.toWorld({5, 5}));
    EXPECT_EQ(state(), "LOOK MODE");
}

TEST_F(Offers, ABoughtOfferLeavesTheCardsAndTheLastOneGivesTheCityBack) {
    enterCity();
    closeNews();
    driver_.tap("contextActionButton");
    const int64_t first = front().getOfferId();
    server().forgetRequests();
    // The receipt is taken, but the offers are not sent anew until the push below.
    server().on([](sandbox::Realm&, const proto::ConfirmPayment_in&, proto::ConfirmPayment_out&) {});
    driver_.tap(*front().getBuyButton());
    settle();
    const auto started = server().received<proto::PurchaseInit_in>();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].contextactionid(), first);
    go::AndroidPaymentInfo info;
    ASSERT_TRUE(info.ParseFromString(started[0].clientpaymentinfo()));
    EXPECT_EQ(info.currency(), "USD");
    EXPECT_EQ(server().received<proto::ConfirmPayment_in>().size(), 1u);
    // The offer stays on its card until the server sends a new list, so the buy buttons of both
    // sides have to be locked meanwhile, or a second tap would buy it again.
    EXPECT_FALSE(front().getBuyButton()->isEnabled());
    EXPECT_FALSE(front().getDetailBuyButton()->isEnabled());
    shot("offers-bought");

    // The pushed list replaces the old one rather than adding to it. It names offers 2 and 3, so
    // the bought one is missing and its card has to go.
    server().push(proto::UpdateContextActions_ntfc,
                  message<proto::UpdateContextActions_ntfc_task>(
                      "userContextActions { id: 7 actions { id: 2 activeTill: 99999999999999 } "
                      "actions { id: 3 activeTill: 99999999999999 } }"));
    settle();
    ASSERT_EQ(cards().getCards().size(), 2u);
    for (const auto& card : cards().getCards()) {
        EXPECT_NE(card->getOfferId(), first);
    }
    // The same record without any action means that no offer is left: the screen closes by itself
    // and the button that opens it hides.
    server().push(proto::UpdateContextActions_ntfc,
                  message<proto::UpdateContextActions_ntfc_task>("userContextActions { id: 7 }"));
    settle();
    EXPECT_EQ(state(), "LOOK MODE");
    EXPECT_FALSE(findNamed<engine::Node>(*CityView::current(), "contextActionButton")->isVisible());

    // Offers that come again bring their button back.
    server().push(proto::UpdateContextActions_ntfc,
                  message<proto::UpdateContextActions_ntfc_task>(
                      "userContextActions { id: 7 actions { id: 2 activeTill: 99999999999999 } }"));
    settle();
    driver_.advance(1);
    EXPECT_TRUE(findNamed<engine::Node>(*CityView::current(), "contextActionButton")->isVisible());
}

TEST_F(Offers, TheBackOfACardBuysItsOfferAsItsFrontDoes) {
    // Offers with more bonuses than their front holds, which their back lists.
    server().with([](sandbox::Realm& realm) {
        // Every offer gets the extra gold, so it does not matter which one lies in front when the
        // test looks for its moreButton.
        for (pb::contextaction::ContextAction& offer : *realm.world().data.mutable_contextactions()) {
            for (int bonus = 0; bonus < 10; ++bonus) {
                cm::ValuedResource& gold = *offer.add_bonuses();
                gold.mutable_description()->set_type(cm::OT_RESOURCE);
                gold.mutable_description()->set_spec(cm::GOLD);
                gold.set_amount(100);
            }
        }
    });
    enterCity();
    closeNews();
    driver_.tap("contextActionButton");
    // This reference is used after the purchase too. That works because the reply to
    // ConfirmPayment set below brings no new offers, so the card is not taken away.
    ContextActionView& card = front();
    driver_.tap(*findNamed<engine::Button>(card, "moreButton"));
    ASSERT_TRUE(findNamed<engine::Node>(card, "detailLayer")->isVisible());
    server().forgetRequests();
    server().on([](sandbox::Realm&, const proto::ConfirmPayment_in&, proto::ConfirmPayment_out&) {});
    driver_.tap(*card.getDetailBuyButton());
    settle();
    const auto started = server().received<proto::PurchaseInit_in>();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].contextactionid(), card.getOfferId());
    EXPECT_FALSE(card.getDetailBuyButton()->isEnabled()) << "the offer is not bought twice";
    EXPECT_FALSE(card.getBuyButton()->isEnabled());
}

TEST_F(Offers, ABoughtOfferBringsItsTroopsToTheReserveAndItsToastsNameAllThatCame) {
    enterCity();
    closeNews();
    driver_.tap("contextActionButton");
    // Copied while its card is in front; after the purchase front() may give another offer.
    const pb::contextaction::ContextAction offer =
        *StaticData::find(StaticData::current().getContextActionMap(), front().getOfferId());
    const auto troopsOf = [](int64_t unitTypeId) {
        const mclient::Unit* stack = Client::sharedInstance()->getCurCity()->UnitByID(unitTypeId);
        return stack ? stack->getCount() : 0;
    };
    std::map<int64_t, int64_t> expected;
    for (const cm::ValuedResource& bonus : offer.bonuses()) {
        if (bonus.description().type() == cm::OT_UNIT) {
            // The amount is added to the troops already there, and troopsOf() counts a missing
            // stack as zero: 20 in the city and 50 bought make 70.
            expected[bonus.description().spec()] = troopsOf(bonus.description().spec()) + bonus.amount();
        }
    }
    // Without troops in the offer the loop after the purchase would check nothing and the test
    // would still pass.
    ASSERT_FALSE(expected.empty()) << "the front offer lists troops";
    driver_.tap(*front().getBuyButton());
    settle();
    for (const auto& [unitTypeId, count] : expected) {
        EXPECT_EQ(troopsOf(unitTypeId), count) << unitTypeId;
    }
    // Each of its goods, diamonds, troops and items alike, has a toast that gives its amount.
    std::multiset<int64_t> told;
    for (const std::string& toast : toasts(driver_)) {
        if (toast.starts_with("Received")) {
            // Picks out each run of digits. In "Received: 550" the run starts at 10 and
            // find_first_not_of gives npos, so substr takes the rest and 550 is stored; the next
            // search starts at npos, finds nothing and ends the loop.
            for (size_t at = 0; (at = toast.find_first_of("0123456789", at)) != std::string::npos;) {
                const size_t end = toast.find_first_not_of("0123456789", at);
                told.insert(std::stoll(toast.substr(at, end - at)));
                at = end;
            }
        }
    }
    for (const cm::ValuedResource& bonus : offer.bonuses()) {
        EXPECT_TRUE(told.contains(bonus.amount()))
            << "no toast tells of " << bonus.amount() << " of " << bonus.description().type() << " "
            << bonus.description().spec() << "; they said " << testing::PrintToString(toasts(driver_));
    }
}

TEST_F(Offers, APurchaseDeliveredWhileTheGameWasDownIsToldAtTheNextStartAndOnlyOnce) {
    // The store confirmed the lot of 500 and 50 diamonds to the server while the game was down.
    server().with([](sandbox::Realm& realm) { sandbox::deliverPaidLot(realm, 2); });
    enterCity();
    closeNews();
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), 550 + 500) << "the state holds them at the login";
    EXPECT_THAT(toasts(driver_), testing::Contains("Received: 550"));
    shot("purchase-told-at-the-start");
    // The first toast must be gone before the second login, or the last check would take it for a
    // new one.
    driver_.waitUntil([&] { return !testing::Value(toasts(driver_), testing::Contains("Received: 550")); }, 30);

    // Forces a new login within the running game. The wait for the loading scene comes first, so
    // that awaitCity() is not met by the old city.
    Router::sharedInstance()->getServerMonitor()->reloginHard(ServerMonitor::FILE_WRITE_FAILED, "");
    driver_.wait("LoadingScene");
    awaitCity();
    settle();
    EXPECT_THAT(toasts(driver_), testing::Not(testing::Contains("Received: 550"))) << "told once";
}

TEST_F(Offers, TheFrontCardStillClosesWhenABuyLeavesTwo) {
    enterCity();
    closeNews();
    driver_.tap("contextActionButton");
    driver_.tap(*front().getBuyButton());
    settle();
    driver_.waitUntil([&] { return cards().getCards().size() == 2; }, 10);
    driver_.advance(1);
    shot("offers-two-left");
    // The card behind comes forward, and its frame's close button closes the screen.
    for (const auto& card : cards().getCards()) {
        if (!cards().actionViewOnTop(card)) {
            driver_.tap(card->parent()->toWorld({card->boundingBox().minX() + 10, card->position().y}));
            EXPECT_TRUE(cards().actionViewOnTop(card));
            // The tap has changed which card is on top. Another round could find the former front
            // card behind and bring it forward again.
            break;
        }
    }
    engine::Node* close = findNamed<engine::Node>(front(), "closeButton");
    ASSERT_TRUE(close);
    driver_.tap(*close);
    settle();
    EXPECT_EQ(state(), "LOOK MODE");
}

// Runs the cards on frames of several proportions. The constructor sets the size before the test
// body enters the city, so the screens are laid out for it.
class OffersShape : public Offers, public testing::WithParamInterface<Shape> {
protected:
    OffersShape() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }

    // Checks the left and right edges, with half a unit allowed for rounding. A failed ASSERT
    // leaves just this helper and the calling test goes on, so the text passed in tells which of
    // its calls failed.
    void expectFrontOnScreen(const std::string& when) {
        const float width = engine::Director::instance().visibleSize().width;
        const engine::Rect card = front().worldBoundingBox();
        EXPECT_GE(card.minX(), -0.5f) << when;
        EXPECT_LE(card.maxX(), width + 0.5f) << when;
        const engine::Node* close = findNamed<engine::Node>(front(), "closeButton");
        ASSERT_TRUE(close);
        EXPECT_LE(close->worldBoundingBox().maxX(), width + 0.5f) << when << ": the close button is cut";
        EXPECT_GE(close->worldBoundingBox().minX(), -0.5f) << when;
    }
};

TEST_P(OffersShape, EachFrontCardLiesWholeOnTheScreenBeforeAndAfterABuy) {
    enterCity();
    closeNews();
    driver_.tap("contextActionButton");
    expectFrontOnScreen("three offers");
    driver_.tap(*front().getBuyButton());
    settle();
    driver_.waitUntil([&] { return cards().getCards().size() == 2; }, 10);
    driver_.advance(1);
    shot("offers-two-left-" + shapeName({GetParam(), 0}));
    expectFrontOnScreen("two offers left");
    for (const auto& card : cards().getCards()) {
        if (!cards().actionViewOnTop(card)) {
            const engine::Rect box = card->worldBoundingBox();
            // The back card may reach past the left border, so its edge is clamped to the screen
            // first: a box that starts at -40 is tapped at x = 10, one that starts at 200 at x =
            // 210.
            driver_.tap(engine::Point{std::max(box.minX(), 0.f) + 10, box.midY()});
            ASSERT_TRUE(cards().actionViewOnTop(card));
            break;
        }
    }
    expectFrontOnScreen("the other card brought forward");
}

// Frames of 4:3, 16:9 and 21:9, from the narrowest to the widest.
INSTANTIATE_TEST_SUITE_P(Shapes, OffersShape, testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{1680, 720}),
                         shapeName);

TEST_F(Offers, ABoughtPromoLotBringsItsCodeAndLeadsToTheList) {
    enterCity();
    closeNews();
    driver_.tap("diamondButton");
    driver_.tap(driver_.wait("Gifts", 1).toWorld({10, 10}));
    auto& card = dynamic_cast<ShopItem&>(*driver_.wait("Welcome Gift", 1).parent());
    const int64_t diamonds = Client::sharedInstance()->getUser().diamonds();
    driver_.tap(*card.getBuyButton());
    driver_.wait("ShopPromoCodeSuccessfullyPurchased");
    settle();
    shot("promo-bought");
    // The lot pays out a code and no diamonds, so the balance stays as it was.
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), diamonds);
    EXPECT_TRUE(driver_.shows("WELCOME GIFT"));
    const std::string code =
        dynamic_cast<engine::Label&>(*driver_.find("ShopPromoCodeSuccessfullyPurchased/labelCode")).text();
    EXPECT_EQ(code.size(), 8u);
    driver_.tap("ShopPromoCodeSuccessfullyPurchased/buttonHideCopy");
    EXPECT_TRUE(driver_.shows("Copied to the clipboard"));
    EXPECT_TRUE(driver_.shows("ShopPromoCodeSuccessfullyPurchased")) << "the window stays";
    driver_.tap("buttonLink");
    settle();
    EXPECT_EQ(state(), "Post");
    EXPECT_FALSE(driver_.shows("ShopPromoCodeSuccessfullyPurchased"));
    const auto& listed = driver_.wait<PromoCodesTable>("PromoCodesTable").getCodes();
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const auto& each) { return each.promo() == code; }));
}

}  // namespace

namespace {

// Builds an offer of 1500 diamonds and as many gold bonuses as asked, worth 100, 200, 300 and so
// on. The diamonds are not in the count: offerWith(10) holds eleven bonuses.
pb::contextaction::ContextAction offerWith(int bonuses) {
    auto offer = message<pb::contextaction::ContextAction>(
        "id: 9 titleId: 900050011 iconId: \"action_pack_warrior\" productId: \"gp_action_warrior\" "
        "bonuses { description { type: OT_RESOURCE spec: 1 } amount: 1500 }");
    for (int i = 0; i < bonuses; ++i) {
        cm::ValuedResource& bonus = *offer.add_bonuses();
        bonus.mutable_description()->set_type(cm::OT_RESOURCE);
        bonus.mutable_description()->set_spec(cm::GOLD);
        bonus.set_amount(100 * (i + 1));
    }
    return offer;
}

TEST_F(Offers, AnOfferWhoseGoodsWillNotFitSaysOnBothSidesOfItsCardWhatWillBeLost) {
    // The builder's bundle brings 4 000 gold, 3 000 ore and 3 000 wood; there is room for 1 000 gold, no ore and all
    // of the wood.
    server().with([](sandbox::Realm& realm) {
        leaveRoom(realm, cm::GOLD, 1000);
        leaveRoom(realm, cm::ORE, 0);
        leaveRoom(realm, cm::WOOD, 3000);
    });
    enterCity();
    closeNews();
    driver_.tap("contextActionButton");
    ContextActionView* builder = nullptr;
    for (const auto& card : cards().getCards()) {
        const engine::Node& loss = *findNamed<engine::Node>(*card, "lossLayer");
        if (card->getOfferId() == 2) {
            builder = card.get();
        } else {
            EXPECT_FALSE(loss.isVisible()) << card->getOfferId() << " brings no gold, ore or wood";
        }
    }
    ASSERT_NE(builder, nullptr);
    for (const char* side : {"lossLayer", "detailLossLayer"}) {
        // Lost is what exceeds the room: 4 000 - 1 000 is 3 000 gold, 3 000 - 0 is 3 000 ore, and
        // 3 000 - 3 000 leaves no wood to mention. Hence two amounts on either side.
        EXPECT_EQ(textsOf(*findNamed<engine::Node>(*builder, side)), "No room in storage, lost: 3 000 3 000") << side;
    }
    if (!cards().actionViewOnTop(builder)) {
        // A back card comes forward by a tap on the edge that the front card leaves free.
        const bool left = builder->position().x < cards().getCards().front()->position().x;
        // A card left of the first one shows its left edge, a card right of it the right edge; the
        // tap goes ten units inside that edge.
        const engine::Rect box = builder->boundingBox();
        driver_.tap(builder->parent()->toWorld({left ? box.minX() + 10 : box.maxX() - 10, builder->position().y}));
    }
    ASSERT_TRUE(cards().actionViewOnTop(builder));
    shot("offer-into-full-stores");
    EXPECT_TRUE(builder->getBuyButton()->isEnabled()) << "the player may still buy it";
}

TEST_F(Offers, ACardShowsEightBonusesOnItsFrontAndAllOnItsBack) {
    enterCity();
    closeNews();
    ContextActionView* card = ContextActionView::load();
    CityView::current()->getNodeScreenCenter()->addChild(card);
    const auto many = engine::makeRef<ContextActionItem>(offerWith(10), ProcessCenter::now() + 60'000, "$1.99");
    card->setAction(*many);
    // Of the eleven bonuses the diamonds have a layer of their own, which leaves ten in the list.
    // The front holds eight, so it announces 10 - 8 = 2 more.
    EXPECT_EQ(card->getBonusList().size(), 10u);
    EXPECT_TRUE(driver_.shows("moreLayer/+2"));
    EXPECT_TRUE(driver_.shows("diamondLayer/1 500"));
    driver_.tap("moreButton");
    EXPECT_TRUE(driver_.shows("detailLayer"));
    EXPECT_FALSE(driver_.shows("previewLayer"));
    shot("offer-detail");
    driver_.tap("detailBackButton");
    EXPECT_TRUE(driver_.shows("previewLayer"));

    // Diamonds alone: the big diamond face, without the bonus grid.
    const auto diamonds = engine::makeRef<ContextActionItem>(offerWith(0), ProcessCenter::now() + 60'000, "$1.99");
    // The same card is filled a second time, so whatever the first offer made visible has to be
    // hidden again.
    card->setAction(*diamonds);
    EXPECT_FALSE(driver_.shows("lootLayer"));
    EXPECT_TRUE(driver_.shows("lootDiamond/1 500"));
}

}  // namespace
