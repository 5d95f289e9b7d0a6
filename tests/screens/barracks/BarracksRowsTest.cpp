/*
 * Checks how a row of the barracks bounds, starts and announces the recruiting of pikemen. Each
 * test calls `arrange` first, which sets prices and stores on the server, enters the city and
 * builds the window manager; `pikemen` then hands out the refreshed row. The row's states are
 * driven by hand, and the counts, the price and the messages to observers are compared.
 */
#include <gmock/gmock.h>

#include "logic/model/Bill.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/platform/Settings.h"
#include "screens/barracks/BarracksWindowManager.h"
#include "support/JourneyTest.h"

namespace {

namespace stat = pb::statvalue;
using State = BarracksCellManager::State;

// The first two are ids of buildings in the sample city, the next two are ids of types, and the
// last is the knowledge whose level steps hold the pikemen's price and training time.
constexpr int kBarracks = 1;
constexpr int kTreasury = 9;
constexpr int64_t kHallType = 1702;
constexpr int64_t kPikemen = 4993;
constexpr int64_t kPikemanKnowledge = 101;

// Changes only the steps of the given level and does nothing if there is none. A positive divider
// makes the figure a fraction, as 10009 with 10 stands for 1000.9; with 0 the divider stays as it
// was.
void setStat(google::protobuf::RepeatedPtrField<stat::LevelStep>& steps, int level, stat::StatName name, int64_t value,
             int divider = 0) {
    for (stat::LevelStep& step : steps) {
        if (step.level() != level) {
            continue;
        }
        stat::StatValue* found = nullptr;
        for (stat::StatValue& each : *step.mutable_stats()) {
            if (each.statname() == name) {
                found = &each;
            }
        }
        if (!found) {
            found = step.add_stats();
            found->set_statname(name);
            found->set_valuetype(cm::BASE);
        }
        found->set_value(value);
        if (divider > 0) {
            found->set_valuedivider(divider);
        }
    }
}

/// Counts what a row tells its observers.
struct Watcher : BarracksCellManagerObserver {
    // Only changes of state are recorded, in the order in which they are told; the other notices
    // are ignored.
    void changeState(std::shared_ptr<BarracksCellManager>, BarracksCellManager::State state) override {
        states.push_back(state);
    }
    void updateCurrentState() override {}
    void updateRecruitingTime() override {}
    void updateReservedUnitCount() override {}

    std::vector<BarracksCellManager::State> states;
};

class BarracksRows : public JourneyTest {
protected:
    BarracksRows() { Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs); }

    /// Pikemen of `gold` each that train in a second, and a hall that stores 1000.9 gold without the treasury.
    void arrange(int64_t gold) {
        // The account gets 5000 gold, more than the store of 1000.9, so that the store and not the
        // gold at hand sets the bound. Ore costs nothing here and cannot bound the count either.
        // The treasury goes to level 0 so that it adds no room of its own.
        server().with([gold](sandbox::Realm& realm) {
            auto& data = realm.world().data;
            auto& pikemen = *sandbox::findById(*data.mutable_knowledges(), kPikemanKnowledge)->mutable_levelsteps();
            setStat(pikemen, 1, stat::PRODUCTIVITY_UNIT_PRICE_GOLD, gold);
            setStat(pikemen, 1, stat::PRODUCTIVITY_UNIT_PRICE_ORE, 0);
            setStat(pikemen, 1, stat::UNIT_DELIVERY_TIME_SEC, 1);
            setStat(*sandbox::findById(*data.mutable_buildingtypes(), kHallType)->mutable_levelsteps(), 3,
                    stat::GOLD_CAPACITY, 10009, 10);
            sandbox::findById(*realm.city().mutable_building(), kTreasury)->set_level(0);
            for (cm::Account& account : *realm.city().mutable_accounts()) {
                if (account.resource() == cm::GOLD) {
                    account.set_count(5000);
                }
            }
        });
        enterCity();
        manager_ = std::make_shared<BarracksWindowManager>(Game::getModel());
        manager_->setBuildingId(kBarracks);
        manager_->refresh();
    }

    // The refresh brings the row to READY, which the tests take as their starting point. A missing
    // row throws, so callers can use the result without a check for null.
    std::shared_ptr<BarracksCellManager> pikemen() {
        for (const auto& row : manager_->getCellManagerVector()) {
            if (row->getUnitTypeId() == kPikemen) {
                row->refresh();
                return row;
            }
        }
        throw std::runtime_error("no row of pikemen");
    }

    std::shared_ptr<BarracksWindowManager> manager_;
};

// At 100 gold each, a store of 1000 pays for 10 pikemen, while the account alone would pay for 50.
// Choosing starts at that maximum, and the slider ends there.
TEST_F(BarracksRows, TheHallsStoresBoundTheCountByTheirWholeAmount) {
    arrange(100);
    const auto row = pikemen();
    EXPECT_EQ(row->calculateMaxUnitCountToRecruit(), 10);
    row->setState(State::CHOOSING);
    EXPECT_EQ(row->getRecruitUnitCount(), 10);
    EXPECT_EQ(row->getRecruitSliderBarManager()->getMaxValue(), 10);
}

// One pikeman costs 2000 and the store holds 1000, so the maximum is 0. The choice and the slider
// still start at 1, and the bill shows the full price of that one.
TEST_F(BarracksRows, AUnitDearerThanTheStoresAllowStillStartsAtOne) {
    arrange(2000);
    const auto row = pikemen();
    EXPECT_EQ(row->calculateMaxUnitCountToRecruit(), 0);
    row->setState(State::CHOOSING);
    EXPECT_EQ(row->getRecruitUnitCount(), 1);
    EXPECT_EQ(row->getRecruitSliderBarManager()->getValue(), 1);
    EXPECT_DOUBLE_EQ(row->calculatePriceBill(1)->getCountOfBillItem(BillItemType::RESOURCE, cm::GOLD), 2000);
}

// The row is READY already, so setting READY again is not told. Deactivating changes the state in
// silence, and the refresh from INACTIVE back to READY is told again, which leaves CHOOSING and
// READY in the list.
TEST_F(BarracksRows, OnlyARealChangeOfStateIsToldAndDeactivatingTellsNobody) {
    arrange(100);
    const auto row = pikemen();
    auto watcher = std::make_shared<Watcher>();
    row->addObserver(watcher.get());
    row->setState(State::READY);
    EXPECT_TRUE(watcher->states.empty());
    row->setState(State::CHOOSING);
    row->deactivate();
    EXPECT_EQ(row->getState(), State::INACTIVE);
    row->refresh();
    EXPECT_EQ(row->getState(), State::READY);
    EXPECT_THAT(watcher->states, testing::ElementsAre(State::CHOOSING, State::READY));
    // The row was given a bare pointer, so the watcher has to be taken off before it is destroyed
    // at the end of the test.
    row->removeObserver(watcher.get());
}

}  // namespace
