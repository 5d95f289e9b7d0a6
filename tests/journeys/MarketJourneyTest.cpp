/*
 * Drives the market window by taps and checks its labels, its exchange button and the message that
 * reaches the server. The fixture fixes stock, rate and stores in the realm before enterCity, so
 * each expected number follows from them by arithmetic. Helpers open the window from the city and
 * read its nodes by name. The tests pick a source in the stores first and a target in the market
 * second, since a target alone cannot be tapped.
 */
#include <gmock/gmock.h>

#include "market_command.pb.h"

#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "sandbox/Economy.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/market/MarketWindow.h"
#include "support/JourneyTest.h"
#include "ui/window/button/LabelButton.h"

namespace {

constexpr int kMarket = 141;
constexpr int kGoldMine = 6;
// Id of the price entry whose rate the fixture sets, and which the exchange must name as its
// price_id.
constexpr int64_t kWoodForGold = 26002;

/// The market of the sample city, with a stock of gold that does not grow, a rate of 10 gold for 100 wood, and stores
/// that take only 20 more gold.
class MarketJourney : public JourneyTest {
protected:
    MarketJourney() {
        server().with([](sandbox::Realm& realm) {
            realm.city().clear_walkers();
            auto& buildings = *realm.city().mutable_building();
            // Without the mine the city does not dig gold, which would eat into the room of 20
            // that the tests count on.
            buildings.erase(std::remove_if(buildings.begin(), buildings.end(),
                                           [](const go::Building& building) { return building.id() == kGoldMine; }),
                            buildings.end());
            // Looked up only after the erase, which shifts the later buildings and could leave an
            // earlier reference on another one.
            go::Building& market = *sandbox::findById(buildings, kMarket);
            market.clear_processes();
            pb::process::Process& gold = *market.add_processes();
            gold.set_id("market:gold");
            gold.set_processtype(pb::process::MARKET_RESUPPLY);
            gold.set_spec(cm::GOLD);
            gold.set_buildingid(kMarket);
            gold.set_cityid(0);
            gold.set_starttimems(realm.nowMs());
            gold.set_startvalue(50);
            gold.set_maxcapacity(1000);
            // At speed 0 the stock stays at its start value of 50, however long the test runs.
            gold.add_futurespeed()->set_speedfloat(0);
            auto& rate = *sandbox::findById(*realm.world().data.mutable_market_prices(), kWoodForGold)->mutable_stat();
            rate.set_value(100);
            rate.set_valuedivider(10);
            for (cm::Account& account : *realm.city().mutable_accounts()) {
                if (account.resource() == cm::WOOD) {
                    account.set_count(1000);
                } else if (account.resource() == cm::GOLD) {
                    // Written as a distance from the capacity, so the room is 20 whatever the
                    // stores of the sample city hold.
                    account.set_count(sandbox::capacityOf(realm, cm::GOLD) - 20);
                }
            }
        });
    }

    static CityView& scene() { return *CityView::current(); }
    static City& city() { return *Client::sharedInstance()->getCurCity(); }

    // Needs enterCity first, as it works on the building's view. The tap point is computed after
    // the camera has moved, because the view's place on screen changes with it.
    void openMarket() {
        CityBuildingView& view = *city().getBuildingByID(kMarket)->getBuildingView();
        scene().getZoomedLayer()->fastLookTo(view.position());
        driver_.advance(0.2f);
        shot("city-market");
        driver_.tap(view.toWorld({0, 20}));
        driver_.advance(0.4f);
        press("BuildingContextMenu/Trade");
    }

    // Taps, then lets the game settle and runs 0.2 s more, so that the next check reads the window
    // after it has reacted.
    void press(const std::string& name) {
        driver_.tap(name);
        settle();
        driver_.advance(0.2f);
    }

    // A missing label, or a node of another type, gives "(none)", so the comparison fails with a
    // readable value and no null is followed.
    std::string text(const std::string& name) {
        const auto* label = dynamic_cast<const engine::Label*>(driver_.find(name));
        return label ? std::string(label->text()) : "(none)";
    }
    bool shows(const std::string& name) { return driver_.shows(name); }
    // Also false when there is no such button, so a false result alone does not prove that a
    // disabled button is on screen.
    bool exchangeEnabled() {
        const auto* button = dynamic_cast<const LabelButton*>(driver_.find("doButton"));
        return button && button->isEnabled();
    }
};

TEST_F(MarketJourney, TradesWoodForGoldWithinTheStores) {
    enterCity();
    ASSERT_EQ(city().getResourceCapacity(cm::GOLD) - city().getCurrentAmount(cm::OT_RESOURCE, cm::GOLD), 20);
    openMarket();
    ASSERT_TRUE(shows("MarketWindow"));
    EXPECT_FALSE(exchangeEnabled());
    EXPECT_FALSE(shows("choiceSliderBar"));
    EXPECT_THROW(driver_.tap("marketGoldItemPanel"), drive::Failure) << "a target before a source";
    shot("market");

    press("warehouseWoodItemPanel");
    press("marketGoldItemPanel");
    // The window starts at the largest exchange that fits: the room of 20 takes 2 lots of 10 gold,
    // while 1000 wood would pay for 10 lots and the stock of 50 would cover 5.
    EXPECT_EQ(text("warehouseSelectedResourcePanel/countLabel"), "200");
    EXPECT_EQ(text("marketSelectedResourcePanel/countLabel"), "20");
    EXPECT_EQ(text("priceSpentLabel"), "100");
    EXPECT_EQ(text("priceRewardLabel"), "10");
    EXPECT_TRUE(exchangeEnabled());
    EXPECT_FALSE(shows("warningLabel"));
    shot("market-prepared");

    // Two steps up make 4 lots, 400 wood for 40 gold. The market still has that much, but the
    // stores take only 20, hence the warning.
    press("choiceSliderBar/incrementButton");
    press("choiceSliderBar/incrementButton");
    EXPECT_EQ(text("warehouseSelectedResourcePanel/countLabel"), "400");
    EXPECT_EQ(text("marketSelectedResourcePanel/countLabel"), "40");
    EXPECT_TRUE(shows("warningLabel"));
    EXPECT_FALSE(exchangeEnabled());
    shot("market-warning");

    press("choiceSliderBar/decrementButton");
    press("choiceSliderBar/decrementButton");
    ASSERT_TRUE(exchangeEnabled());
    press("doButton");
    const auto exchanges = server().received<proto::MarketExchange_in>();
    ASSERT_EQ(exchanges.size(), 1u);
    EXPECT_EQ(exchanges[0].price_id(), kWoodForGold);
    // The count is in lots, not in wood or gold: 2 lots are 200 wood for 20 gold.
    EXPECT_EQ(exchanges[0].count(), 2);
    driver_.advance(1);
    settle();
    // 1000 wood less 200 leaves 800, and below, the market's 50 gold less 20 leaves 30.
    EXPECT_EQ(city().getCurrentAmount(cm::OT_RESOURCE, cm::WOOD), 800);
    EXPECT_EQ(text("marketGoldItemPanel/countLabel"), "30");
    EXPECT_EQ(text("warehouseSelectedResourcePanel/countLabel"), "0") << "the stores are full";
    EXPECT_FALSE(exchangeEnabled());

    press("closeButton");
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(MarketJourney, ChoosingTheTargetAsSourceTakesBackTheExchange) {
    enterCity();
    openMarket();
    press("warehouseWoodItemPanel");
    press("marketGoldItemPanel");
    ASSERT_TRUE(exchangeEnabled());
    // Gold was the target until now; as the source it leaves the window without a pair, so the
    // slider goes too.
    press("warehouseGoldItemPanel");
    EXPECT_FALSE(exchangeEnabled()) << "the previous pair's exchange must not stay on the button";
    EXPECT_FALSE(shows("choiceSliderBar"));
    EXPECT_TRUE(server().received<proto::MarketExchange_in>().empty());
}

/// At the 4:3 of a tablet, where the player met the column of his own stores under the market's name.
class MarketTabletJourney : public MarketJourney {
protected:
    // The base constructor has prepared the realm by now; 2224 by 1668 is exactly 4:3.
    MarketTabletJourney() { engine::Director::instance().setFrameSize({2224, 1668}); }
};

TEST_F(MarketTabletJourney, TheColumnOfTheStoresIsHeadedAsTheStores) {
    enterCity();
    openMarket();
    ASSERT_TRUE(shows("MarketWindow"));
    shot("market-columns");
    EXPECT_EQ(text("warehouseTitleLabel"), "Your stores") << "the column that the player gives from";
    EXPECT_EQ(text("marketTitleLabel"), "The market offers");
}

}  // namespace
