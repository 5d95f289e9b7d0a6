/*
 * Checks what the settings hold at first start, after a save and after a restart. Fresh Settings
 * objects read what earlier ones stored, so a value held only in memory shows up as lost.
 */
#include "logic/platform/JavaClasses.h"
#include "logic/platform/Settings.h"
#include "support/LogicTest.h"

using SettingsTest = LogicTest;

TEST_F(SettingsTest, TheFirstLanguageFollowsTheDevice) {
    const std::pair<std::string, std::string> cases[] = {
        {"kk", "ru"}, {"uk", "uk"}, {"de", "de"}, {"it", "en"}, {"", "en"}};
    for (const auto& row : cases) {
        java().defineInstance("java/util/Locale", "getLanguage", [&] { return row.first; });
        EXPECT_EQ(Settings().getLanguage(), row.second) << row.first;
    }
}

TEST_F(SettingsTest, OnlySavedValuesSurviveARestart) {
    Settings before;
    EXPECT_EQ(before.getStaticVersion(), Settings::kNoVersion);
    before.setLanguage("fr");
    before.setStaticVersion(12);
    before.setMusicEnable(false);
    before.setNewsLastShowMs(kStartTimeMs);
    before.setSocialId("vk1");
    before.saveSettings();
    // Changed after the save, so the restart must bring sound back on.
    before.setSoundEnable(false);
    reopenStores();

    const Settings after;
    EXPECT_EQ(after.getLanguage(), "fr");
    EXPECT_EQ(after.getStaticVersion(), 12);
    EXPECT_FALSE(after.getMusicEnable());
    EXPECT_EQ(after.getNewsLastShowMs(), kStartTimeMs);
    EXPECT_EQ(after.getSocialId(), "vk1");
    EXPECT_TRUE(after.getSoundEnable());
}

TEST_F(SettingsTest, EachLanguageKeepsItsOwnCachedVersion) {
    Settings settings;
    settings.setCurrentLanguageVersion(7);
    settings.saveSettings();
    settings.setLanguage("de");
    settings.saveSettings();
    // The saved language is now de, which has no version of its own; the 7 stays filed under en.
    EXPECT_EQ(Settings().getCurrentLanguageVersion(), Settings::kNoVersion);
    settings.setLanguage("en");
    EXPECT_EQ(settings.getCurrentLanguageVersion(), 7);
}

TEST_F(SettingsTest, SessionsAreCountedUntilTheRateSession) {
    Settings().saveSettings();
    Settings second;
    second.setRateSession(true);
    second.saveSettings();
    // The third object finds the rate session already set and leaves the count at 2.
    EXPECT_EQ(Settings().getRateSessionCounter(), 2);
}

TEST_F(SettingsTest, TheNewVersionNoticeBelongsToOneBuild) {
    java().define(javaClass::kActivity, "getBuild", [] { return "123-beta"; });
    Settings settings;
    EXPECT_FALSE(settings.isNewVersionAvailable());
    // Only the leading number of the build counts: 123 is below the maximum of 124, so an update
    // exists, yet it meets the minimum and is not outdated.
    settings.setVersionMin(123);
    settings.setVersionMax(124);
    EXPECT_TRUE(settings.isNewVersionAvailable());
    EXPECT_FALSE(settings.isCurrentVersionOutdated());

    // Stored at once, without saveSettings, and tied to build 123, so moving to 124 shows the
    // notice again.
    settings.setIsShowNewVersion(false);
    EXPECT_FALSE(Settings().getIsShowNewVersion());
    java().define(javaClass::kActivity, "getBuild", [] { return "124"; });
    EXPECT_TRUE(Settings().getIsShowNewVersion());
}
