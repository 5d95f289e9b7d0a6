/*
 * Plays one session against a sandbox server and compares the resource counters on screen with the
 * amounts the server holds. The fixture edits the realm's accounts before the city is entered, and
 * its helpers then tap through the interface while server().with reads the realm directly. The
 * test's steps build on one another: the upgrade begun first is still running while the bundles
 * are bought, and its end raises the capacity of a store they filled.
 */
#include "game.pb.h"

#include "engine/control/Button.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/text/Label.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/platform/Settings.h"
#include "sandbox/Economy.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/offers/ContextActionTable.h"
#include "screens/offers/ContextActionView.h"
#include "support/JourneyTest.h"

namespace {

// The id of one building in the city, as getBuildingByID takes it, not a building type.
constexpr int kTreasury = 9;

struct Counter {
    cm::Resource resource;
    // The node's name, used as a path prefix: "resourceBarGold" leads to
    // "resourceBarGold/amountLabel" and "resourceBarGold/addButton".
    const char* bar;
};

constexpr Counter kCounters[] = {
    {cm::DIAMOND, "resourceBarDiamond"},
    {cm::GOLD, "resourceBarGold"},
    {cm::ORE, "resourceBarOre"},
    {cm::WOOD, "resourceBarWood"},
};

/// The player of a second week, whose stores are nearly full when he buys a bundle and upgrades a store.
class StoresJourney : public JourneyTest {
protected:
    StoresJourney() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        server().with([](sandbox::Realm& realm) {
            realm.city().clear_walkers();
            for (cm::Account& account : *realm.city().mutable_accounts()) {
                if (account.resource() == cm::GOLD || account.resource() == cm::ORE || account.resource() == cm::WOOD) {
                    // Leaves room for 300 in each store: a capacity of 5000 gives a count of 4700.
                    // Diamonds keep their count.
                    account.set_count(sandbox::capacityOf(realm, account.resource()) - 300);
                }
            }
        });
    }

    static City& city() { return *Client::sharedInstance()->getCurCity(); }

    /// Each counter reads what the sandbox holds once its refresh has run, and offers to buy more exactly while the
    /// store has room.
    void expectCountersAgree(const std::string& when) {
        driver_.advance(1.6f);
        settle();
        for (const Counter& counter : kCounters) {
            // Both numbers come from one visit to the realm, so they describe the same moment.
            const auto [held, capacity] = server().with([&](sandbox::Realm& realm) {
                return std::pair{sandbox::amountOf(realm, counter.resource),
                                 sandbox::capacityOf(realm, counter.resource)};
            });
            const std::string bar = counter.bar;
            const auto* label = dynamic_cast<engine::Label*>(driver_.find(bar + "/amountLabel"));
            ASSERT_NE(label, nullptr) << bar;
            EXPECT_EQ(label->text(), GraphicUtils::makeMoneyFormatString(held)) << when << ": " << bar;
            const engine::Node* add = driver_.find(bar + "/addButton");
            // A missing button counts as a hidden one. 4700 of 5000 needs it visible; 5000 or 5200
            // of 5000 needs it gone or hidden.
            EXPECT_EQ(add != nullptr && add->isVisible(), held < capacity)
                << when << ": " << bar << " holds " << held << " of " << capacity;
        }
    }

    void buyTheFrontOffer() {
        driver_.tap("contextActionButton");
        auto& cards = driver_.wait<ContextActionTable>("ContextActionTable");
        for (const auto& card : cards.getCards()) {
            if (cards.actionViewOnTop(card)) {
                driver_.tap(*card->getBuyButton());
                settle();
                // Ends the loop at one purchase per call, before the cards are read again.
                return;
            }
        }
        FAIL() << "no card in front";
    }

    void closeOffers() {
        while (driver_.shows("ContextActionTable")) {
            driver_.back();
            settle();
        }
    }

    void choose(int id, const std::string& action) {
        CityBuildingView& view = *city().getBuildingByID(id)->getBuildingView();
        // The look must come before toWorld, because moving the layer changes where the building
        // stands on screen.
        CityView::current()->getZoomedLayer()->fastLookTo(view.position());
        driver_.tap(view.toWorld({0, 20}));
        driver_.advance(0.4f);
        driver_.tap("BuildingContextMenu/" + action);
        settle();
        driver_.advance(0.2f);
    }

    void restart() {
        game_.app().onRestart();
        engine::TouchDispatcher::instance().cancelTouches();
        // Seeing the loading scene first shows that the old city has gone before awaitCity looks
        // for the new one.
        driver_.wait("LoadingScene");
        awaitCity();
    }
};

TEST_F(StoresJourney, TheCountersShowWhatTheStoresHoldThroughBundlesANewCapacityAndARestart) {
    enterCity();
    expectCountersAgree("at the start");

    choose(kTreasury, "Upgrade");
    driver_.tap("commonStateUpgradeButton");
    settle();
    ASSERT_EQ(server().received<proto::CBUpgrade_in>().size(), 1u);
    expectCountersAgree("once the treasury's upgrade is paid");

    // The warrior's bundle comes first; the builder's after it brings more gold, ore and wood than there is room for.
    buyTheFrontOffer();
    closeOffers();
    buyTheFrontOffer();
    closeOffers();
    ASSERT_EQ(server().received<proto::ConfirmPayment_in>().size(), 2u);
    // Without a full gold store the next check would not cover the hidden add button for gold.
    ASSERT_TRUE(server().with([](sandbox::Realm& realm) {
        return sandbox::amountOf(realm, cm::GOLD) >= sandbox::capacityOf(realm, cm::GOLD);
    })) << "the gold store is full";
    shot("stores-after-the-bundles");
    expectCountersAgree("after the bundles into nearly full stores");

    // Read while the upgrade still runs; read after its end, the wait below would want yet another
    // level.
    const int level = city().getBuildingByID(kTreasury)->getLevel();
    driver_.waitUntil([&] { return city().getBuildingByID(kTreasury)->getLevel() > level; });
    // The new capacity shows before anything else comes in: the full gold store has room again.
    expectCountersAgree("at the treasury's new level");

    restart();
    expectCountersAgree("after a restart");
}

}  // namespace
