/*
 * Checks how the market's manager works out its stock, its points and the state of an exchange.
 * Each test puts a city with wood and one gold resupply process into the client, adds price
 * records where a pair is to be exchanged, and then asks the manager. For an exchange the calls go
 * in order: refreshData, activateManager, a source from the warehouse, then a target from the
 * market.
 */
#include "market.pb.h"
#include "static.pb.h"

#include "logic/model/Client.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/TimeModel.h"
#include "logic/model/market/MarketModel.h"
#include "screens/market/MarketWindowManager.h"
#include "support/LogicTest.h"
#include "support/Messages.h"

namespace {

constexpr int64_t kHourMs = 3'600'000;

class MarketWindowManagerTest : public LogicTest {
protected:
    // The manager_ member is built before this body runs, so its constructor can't count on the
    // clock set here. A fixed clock makes the growth since a start time exact.
    MarketWindowManagerTest() { Game::getModel()->getTimeModel()->updateServerTime(kStartTimeMs); }

    /// A city whose market resupplies gold with these fields.
    static void marketWithGold(const std::string& process) {
        // Sets up the country anew on each call, so one test can run through several processes.
        // The caller's text is pasted inside the processes block and must hold fields of that
        // block, with balanced braces.
        Client::sharedInstance()->initCountry(message<go::Country>(
            "cities { id: 0 accounts { resource: WOOD count: 1000 } "
            "building { id: 5 buildingTypeId: 43693771 level: 1 processes { id: \"gold\" processType: MARKET_RESUPPLY "
            "spec: 2 " +
            process + " } } }"));
    }
    static void rates(const std::string& records) {
        Game::getModel()->getMarketModel()->updateStaticData(message<go::VersionData>(records).market_prices());
    }

    std::shared_ptr<MarketWindowManager> manager_ = std::make_shared<MarketWindowManager>(Game::getModel());
};

TEST_F(MarketWindowManagerTest, TheStockGrowsFromItsStartUpToItsCapacity) {
    struct Case {
        const char* what;
        std::string process;
        int64_t stock;
    };
    // Evaluated from left to right, the offset is 10 800 000 / 2 = 5 400 000 ms. A bracketed (3 /
    // 2) would be 1 and give one hour.
    const std::string ninetyMinutesAgo = "startTimeMs: " + std::to_string(kStartTimeMs - kHourMs * 3 / 2);
    // In 1.5 hours a speed of 33.3 an hour adds 49.95 to 100, and 149.95 is cut to 149, not
    // rounded. The same growth stops at a capacity of 120. Before the start time the start value
    // holds as it is, even 1500 over a capacity of 1000.
    const Case cases[] = {
        {"grown",
         ninetyMinutesAgo + " startValue: 100 maxCapacity: 1000 futureSpeed { time: 0 speed: 33 speedFloat: 33.3 }",
         149},
        {"capped",
         ninetyMinutesAgo + " startValue: 100 maxCapacity: 120 futureSpeed { time: 0 speed: 33 speedFloat: 33.3 }",
         120},
        {"not begun", "startTimeMs: " + std::to_string(kStartTimeMs + 1000) + " startValue: 1500 maxCapacity: 1000",
         1500},
        {"without a speed", ninetyMinutesAgo + " startValue: 100 maxCapacity: 1000", 100},
    };
    for (const Case& each : cases) {
        marketWithGold(each.process);
        EXPECT_EQ(manager_->calculateMarketResourceCount(cm::GOLD), each.stock) << each.what;
        EXPECT_EQ(manager_->calculateMarketResourceCount(cm::ORE), 0) << "no resupply of ore";
    }
}

TEST_F(MarketWindowManagerTest, ARateOfNothingAllowsNoPoints) {
    marketWithGold("startTimeMs: 1 startValue: 500 maxCapacity: 1000");
    rates(
        R"(market_prices { id: 7 from { type: OT_RESOURCE spec: 4 } to { type: OT_RESOURCE spec: 2 } stat { value: 0 } }
             market_prices { id: 8 from { type: OT_RESOURCE spec: 4 } to { type: OT_RESOURCE spec: 3 }
                             stat { value: 10 valueDivider: 0 } })");
    manager_->refreshData();
    manager_->activateManager();
    manager_->setSelectedWarehouseResourceItem(cm::WOOD);
    // Gold meets a rate of 0 and ore a divider of 0. Both pairs must come out as no points, and
    // updateSoft may not open the exchange afterwards.
    for (const cm::Resource target : {cm::GOLD, cm::ORE}) {
        manager_->setSelectedMarketResourceItem(target);
        EXPECT_EQ(manager_->getMaxPoint(), 0);
        EXPECT_EQ(manager_->getMaxAvailablePoint(), 0);
        EXPECT_EQ(manager_->getCurrentPoints(), 0);
        EXPECT_FALSE(manager_->isExchangeAvailable());
        manager_->updateSoft();
        EXPECT_FALSE(manager_->isExchangeAvailable());
    }
    manager_->deactivateManager();
}

TEST_F(MarketWindowManagerTest, TheTargetChosenAsSourceTakesBackTheExchange) {
    marketWithGold("startTimeMs: 1 startValue: 500 maxCapacity: 1000");
    rates(R"(market_prices { id: 7 from { type: OT_RESOURCE spec: 4 } to { type: OT_RESOURCE spec: 2 }
                             stat { value: 100 valueDivider: 10 } })");
    manager_->refreshData();
    manager_->activateManager();
    // The reference is taken once and read to the end, so the manager has to update this object in
    // place instead of swapping in another.
    const auto& data = *manager_->getViewData();
    EXPECT_FALSE(data.marketGoldItemPanelData->isEnabled()) << "a target only after a source";
    manager_->setSelectedWarehouseResourceItem(cm::WOOD);
    manager_->setSelectedMarketResourceItem(cm::GOLD);
    ASSERT_TRUE(data.isExchangePrepared);
    EXPECT_EQ(manager_->getCurrentPriceId(), 7);

    // Gold is the target at this point. Taking it as the source clears the target, closes gold as
    // a target and leaves wood open as one.
    manager_->setSelectedWarehouseResourceItem(cm::GOLD);
    EXPECT_EQ(manager_->getTargetResource(), cm::RES_UNKNOWN);
    EXPECT_FALSE(data.isExchangePrepared);
    EXPECT_FALSE(data.isExchangeAvailable) << "the points of the last pair are not to be sent";
    EXPECT_FALSE(data.isWarningVisible);
    EXPECT_TRUE(data.marketSelectedResourcePanelData->getIconName().empty());
    EXPECT_FALSE(data.marketGoldItemPanelData->isEnabled());
    EXPECT_TRUE(data.marketWoodItemPanelData->isEnabled());
    manager_->updateSoft();
    EXPECT_FALSE(data.isExchangeAvailable);
    manager_->deactivateManager();
}

}  // namespace
