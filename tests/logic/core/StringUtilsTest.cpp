/*
 * Checks the helpers for text: splitting, replacing, letter case, number reading, regular
 * expressions, short amounts, Base64 and the printf-like formatter. Bad input is expected to give
 * an empty, zero or unchanged result instead of an exception.
 */
#include <gtest/gtest.h>

#include "logic/core/Base64.h"
#include "logic/core/FormatText.h"
#include "logic/core/StringUtils.h"

using namespace StringUtils;
using Strings = std::vector<std::string>;

TEST(StringUtils, SplitKeepsEmptyPiecesExceptTheLast) {
    EXPECT_EQ(split("", ','), Strings{});
    EXPECT_EQ(split(",a,,b,", ','), (Strings{"", "a", "", "b"}));
    EXPECT_EQ(join(Strings{"", "a", "b"}, ":"), ":a:b");
    EXPECT_EQ(join(std::vector<int64_t>{1, 2, 3}, ","), "1,2,3");
}

TEST(StringUtils, ReplaceFindsOccurrencesItFormsAndAlwaysEnds) {
    // Removing the inner ".png" joins "a.p" and "ng" into a new ".png", which goes too.
    EXPECT_EQ(replace("a.p.pngng", ".png", ""), "a");
    // The replacement contains the searched text, so what was just inserted must not be searched
    // again, or the loop would not end.
    EXPECT_EQ(replace("a'b'", "'", "''"), "a''b''");
    EXPECT_EQ(replace("ab", "", "x"), "ab");
    int count = 0;
    EXPECT_EQ(replace("aaa", "a", "b", count, 2), "bba");
    EXPECT_EQ(count, 2);
}

TEST(StringUtils, ChangesTheCaseOfAsciiAndRussianLettersOnly) {
    // "Ё" lies outside the continuous run of the Russian alphabet in Unicode and needs its own
    // handling; "Ä" must stay untouched in both directions.
    std::string text = "ÄBC Ёлка Я";
    toLowerCase(text);
    EXPECT_EQ(text, "Äbc ёлка я");
    toUpperCase(text);
    EXPECT_EQ(text, "ÄBC ЁЛКА Я");
}

TEST(StringUtils, ReadsPartsOfTexts) {
    EXPECT_EQ(getFileName("a/b\\c.png"), "c.png");
    EXPECT_EQ(getFileName("name"), "");
    EXPECT_EQ(textTo<int64_t>(" 42abc"), 42);
    EXPECT_EQ(textTo<int>("abc"), 0);
    EXPECT_EQ(textTo<int>("99999999999"), 0);
    EXPECT_EQ(getSubstringByRegex("a12b3", "[0-9]+"), "12");
    EXPECT_EQ(getSubstringsByRegex("a12b3", "[0-9]+"), (Strings{"12", "3"}));
    // The pattern matches only empty pieces here, and those are left out.
    EXPECT_EQ(getSubstringsByRegex("abc", "x*"), Strings{});
    EXPECT_EQ(getSubstringByRegex("abc", "("), "");
}

TEST(StringUtils, ChecksEmailAddresses) {
    EXPECT_TRUE(StringUtil::isValidEmailAddress("a@b.c"));
    for (const char* address : {"", "1@b.c", "a.b@c", "a@b.", "a@b.c@", "ab.c"}) {
        EXPECT_FALSE(StringUtil::isValidEmailAddress(address)) << address;
    }
}

TEST(StringUtils, FormatsAmountsAndCutsOverlongTexts) {
    // 99999 rounds from 99.999 to "100k", but 999999 is cut to "999k", so no "1000k" appears below
    // a million. Negative amounts are not shortened.
    const std::pair<int64_t, const char*> cases[] = {
        {9999, "9999"},   {10000, "10k"},   {12345, "12.3k"},   {99999, "100k"},
        {999999, "999k"}, {1000000, "1kk"}, {1500000, "1.5kk"}, {-50000, "-50000"},
    };
    for (const auto& [amount, text] : cases) {
        EXPECT_EQ(getStringByAmount(amount), text);
    }
    EXPECT_EQ(stringFormat("%s", std::string(200000, 'x').c_str()), std::string(102399, 'x'));
}

TEST(Base64, UsesTheUrlSafeAlphabetAndStopsAtAnythingElse) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"\xFB", "-w=="}, {"\xFF\xFF", "__8="}, {"abc", "YWJj"}, {"foobar!", "Zm9vYmFyIQ=="}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(base_64::base64_encode(bytes.data(), bytes.size()), text);
        EXPECT_EQ(base_64::base64_decode(text), bytes);
    }
    // One character carries six bits, too few for a byte.
    EXPECT_EQ(base_64::base64_decode("Y"), "");
    EXPECT_EQ(base_64::base64_decode("YW+j"), "a");
    // A byte above 0x7F is negative where char is signed, so it must not become a table index.
    EXPECT_EQ(base_64::base64_decode("YW\xC3j"), "a");
}

TEST(FormatText, FillsPlaceholdersLikePrintf) {
    EXPECT_EQ(formatText("%s has %lld (%+d%%)", std::string("Ann"), int64_t{1} << 40, 5),
              "Ann has 1099511627776 (+5%)");
    // 2.25 is exact in binary, and the tie goes to the even digit: 2.2.
    EXPECT_EQ(formatText("%02d:%.2d %.1f %x", 3, 4u, 2.25f, 255), "03:04 2.2 ff");
    EXPECT_EQ(formatText("%-4s|%4.2s|", "ab", "xyz"), "ab  |  xy|");
    EXPECT_EQ(formatText("%2$s %1$d", 1, "b"), "b 1");
}

TEST(FormatText, SurvivesTextsThatDoNotFitTheArguments) {
    EXPECT_EQ(formatText("%s %d %d %.1f", 7, "seven", 7.9, 7), "7 seven 7 7.0");
    // A placeholder without an argument is copied as it stands.
    EXPECT_EQ(formatText("%d %s %5$d", 1), "1 %s %5$d");
    // Unsupported sequences are copied too and use up no argument, so the 1 is left for the plain
    // "%d".
    EXPECT_EQ(formatText("5% off %n %*d %99999999999d %d%", 1), "5% off %n %*d %99999999999d 1%");
    // 1e300 fits no integer and is written as a floating-point number, and a null text counts as
    // empty.
    EXPECT_EQ(formatText("%d %s", 1e300, static_cast<const char*>(nullptr)), "1e+300 ");
}
