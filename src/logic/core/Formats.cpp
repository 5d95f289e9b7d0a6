/*
 * Writes amounts, points in time and durations for display, taking the month names and the units
 * from `TextSource`.
 */
#include "logic/core/Formats.h"

#include <algorithm>
#include <cinttypes>
#include <ctime>

#include "logic/core/StringUtils.h"
#include "logic/core/TextSource.h"

namespace GraphicUtils {
namespace {

constexpr TextId kMonthTexts[] = {28521, 28525, 28528, 28532, 28535, 28538, 28542, 28545, 28550, 28553, 28556, 28559};

/// Anything longer reads "+d".
constexpr int64_t kMaxDays = 5999;

}  // namespace

std::string makeMoneyFormatString(int64_t amount, const std::string& separator, int power) {
    uint64_t divisor = 10;
    // The cap of 19 keeps the divisor at 10^19 or less, the largest power of ten that fits 64
    // unsigned bits. A power below 2 gives groups of one digit.
    for (int i = 1; i < std::min(power, 19); ++i) {
        divisor *= 10;
    }

    // Negating after the cast also gives the right magnitude for the lowest `int64_t`, which has
    // no positive counterpart.
    uint64_t rest = amount < 0 ? -static_cast<uint64_t>(amount) : amount;
    std::string groups;
    for (; rest >= divisor; rest /= divisor) {
        // Groups are put in front, lowest first: 1234567 gives " 567", then " 234 567", and leaves
        // 1 for the head.
        groups.insert(0, separator + stringFormat("%03" PRIu64, rest % divisor));
    }
    return (amount < 0 ? "-" : "") + std::to_string(rest) + groups;
}

std::string makeDateFormatString(int64_t time, bool inMilliseconds, bool showTime, bool showDate) {
    const std::time_t seconds = inMilliseconds ? time / 1000 : time;
    std::tm local{};
    // `localtime_r` need not look at the zone setting again by itself, so a change of zone is
    // picked up here.
    tzset();
    if (!localtime_r(&seconds, &local)) {
        return {};
    }

    std::vector<std::string> parts;
    if (showDate) {
        parts.push_back(stringFormat("%.2d ", local.tm_mday) + TextSource::get().text(kMonthTexts[local.tm_mon]));
    }
    if (showTime) {
        parts.push_back(stringFormat("%.2d:%.2d", local.tm_hour, local.tm_min));
    }
    return StringUtils::join(parts, " ");
}

std::string makeTimeFormatString(int64_t duration, bool inMilliseconds, int maxParts, bool padded) {
    const int64_t seconds = inMilliseconds ? duration / 1000 : duration;
    const std::pair<int64_t, TextId> units[] = {
        {seconds / 86400, kDaysText},
        {seconds / 3600 % 24, kHoursText},
        {seconds / 60 % 60, kMinutesText},
        {seconds % 60, kSecondsText},
    };

    std::string text;
    for (const auto& [count, unit] : units) {
        if (maxParts <= 0) {
            break;
        }
        // Units of zero are skipped without using up `maxParts`; padded text skips them only
        // before its first unit. With three parts 3605 seconds read "1h 5s", or padded "01h 00m
        // 05s". A negative duration shows no unit and ends as "0".
        if (count <= 0 && (!padded || text.empty())) {
            continue;
        }
        if (!text.empty()) {
            text += ' ';
        }
        // The limit also keeps the cast to `int` in range.
        text += count > kMaxDays ? "+" : stringFormat(padded ? "%.2d" : "%d", static_cast<int>(count));
        text += TextSource::get().text(unit);
        --maxParts;
    }
    return text.empty() ? "0" : text;
}

}  // namespace GraphicUtils
