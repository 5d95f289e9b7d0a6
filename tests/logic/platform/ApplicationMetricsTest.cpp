/*
 * Pins down how addresses get a version token, which device facts come through the Java backend,
 * and how service hosts derive from the configuration URL. The tests swap the backend or write a
 * services file first, then read the static getters.
 */
#include "engine/platform/Files.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/JavaClasses.h"
#include "logic/platform/NativeString.h"
#include "logic/platform/ServiceSettings.h"
#include "support/Environment.h"
#include "support/LogicTest.h"

using ApplicationMetricsTest = LogicTest;

TEST_F(ApplicationMetricsTest, TheVersionTokenGoesBeforeTheFirstDataFolder) {
    EXPECT_EQ(ApplicationMetrics::addVersionTokenToUrl("http://h/gdata/gdata/a", "12"), "http://h/12/gdata/gdata/a");
    // An empty token still adds its slash, hence the double one; a URL without a /gdata folder
    // comes back unchanged.
    EXPECT_EQ(ApplicationMetrics::addVersionTokenToUrl("http://h/gdata", ""), "http://h//gdata");
    EXPECT_EQ(ApplicationMetrics::addVersionTokenToUrl("http://h/data", "12"), "http://h/data");
}

TEST_F(ApplicationMetricsTest, FactsComeFromTheJavaSideOrAreEmpty) {
    // POSIX zone strings count westward, so -5:30 lies east of UTC and gives 5 * 60 + 30 = 330.
    const TimeZone zone("XXX-5:30");
    EXPECT_TRUE(ApplicationMetrics::isDebugMode());
    EXPECT_EQ(ApplicationMetrics::getTimeZoneInMin(), 330);
    EXPECT_EQ(ApplicationMetrics::getSystemLanguageCode(), "en");
    EXPECT_GT(std::stoi(ApplicationMetrics::getBuild()), 0);
    EXPECT_EQ(NativeString::toLowerCase("ÉCOLE Дом\xff"), "école дом\xff");

    engine::Java::setBackend(nullptr);
    // The debug flag is determined afresh once the backend is gone, before it is expected to read
    // false.
    ApplicationMetrics::determineDebugMode();
    EXPECT_FALSE(ApplicationMetrics::isDebugMode());
    EXPECT_EQ(ApplicationMetrics::getTimeZoneInMin(), 0);
    EXPECT_EQ(ApplicationMetrics::getSystemLanguageCode(), "");
    EXPECT_EQ(ApplicationMetrics::getBuild(), "");
    EXPECT_EQ(NativeString::toLowerCase("A"), "");
}

TEST_F(ApplicationMetricsTest, ServicesFollowTheConfigurationHostUnlessStated) {
    data().write("services.json", R"({"configUrl": "http://game/gdata/local.cfg", "supportHost": "https://help"})");
    engine::Files::addSearchPath(data().path());
    EXPECT_EQ(ApplicationMetrics::getConfigUrl(), "http://game/gdata/local.cfg");
    EXPECT_EQ(ServiceSettings::get().ratingsHost, "http://game");
    EXPECT_EQ(ServiceSettings::get().supportHost, "https://help");

    // Switching servers replaces even the support host that services.json stated.
    ServiceSettings::useServer("http://127.0.0.1:4000/gdata/local.cfg");
    EXPECT_EQ(ServiceSettings::get().supportHost, "http://127.0.0.1:4000");
    EXPECT_EQ(ServiceSettings::get().analyticsMirrorUrl, "http://127.0.0.1:4000/api/v1");
}
