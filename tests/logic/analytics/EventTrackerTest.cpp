/*
 * Checks that window changes are reported to the Java analytics and the console while a tracker
 * exists.
 */
#include <gmock/gmock.h>

#include "logic/analytics/EventTracker.h"
#include "logic/model/window/WindowModel.h"
#include "logic/platform/JavaClasses.h"
#include "support/LogicTest.h"

using namespace std::string_literals;
using EventTrackerTest = LogicTest;

TEST_F(EventTrackerTest, ReportsWindowsWhileItLives) {
    using Calls = std::vector<std::vector<engine::JavaValue>>;
    const auto windows = std::make_shared<WindowModel>();
    // Opened before the tracker exists, so its opening is not reported, though its closing is.
    windows->pushState(WindowState::TAVERN);
    {
        // The inner scope ends the tracker's life before the market is closed, so that closing
        // leaves no call.
        const WindowModelTracker tracker(windows);
        windows->removeLastState();
        windows->pushState(std::make_shared<WindowState>(WindowState::MARKET, 7));
    }
    windows->removeLastState();

    // A window without an id goes through trackEvent; one with an id passes it along as the value,
    // here 7.
    EXPECT_EQ(java().callsTo(javaClass::kGameAnalytics, "trackEvent"), (Calls{{"window:close:tavern"s}}));
    EXPECT_EQ(java().callsTo(javaClass::kGameAnalytics, "trackEventWithValue"), (Calls{{"window:open:market"s, 7}}));
    EXPECT_THAT(console(), testing::HasSubstr("Open window \"market\" with id = 7 ["));
}
