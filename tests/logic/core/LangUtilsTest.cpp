#include "logic/core/LangUtils.h"
#include "logic/platform/Settings.h"
#include "support/LogicTest.h"

using LangUtilsTest = LogicTest;

TEST_F(LangUtilsTest, FollowsTheLanguageInTheSettings) {
    constexpr TextId kYesText{12407};
    const std::tuple<const char*, const char*, const char*> cases[] = {{"ru", "lang.ru.bin", "Да"},
                                                                       {"uk", "lang.ru.bin", "Yes"},
                                                                       {"de", "lang.de.bin", "Yes"},
                                                                       {"es", "lang.default.bin", "Yes"}};
    for (const auto& [language, pack, yes] : cases) {
        Settings::sharedInstance()->setLanguage(language);
        EXPECT_EQ(LangUtils::getLangBinName(), pack);
        EXPECT_EQ(LangUtils::getPredefinedLocString(kYesText), yes);
    }
    EXPECT_EQ(LangUtils::getPredefinedLocString(1), "");
    EXPECT_EQ(LangUtils::getNewsBinName(), "news.GOOGLE.bin");
}
