#pragma once

#include <cstdint>
#include <string>

#include "logic/core/TextId.h"

namespace GraphicUtils {

inline constexpr TextId kDaysText{339587};
inline constexpr TextId kHoursText{339590};
inline constexpr TextId kMinutesText{339593};
inline constexpr TextId kSecondsText{339596};

/// The amount in groups of `power` digits: "1 234 567".
std::string makeMoneyFormatString(int64_t amount, const std::string& separator = " ", int power = 3);

/// A time since the epoch in the device's zone: "07 March 18:05".
std::string makeDateFormatString(int64_t time, bool inMilliseconds, bool showTime, bool showDate);

/// At most `maxParts` units of a duration: "1h 1m", or padded "01h 00m 00s"; "0" when there is nothing to show.
std::string makeTimeFormatString(int64_t duration, bool inMilliseconds, int maxParts, bool padded);

}  // namespace GraphicUtils
