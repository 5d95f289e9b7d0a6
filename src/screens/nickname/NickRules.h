#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// What a nickname may hold, and what changing it costs.
namespace nickRules {

/// Keeps ASCII digits and letters, spaces and the Cyrillic letters from U+0410 to U+044F.
std::string keepAllowed(std::string_view text);
/// Drops all white space after the first.
std::string keepFirstSpace(std::string text);
/// Trims the name and joins its runs of spaces.
std::string nickPostFilter(std::string_view name);

/// In diamonds: nothing for the first change, then `basePrice`, doubled after every `step` paid changes.
int price(int64_t changesMade, int64_t basePrice, int64_t step);

}  // namespace nickRules
