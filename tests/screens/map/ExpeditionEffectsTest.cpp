/*
 * Loads the expedition smoke, restarts its rotation and reads the angle of both sprites after a
 * fixed time.
 */
#include <gtest/gtest.h>

#include "screens/map/expedition/ExpeditionEffects.h"
#include "support/ViewTest.h"

namespace {

using ExpeditionEffectsTest = ViewTest;

TEST_F(ExpeditionEffectsTest, TheCloudsTurnOppositeWaysAtEighteenDegreesASecond) {
    ExpeditionEffects* smoke = show(ExpeditionEffects::load());
    smoke->setPosition({400, 300});
    // Starting again replaces the turns instead of adding to them.
    smoke->startRotate();
    // 18 degrees a second for 5 s make 90, one sprite each way.
    advance(5);
    EXPECT_NEAR(driver_.wait("spriteSmokeBack").rotation(), 90, 1);
    EXPECT_NEAR(driver_.wait("spriteSmokeFront").rotation(), -90, 1);
    shot("expedition-smoke");
}

}  // namespace
