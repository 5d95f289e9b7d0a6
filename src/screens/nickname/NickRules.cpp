/*
 * Filters nicknames character by character and works out the cost of a change. The functions share
 * no state, and the filters build or return a new string.
 */
#include "screens/nickname/NickRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nickRules {
namespace {

bool isAllowedAscii(char c) {
    return c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

/// A text compares by unsigned bytes, and UTF-8 keeps the order of code points.
bool isAllowedCyrillic(std::string_view pair) {
    // The continuation check is needed besides the range: the bytes D0 FF sort between "А" (D0 90)
    // and "я" (D1 8F) but are not a letter.
    return pair.size() == 2 && pair >= "А" && pair <= "я" && (pair[1] & 0xC0) == 0x80;
}

}  // namespace

std::string keepAllowed(std::string_view text) {
    std::string kept;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isAllowedAscii(text[i])) {
            kept += text[i];
        } else if (isAllowedCyrillic(text.substr(i, 2))) {
            // The increment here skips the pair's second byte, and the loop's own then moves past
            // the pair.
            kept += text.substr(i++, 2);
        }
    }
    return kept;
}

std::string keepFirstSpace(std::string text) {
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    if (const auto first = std::find_if(text.begin(), text.end(), isSpace); first != text.end()) {
        text.erase(std::remove_if(first + 1, text.end(), isSpace), text.end());
    }
    return text;
}

std::string nickPostFilter(std::string_view name) {
    std::string result;
    for (const char c : name) {
        // A space is kept only after another character, so at most one can be left at the end: "
        // a  b " gives "a b".
        if (c != ' ' || (!result.empty() && result.back() != ' ')) {
            result += c;
        }
    }
    if (result.ends_with(' ')) {
        result.pop_back();
    }
    return result;
}

int price(int64_t changesMade, int64_t basePrice, int64_t step) {
    if (changesMade <= 0) {
        return 0;
    }
    constexpr int kMost = std::numeric_limits<int>::max();
    // With a base of 100 and a step of 2, the fifth paid change has (5 - 1) / 2 = 2 doublings and
    // costs 400. A step of zero keeps the base price.
    const auto doublings = static_cast<int>(step == 0 ? 0 : (changesMade - 1) / step);
    return static_cast<int>(std::clamp<double>(std::ldexp(static_cast<double>(basePrice), doublings), 0, kMost));
}

}  // namespace nickRules
