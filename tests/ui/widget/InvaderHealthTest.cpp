/*
 * Checks the text, the bar width and the finish signal of the invader's health display.
 */
#include "support/ViewTest.h"
#include "ui/widget/popup/InvaderHealth.h"

namespace {

using InvaderHealthTest = ViewTest;

TEST_F(InvaderHealthTest, CutsThePercentageAndFinishesAtOnceWhenItsTimeHasPassed) {
    InvaderHealth* health = show(InvaderHealth::load());
    const engine::Node& bar = driver_.wait("invasionProgressHelthLayer");
    // 49.9 percent is cut to 49, not rounded to 50.
    health->setHealth(499, 1000);
    EXPECT_NE(driver_.dump().find("499 / 1000 (49%)"), std::string::npos);
    shot("invader-health");
    health->setHealth(1000, 1000);
    const float full = bar.contentSize().width;
    // The text may pass 100 percent while the bar stays at its full width.
    health->setHealth(1200, 1000);
    EXPECT_NE(driver_.dump().find("1200 / 1000 (120%)"), std::string::npos);
    EXPECT_EQ(bar.contentSize().width, full) << "the bar never leaves its frame";
    health->setHealth(-5, 1000);
    EXPECT_EQ(bar.contentSize().width, 0);
    // A maximum of zero must give an empty bar, not a division by zero.
    health->setHealth(5, 0);
    EXPECT_EQ(bar.contentSize().width, 0);

    int finishes = 0;
    // Connected before the time is set, because the signal fires inside setFinishTime.
    health->finishSignal.connect([&] { ++finishes; });
    health->setFinishTime(ProcessCenter::now() - 1);
    EXPECT_EQ(finishes, 1);
}

}  // namespace
