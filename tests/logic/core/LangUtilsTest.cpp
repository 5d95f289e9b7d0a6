/*
 * Checks which pack file and which built-in text belong to a language code. The two choices are
 * independent: "uk" shares the Russian pack but gets the English "Yes", and "es" falls back to the
 * default pack.
 */
#include "logic/core/LangUtils.h"
#include "logic/platform/ApplicationMetrics.h"
#include "support/LogicTest.h"

using LangUtilsTest = LogicTest;

TEST_F(LangUtilsTest, FollowsTheLanguageItIsGiven) {
    constexpr TextId kYesText{12407};
    const std::tuple<const char*, const char*, const char*> cases[] = {{"ru", "lang.ru.bin", "Да"},
                                                                       {"uk", "lang.ru.bin", "Yes"},
                                                                       {"de", "lang.de.bin", "Yes"},
                                                                       {"es", "lang.default.bin", "Yes"}};
    for (const auto& [language, pack, yes] : cases) {
        EXPECT_EQ(LangUtils::getLangBinName(language), pack);
        EXPECT_EQ(LangUtils::getPredefinedLocString(kYesText, language), yes);
    }
    // An id without a built-in text gives an empty string, not an error.
    EXPECT_EQ(LangUtils::getPredefinedLocString(1, "en"), "");
    EXPECT_EQ(LangUtils::getNewsBinName(ApplicationMetrics::getPlatform()), "news.GOOGLE.bin");
}
