/*
 * Plays the shop as a player would, against a sandbox server, and judges a purchase by what the
 * screen shows, which requests the server received and what the client now holds. A test that
 * needs a special realm changes it through server().with before enterCity. From the city a test
 * usually opens a section, finds a card by its title and taps the card's button. After that,
 * settle or waitUntil lets the exchange with the server run before balances are read. The sums
 * start from 500 diamonds unless a test sets another number.
 */
#include <functional>

#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "engine/control/Menu.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "sandbox/World.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityView.h"
#include "screens/placement/CityStateBuildingBuild.h"
#include "screens/shop/CityStateShop.h"
#include "screens/shop/ShopItem.h"
#include "screens/shop/ShopItemModels.h"
#include "screens/shop/ShopRules.h"
#include "support/JourneyTest.h"
#include "support/ScreenSize.h"
#include "support/Stores.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr int64_t kGoldMine = 2786;
constexpr int64_t kSawmill = 2792;
constexpr int64_t kWarehouse = 3001;

class Shop : public JourneyTest {
protected:
    // The title label must be a direct child of its card: the cast is to a reference, so any other
    // parent throws std::bad_cast. The card is looked up anew on each call, so tests need not keep
    // a reference across a change of section.
    ShopItem& card(const std::string& title) { return dynamic_cast<ShopItem&>(*driver_.wait(title, 1).parent()); }
    // Only taps the card's button. Goods that ask for confirmation still need a tap on "Yes"
    // afterwards.
    void buy(const std::string& title) { driver_.tap(*card(title).getBuyButton()); }
    // Needs the city on screen, since the bank is opened through its diamondButton. The tab is
    // tapped at a point just inside its own corner, converted to world coordinates.
    void openBank(const std::string& tab) {
        driver_.tap("diamondButton");
        driver_.tap(driver_.wait(tab, 1).toWorld({10, 10}));
    }
    // Drags 280 units up within the grid, which brings lower rows into view. The time after the
    // drag lets the movement end, so that a later tap meets a card at rest.
    void scrollDown() {
        const engine::Node& grid = driver_.wait("tableLayer");
        driver_.drag(grid.toWorld({330, 140}), grid.toWorld({330, 420}));
        driver_.advance(2);
    }
    void setDiamonds(int diamonds) {
        server().with([=](sandbox::Realm& realm) { realm.user().set_diamonds(diamonds); });
    }
    // The state's own name: "LOOK MODE" for the plain city, "CityStateShop" while the shop is
    // open, "BUILD" during placement.
    static std::string state() { return CityView::current()->getCurrentState()->toString(); }
    /// The pile of diamonds brings 1 500 gold as well, and the gold store has room for `room`, 500 unless said.
    void pileOfDiamondsBringsMoreGoldThanFits(int64_t room = 500) {
        // Bank entry 2 is the pile of diamonds, the same id that StartPayment_in carries when it
        // is bought. With room for 500, a purchase stores 500 of the 1 500 gold and loses 1 000.
        server().with([room](sandbox::Realm& realm) {
            cm::GameObject& linked = *sandbox::findById(*realm.world().data.mutable_bankdata(), 2)->mutable_linked();
            linked.set_type(cm::OT_RESOURCE);
            linked.set_spec(cm::GOLD);
            linked.set_count(1500);
            leaveRoom(realm, cm::GOLD, room);
        });
    }
};

// The two buttons of the city open different sets of sections, so the shop is opened once through
// each.
TEST_F(Shop, EverySectionHasGoodsAndClosingGivesTheCityBack) {
    enterCity();
    const auto browse = [&](std::initializer_list<const char*> tabs) {
        // Each name is copied into a std::string so that "tabLayer/" can be joined to it with +.
        for (const std::string tab : tabs) {
            driver_.tap(driver_.wait("tabLayer/" + tab, 1).toWorld({10, 10}));
            EXPECT_TRUE(driver_.shows("ShopItem") && !driver_.shows("emptyLabel")) << tab;
            shot("shop" + tab);
        }
    };
    driver_.tap("buildingButton");
    browse({"Economy", "Army", "Research", "Decor", "Defence"});
    driver_.tap("ShopWindow/closeButton");
    driver_.tap("diamondButton");
    browse({"Resources", "Specials", "Gifts", "Shields"});

    driver_.tap("infoButton");
    shot("shopInfo");
    // The first step back closes just the information view and leaves the shop open; the second
    // returns to the city.
    driver_.back();
    EXPECT_FALSE(driver_.shows("ShopInfoView"));
    EXPECT_EQ(state(), "CityStateShop");
    driver_.back();
    EXPECT_EQ(state(), "LOOK MODE");
}

TEST_F(Shop, ABuildingGoesToPlacementUnlessItsTypeIsAtTheLimit) {
    // A Sawmill lying in the city's warehouse counts towards the limit of its type just as one
    // that stands in the city.
    server().with([](sandbox::Realm& realm) {
        go::Building& stored = *realm.city().mutable_warehouse()->add_buildings();
        stored.set_id(900);
        stored.set_buildingtypeid(kSawmill);
    });
    enterCity();
    for (const auto& [type, obstacles] : {std::pair{kGoldMine, 0u}, {kSawmill, 4u}, {kWarehouse, 2u}}) {
        auto* model = ShopItemModelBuilding::createWithBuilding(type);
        model->updateView();
        // canBuy returns a set of bits, one for each obstacle. The price bit is masked out, so the
        // result does not depend on what the realm can afford: 0 means nothing else stands in the
        // way, while 4 and 2 are two different obstacles.
        EXPECT_EQ(model->canBuy() & ~BaseShopItemModel::kTooExpensive, obstacles) << type;
    }

    driver_.tap("buildingButton");
    EXPECT_TRUE(driver_.shows("2/2"));
    // The type is built up to its limit: the card tells when another may come, not that it cannot be built.
    EXPECT_TRUE(driver_.shows("Next one at Town Hall level 5"));
    shot("shop-at-limit");
    EXPECT_FALSE(card("Sawmill").getBuyButton()->isVisible());
    // Buying a building sends nothing yet: it closes the shop and starts placement, and the
    // confirm button there completes the purchase.
    buy("Gold Mine");
    EXPECT_EQ(state(), "BUILD");
    EXPECT_FALSE(driver_.shows("ShopWindow"));
    driver_.advance(1);
    driver_.tap(*CityView::current()->getStateBuildingBuild()->getConfirmButton());
    settle();
    // The new building goes out under the id -1, unlike the stored Sawmill, which has an id of its
    // own.
    EXPECT_EQ(server().received<proto::CBPlaceBuilding_in>().at(0).buildingid(), -1);
    // One Gold Mine stood in the city before, so the purchase makes two.
    EXPECT_EQ(shop::countOwned(kGoldMine), 2);
}

TEST_F(Shop, AResourcePackIsBoughtFromItsCardAndFromTheResourceBar) {
    enterCity();
    // Read before any purchase, to prove further down that the wood store had room to fill.
    const int64_t wood = shop::amountHeld(cm::WOOD);
    openBank("Resources");
    scrollDown();
    shot("shopPacks");
    driver_.tap(*card("Add 10%").getBuyButton());
    shot("shopExchange");
    driver_.tap("Yes");
    settle();
    // The card does not say in advance which resource it sells, so the request names it and the
    // checks below use that resource.
    auto sent = server().received<proto::Exchange_in>();
    ASSERT_EQ(sent.size(), 1u);
    // A tenth by integer division: a store of 1 005 would give a pack of 100.
    EXPECT_EQ(sent[0].count(), shop::capacityOf(sent[0].resource()) / 10);
    // The price is worked out from the amount that was sent, so the check holds whichever resource
    // the first matching card sells.
    EXPECT_EQ(shop::amountHeld(cm::DIAMOND), 500 - int64_t(shop::packPrice(sent[0].resource(), sent[0].count())));
    EXPECT_EQ(state(), "LOOK MODE");

    // With a full store the fill below would have nothing to buy, and the test would prove
    // nothing.
    ASSERT_LT(wood, shop::capacityOf(cm::WOOD));
    driver_.tap("resourceBarWood/addButton");
    driver_.tap("Yes");
    settle();
    EXPECT_EQ(shop::amountHeld(cm::WOOD), shop::capacityOf(cm::WOOD));
    // Once the store is full, the amount needed to fill it is 0.
    EXPECT_EQ(shop::packAmount(cm::WOOD, shop::kFillStorage), 0);
}

TEST_F(Shop, AStoreProductIsPaidAndDelivered) {
    enterCity();
    openBank("Resources");
    EXPECT_TRUE(driver_.shows("$4.99"));
    buy("Pile of Diamonds");
    // Payment takes several messages, so the test waits for the diamonds themselves: 500 held and
    // 550 delivered make 1 050.
    driver_.waitUntil([] { return shop::amountHeld(cm::DIAMOND) == 500 + 550; });
    EXPECT_EQ(server().received<proto::StartPayment_in>().at(0).bankdataid(), 2);
    EXPECT_EQ(server().received<proto::ConfirmPayment_in>().size(), 1u);

    // Two purchases open at once are both delivered.
    buy("Pile of Diamonds");
    // Tapped with no wait after the first, so the second payment starts before the first has been
    // delivered. Together with the earlier purchase, the balance must reach 500 + 3 * 550 = 2 150,
    // with three confirmations.
    buy("Pile of Diamonds");
    driver_.waitUntil([] { return shop::amountHeld(cm::DIAMOND) == 500 + 3 * 550; });
    EXPECT_EQ(server().received<proto::ConfirmPayment_in>().size(), 3u);
}

TEST_F(Shop, ALotWhoseGoldWillNotFitSaysOnItsCardWhatWillBeLost) {
    pileOfDiamondsBringsMoreGoldThanFits();
    enterCity();
    openBank("Resources");
    shot("shop-lot-into-full-stores");
    // Searched within one card, because another card has a lossLayer of the same name.
    const engine::Node& loss = *findNamed<engine::Node>(card("Pile of Diamonds"), "lossLayer");
    EXPECT_TRUE(loss.isVisible());
    // 1 500 gold into room for 500 leaves 1 000 over, written with a space between the thousands.
    EXPECT_EQ(textsOf(loss), "No room in storage, lost: 1 000");
    EXPECT_TRUE(card("Pile of Diamonds").getBuyButton()->isVisible()) << "the player may still buy it";
    // This lot has no gold that could overflow, so its layer exists but stays hidden.
    EXPECT_FALSE(findNamed<engine::Node>(card("Few Diamonds"), "lossLayer")->isVisible());
}

TEST_F(Shop, ALotIntoAFullStoreTellsWhenPaidWhatWasStoredAndWhatWasLost) {
    pileOfDiamondsBringsMoreGoldThanFits();
    enterCity();
    openBank("Resources");
    buy("Pile of Diamonds");
    driver_.waitUntil([] { return shop::amountHeld(cm::DIAMOND) == 500 + 550; });
    // The diamonds arriving ends the wait above; settling gives the gold and its messages time to
    // follow.
    settle();
    EXPECT_EQ(shop::amountHeld(cm::GOLD), shop::capacityOf(cm::GOLD));
    shot("shop-lot-paid-into-full-stores");
    // "Received: 500" names the part that was stored, not the 1 500 the lot contains. A superset
    // is enough, as the diamonds may bring a message of their own.
    EXPECT_THAT(toasts(driver_), testing::IsSupersetOf({"Received: 500", "No room in storage, lost: 1 000"}));
}

TEST_F(Shop, ACardOfTheOpenBankSaysWhatWillBeLostOnceAPurchaseHasFilledTheStore) {
    // Room for 2 000 takes the first 1 500 whole and leaves 500, so a second lot would lose 1 000.
    pileOfDiamondsBringsMoreGoldThanFits(2000);
    enterCity();
    openBank("Resources");
    EXPECT_FALSE(findNamed<engine::Node>(card("Pile of Diamonds"), "lossLayer")->isVisible()) << "all of it fits";
    buy("Pile of Diamonds");
    driver_.waitUntil([] { return shop::amountHeld(cm::DIAMOND) == 500 + 550; });
    settle();
    // The shop must have stayed open: the point is that its card changes without being opened
    // again.
    ASSERT_TRUE(driver_.shows("ShopWindow"));
    shot("shop-lot-after-a-purchase-filled-the-store");
    const engine::Node& loss = *findNamed<engine::Node>(card("Pile of Diamonds"), "lossLayer");
    EXPECT_TRUE(loss.isVisible());
    EXPECT_EQ(textsOf(loss), "No room in storage, lost: 1 000");
}

TEST_F(Shop, TheSparksPackSaysThatItBroughtItsMagicStones) {
    enterCity();
    openBank("Specials");
    scrollDown();
    buy("Sparks Pack");
    // Messages fade with time, so the test stops at the first moment one is up and reads it then.
    driver_.waitUntil([this] { return !toasts(driver_).empty(); });
    EXPECT_THAT(toasts(driver_), testing::Contains("Received: 10"));
    shot("shop-sparks-bought");
}

TEST_F(Shop, AGiftThatAlsoBringsAnItemSaysSoInItsInformation) {
    enterCity();
    openBank("Gifts");
    driver_.tap(*findNamed<engine::Button>(card("Gift of the Lantern"), "infoButton"));
    shot("giftInfo");
    std::string text;
    // A std::function, because a lambda held in an auto variable cannot call itself by name. It
    // walks the tree depth first and captures itself by reference.
    const std::function<void(const engine::Node&)> read = [&](const engine::Node& node) {
        if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
            // Labels are joined with nothing between them, so a phrase split over neighbouring
            // labels is still found, provided the pieces carry their own spaces.
            text += label->text();
        }
        for (const auto& child : node.children()) {
            read(*child);
        }
    };
    read(driver_.wait("ShopInfoView/layerText", 1));
    EXPECT_THAT(text, testing::HasSubstr("two Builder's Hourglasses"));
}

/// A wide phone of the second week, chosen before the game opens its screen.
struct PhoneShape : ScreenSize {
    PhoneShape() : ScreenSize("2220x1080") {}
};
// The order of the bases matters: PhoneShape is constructed before Shop, so the size is set before
// the fixture's own constructors run.
class PhoneShop : PhoneShape, public Shop {};

TEST_F(PhoneShop, AShieldCardNamesItsTimeAsTheRestBeforeTheNextShield) {
    enterCity();
    driver_.tap("buttonAddShield");
    // Hides the fixture's card and returns the card's texts instead. In each pair below the time
    // in the title differs from the cooldown, so one cannot pass for the other.
    const auto card = [&](const std::string& title) { return textsOf(*driver_.wait(title, 1).parent()); };
    // The title tells how long each holds; the clock, the rest that follows it.
    EXPECT_THAT(card("4-Hour Truce"), testing::HasSubstr("Cooldown 1d"));
    EXPECT_THAT(card("1-Day Shield"), testing::HasSubstr("Cooldown 3d"));
    EXPECT_THAT(card("3-Day Shield"), testing::HasSubstr("Cooldown 7d"));
    shot("shop-shield-cooldowns");
}

TEST_F(Shop, AShieldCanBeBoughtAgainOnceItsCooldownHasPassed) {
    server().with([](sandbox::Realm& realm) {
        go::ShieldCooldownItem& past = *realm.city().mutable_shieldcooldowndata()->add_items();
        past.set_shieldtypeid(2);
        // One millisecond in the past, the nearest a cooldown can be to the present and still be
        // over.
        past.set_cooldowntill(realm.nowMs() - 1);
    });
    enterCity();
    openBank("Shields");
    buy("1-Day Shield");
    shot("shopShieldAlert");
    driver_.tap("Yes");
    settle();
    // The shield costs 100 of the 500 diamonds.
    EXPECT_EQ(shop::amountHeld(cm::DIAMOND), 400);
    EXPECT_GT(Client::sharedInstance()->getCurCity()->getCooldownTill(), 0);

    openBank("Shields");
    shot("shopCooldown");
    // The cooldown belongs to the type of shield: the one just bought has lost its button, while
    // the truce can still be bought. The truce goes out with no tap on "Yes", which makes two
    // requests.
    EXPECT_FALSE(card("1-Day Shield").getBuyButton()->isVisible());
    buy("4-Hour Truce");
    settle();
    EXPECT_EQ(server().received<proto::BuyShield1_in>().size(), 2u);
}

TEST_F(Shop, TooFewDiamondsSendNothingAndLeadToTheBank) {
    // One diamond short of the shield's price of 100.
    setDiamonds(99);
    enterCity();
    openBank("Shields");
    buy("1-Day Shield");
    // The first "Yes" confirms the shield; the second answers the window about missing diamonds
    // and leads to the bank.
    driver_.tap("Yes");
    driver_.tap("Yes");
    settle();
    EXPECT_TRUE(server().received<proto::BuyShield1_in>().empty());
    EXPECT_TRUE(driver_.shows("Pile of Diamonds"));
}

TEST_F(Shop, AnArrowOpensItsSectionOnceAndTheTutorialLocksTheRest) {
    enterCity();
    CityView* scene = CityView::current();
    // Set before the state changes, so the shop finds the arrow as it opens and shows the section
    // with the Barracks without a tap on a tab.
    scene->getStateShop()->setArrowToBuilding(buildingType::kBarracks);
    scene->setState(CityStateId::Shop);
    driver_.advance(0.5f);
    shot("shopArrow");
    EXPECT_EQ(card("Barracks").getItemId(), buildingType::kBarracks);
    driver_.back();
    scene->setState(CityStateId::Shop);

    engine::Ref<engine::Node> node;
    // The signal answers through its last argument: whoever listens puts the button into node. The
    // reference also keeps that button alive for the tap below.
    TutorialStream::getInstance()->nodeSignal.emit({TutorialGetNodeName::SHOP_ITEM_BUY_BUTTON, kGoldMine}, node);
    EXPECT_EQ(node.get(), card("Gold Mine").getBuyButton());
    EXPECT_FALSE(card("Sawmill").getBuyButton()->isTouchEnabled());
    // While the tutorial waits for this button, stepping back must not close the shop: the same
    // button still has to start placement.
    driver_.back();
    driver_.tap(*node);
    EXPECT_EQ(state(), "BUILD");
}

TEST_F(Shop, TheTutorialGetsNoCardThatNowShowsOtherGoods) {
    enterCity();
    driver_.tap("buildingButton");
    ASSERT_EQ(card("Gold Mine").getItemId(), kGoldMine);
    // Changing the section takes the Gold Mine off the screen, although its card was there a
    // moment ago.
    driver_.tap(driver_.wait("tabLayer/Army", 1).toWorld({10, 10}));
    ASSERT_FALSE(driver_.shows("Gold Mine"));

    engine::Ref<engine::Node> node;
    TutorialStream::getInstance()->nodeSignal.emit({TutorialGetNodeName::SHOP_ITEM_BUY_BUTTON, kGoldMine}, node);
    // The reference starts out empty and must stay so: a button that now sells something else
    // would mislead the lesson.
    EXPECT_EQ(node.get(), nullptr);
}

}  // namespace
