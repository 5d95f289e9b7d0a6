/*
 * Checks the cells of the fortress screen against static game data, the logged-in player's city
 * and the text on screen. The static helpers for the resupply price and the march time are called
 * directly, while the two row cells are loaded, shown and then read back through their getters and
 * the driver.
 */
#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/rules/StaticData.h"
#include "screens/fortress/MorwickClanViewCell.h"
#include "screens/fortress/MorwickClanViewTopCell.h"
#include "support/OnlineTest.h"
#include "support/ViewTest.h"

namespace {

using pb::constants::GlobalConstants;

constexpr int64_t kStronghold = 9502;

class FortressRowsTest : public Online<ViewTest> {
protected:
    FortressRowsTest() { logIn(); }
};

TEST_F(FortressRowsTest, AResupplyDoublesEveryThirdTime) {
    // Each pair is a counter and its price: counters 0 and 1 cost 6, 2 to 4 cost 12, and 5 starts
    // the next step at 24.
    const std::pair<int, int> prices[] = {{0, 6}, {1, 6}, {2, 12}, {3, 12}, {4, 12}, {5, 24}};
    for (const auto& [counter, price] : prices) {
        EXPECT_EQ(MorwickClanViewTopCell::resupplyPrice(counter), price) << counter;
    }
}

TEST_F(FortressRowsTest, ATypeWithoutTheClansFortressOffersToFindOneAndAnUnknownTypeChangesNothing) {
    auto* row = show(MorwickClanViewCell::load());
    ASSERT_NE(row, nullptr);
    row->initWithTypeOnly(kStronghold);
    EXPECT_EQ(row->getQuality(), 2);
    EXPECT_EQ(row->getDropIcons().size(), 3u);
    EXPECT_EQ(row->getMorwickId(), -1);
    EXPECT_EQ(row->getState(), MorwickClanViewCell::MS_NOT_STARTED);
    EXPECT_TRUE(row->getButtonGo()->isVisible());
    EXPECT_FALSE(row->getButtonResult()->isVisible());
    EXPECT_TRUE(driver_.shows("Stronghold"));

    // Type 1 is the unknown one here, so the row keeps the state and the name that the call before
    // gave it.
    row->initWithTypeOnly(1);
    EXPECT_EQ(row->getState(), MorwickClanViewCell::MS_NOT_STARTED);
    EXPECT_TRUE(driver_.shows("Stronghold"));
}

TEST_F(FortressRowsTest, AMarchToATargetTakesAtLeastTheShortestAndAtMostTheLongestTime) {
    const StaticData& data = StaticData::current();
    const City& city = *Client::sharedInstance()->getCurCity();
    const auto shortest = static_cast<float>(data.getGlobalIntByKey(GlobalConstants::kMinAttackTimeSecFieldNumber));
    const auto longest = static_cast<float>(data.getGlobalIntByKey(GlobalConstants::kMorwickMaxPathTimeSecFieldNumber));
    // A march to the city's own tile has no distance, so the lower limit applies; 500 tiles off on
    // both axes, the upper one does.
    EXPECT_FLOAT_EQ(MorwickClanViewTargetCell::marchSecondsTo(city.getX(), city.getY()), shortest);
    EXPECT_FLOAT_EQ(MorwickClanViewTargetCell::marchSecondsTo(city.getX() + 500, city.getY() + 500), longest);

    auto* row = show(MorwickClanViewTargetCell::load());
    row->initXY(37, 4, 3);
    EXPECT_TRUE(driver_.shows("X:37"));
    EXPECT_TRUE(driver_.shows("3"));
}

}  // namespace
