#include <gmock/gmock.h>

#include "logic/analytics/GameAnalyticsAdapter.h"
#include "logic/core/Logger.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/JavaClasses.h"
#include "support/LogicTest.h"

using namespace std::string_literals;
using testing::HasSubstr;

class LoggerTest : public LogicTest {
protected:
    using Calls = std::vector<std::vector<engine::JavaValue>>;

    Calls callsTo(const char* method) { return java().callsTo(javaClass::kGameAnalytics, method); }
};

TEST_F(LoggerTest, WritesLabelMessageAndPlaceAndCutsOnlyTheMessage) {
    Logger::getInstance().log("s", "f", 7, Logger::LogLevel::WARNING, "x%d", 1);
    Logger::getInstance().log("s", "f", 8, Logger::LogLevel::DEBUG, "%s", std::string(20000, 'y').c_str());
    EXPECT_THAT(console(), HasSubstr("WARNING | x1 [s:7 f]"));
    // The label is right-aligned to seven characters. Only the message is cut, to 16383
    // characters, so the place after it survives.
    EXPECT_THAT(console(), HasSubstr("  DEBUG | " + std::string(16383, 'y') + " [s:8 f]"));
}

TEST_F(LoggerTest, OutsideDebugModeIsSilentButStillTracksWarningsAndWorse) {
    java().define(javaClass::kAppUtil, "isDebugMode", [] { return false; });
    // Reads the Java answer defined above, so it has to come after that definition and before the
    // first log call.
    ApplicationMetrics::determineDebugMode();
    const std::string before = console();

    LOG_DEBUG("d");
    LOG_INFO("i");
    LOG_WARNING("w");
    LOG_ERROR("e");
    LOG_FATAL("f");
    EXPECT_EQ(console(), before);
    EXPECT_EQ(callsTo("trackError"), (Calls{{3, "w"s}, {4, "e"s}, {5, "f"s}}));
}

TEST_F(LoggerTest, NamedEventsCrossAsOneIdAndAWholeValue) {
    trackEvent({"preloader", "steps", "load_config"});
    // The value crosses as a 32-bit integer: -2.9 is cut towards zero to -2, and 1e18 stops at
    // INT32_MAX.
    trackEvent({"a"}, -2.9);
    trackEvent({"b"}, 1e18);
    EXPECT_EQ(callsTo("trackEvent"), (Calls{{"preloader:steps:load_config"s}}));
    EXPECT_EQ(callsTo("trackEventWithValue"), (Calls{{"a"s, -2}, {"b"s, INT32_MAX}}));
}
