/*
 * Checks how amounts, durations and dates become text. The fixture loads a pack with the unit
 * letters and one month name into the static data, and the formatters take their words from there,
 * so a date outside January would find no name.
 */
#include "logic/core/Formats.h"
#include "logic/rules/StaticData.h"
#include "support/Environment.h"
#include "support/LogicTest.h"

using namespace GraphicUtils;

class FormatsTest : public LogicTest {
protected:
    FormatsTest() {
        const std::pair<int64_t, const char*> texts[] = {
            {339587, "d"}, {339590, "h"}, {339593, "m"}, {339596, "s"}, {28521, "January"}};
        go::VersionData pack;
        for (const auto& [id, text] : texts) {
            auto* entry = pack.add_locstrings();
            entry->set_locid(id);
            entry->set_textdata(text);
        }
        StaticData::current().set(pack);
    }
};

TEST_F(FormatsTest, GroupsAmounts) {
    // INT64_MIN is here because its absolute value does not fit into int64_t.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},          {999, "999"},           {1000, "1 000"},
        {-1234, "-1 234"}, {1000001, "1 000 001"}, {INT64_MIN, "-9 223 372 036 854 775 808"}};
    for (const auto& [amount, text] : cases) {
        EXPECT_EQ(makeMoneyFormatString(amount, " ", 3), text);
    }
}

TEST_F(FormatsTest, ShowsTheLargestUnitsOfADuration) {
    // Unpadded texts skip units that are zero (86401 gives "1d 1s"), while padded ones keep them
    // and stop after the given number of parts ("01d 00h").
    const std::tuple<int64_t, int, bool, const char*> cases[] = {
        {0, 2, true, "0"},
        {-61, 2, true, "0"},
        {59, 0, false, "0"},
        {3661, 2, false, "1h 1m"},
        {86401, 2, false, "1d 1s"},
        {86401, 2, true, "01d 00h"},
        {3600, 3, true, "01h 00m 00s"},
        {5999 * 86400, 1, false, "5999d"},
        {6000 * 86400, 1, false, "+d"},
    };
    for (const auto& [seconds, parts, padded, text] : cases) {
        EXPECT_EQ(makeTimeFormatString(seconds, false, parts, padded), text);
        // The same moment in milliseconds; the extra 999 must be cut off, not rounded up to
        // another second.
        EXPECT_EQ(makeTimeFormatString(seconds * 1000 + 999, true, parts, padded), text);
    }
}

TEST_F(FormatsTest, ShowsDatesInTheZoneOfTheDevice) {
    // POSIX zone strings count westwards, so "XYZ-3" lies three hours ahead of UTC: 22:05 on 1
    // January becomes 01:05 on the 2nd.
    const TimeZone zone("XYZ-3");
    EXPECT_EQ(makeDateFormatString(22 * 3600 + 300, false, true, true), "02 January 01:05");
    EXPECT_EQ(makeDateFormatString(60'000, true, true, false), "03:01");
    EXPECT_EQ(makeDateFormatString(0, false, false, true), "01 January");
    EXPECT_EQ(makeDateFormatString(INT64_MAX, false, true, true), "");
}
