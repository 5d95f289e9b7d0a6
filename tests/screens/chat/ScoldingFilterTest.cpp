/*
 * Runs chat lines through the filter's two checks, one for refused words and one for too many
 * capitals, each from a table of texts and expected answers.
 */
#include <gtest/gtest.h>

#include "screens/chat/ScoldingFilter.h"

namespace {

// A word that mixes Latin and Cyrillic letters is refused even if harmless, while two words in
// different alphabets may share a line.
TEST(ScoldingFilter, RefusesWholeWordsOfTheListInEitherAlphabetAndAnyCase) {
    const ScoldingFilter filter;
    const struct {
        const char* text;
        bool refused;
    } cases[] = {
        {"", false},
        {"!!! ... ???", false},
        {"hello there", false},
        {"you SHIT", true},
        {"Shit, again", true},
        {"shitake mushrooms", false},  // an entry inside a longer word
        {"ну ты СУКА!", true},
        {"сукаааа", false},
        {"привет всем", false},
        {"hеllo", true},  // a Cyrillic "е" among Latin letters
        {"plan_2 и план_3", false},
        {"\xff\xfe shit", true},  // broken bytes only separate words
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filter.checkString(c.text), c.refused) << c.text;
    }
}

// Three capitals of five letters are too many and two of five are not. Four letters are too few to
// judge, and Cyrillic capitals do not count.
TEST(ScoldingFilter, CountsCapitalsAmongAsciiLetters) {
    const ScoldingFilter filter;
    const struct {
        const char* text;
        bool tooMany;
    } cases[] = {
        {"HELLO", true}, {"HELLo", true}, {"HELlo", true},        {"HeLlo", false},
        {"ABCD", false}, {"ABC", false},  {"ПРИВЕТ ВСЕМ", false}, {"OK ok ok", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filter.checkCaps(c.text), c.tooMany) << c.text;
    }
}

}  // namespace
