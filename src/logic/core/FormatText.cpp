/*
 * Expands a text by parsing each "%" into a `Placeholder` and visiting the argument's variant with
 * it, so that the argument's real type picks the call operator. The format that reaches
 * `stringFormat` is put together from the parsed pieces and a length that fits the number passed.
 * Whatever cannot be parsed or has no argument is copied through as text.
 */
#include "logic/core/FormatText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "logic/core/StringUtils.h"

namespace {

/// Bounds widths and precisions, so that a text cannot ask for megabytes of padding.
constexpr size_t kMaxDigits = 3;

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kSignedConversions = "di";
constexpr std::string_view kUnsignedConversions = "uoxX";
constexpr std::string_view kRealConversions = "fFeEgG";
constexpr std::string_view kTextConversions = "sc";

bool isOneOf(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

// Cuts the longest prefix made of characters from `set`, at most `limit` of them, off the front of
// `text`. If the whole text matches, the search gives `npos` and `limit` bounds the cut.
std::string take(std::string_view& text, std::string_view set, size_t limit) {
    std::string taken(text.substr(0, std::min(text.find_first_not_of(set), limit)));
    text.remove_prefix(taken.size());
    return taken;
}

struct Placeholder {
    size_t position = 0;  ///< Counted from 1; 0 takes the next argument.
    std::string flags;
    std::string width;
    std::string precision;  ///< With its point.
    char conversion = 0;

    /// Reads what follows a "%" and moves `text` past it. The blank is no flag here: it marks a stray "%".
    static std::optional<Placeholder> read(std::string_view& text) {
        Placeholder placeholder;
        // Tried on a copy, because only the "$" tells a position from a width: "2$s" takes
        // argument 2, while the 12 of "12d" is read again as the width.
        std::string_view afterPosition = text;
        if (const auto digits = take(afterPosition, kDigits, kMaxDigits);
            !digits.empty() && afterPosition.starts_with('$')) {
            placeholder.position = std::stoul(digits);
            text = afterPosition.substr(1);
        }
        placeholder.flags = take(text, "-+#0", 4);
        placeholder.width = take(text, kDigits, kMaxDigits);
        placeholder.precision = take(text, ".", 1);
        if (!placeholder.precision.empty()) {
            placeholder.precision += take(text, kDigits, kMaxDigits);
        }
        // Length modifiers are read and dropped, since `print` is given the one that matches the
        // value it passes.
        take(text, "hlLqjzt", 2);

        for (const auto conversions : {kSignedConversions, kUnsignedConversions, kRealConversions, kTextConversions}) {
            if (const auto conversion = take(text, conversions, 1); !conversion.empty()) {
                placeholder.conversion = conversion.front();
                return placeholder;
            }
        }
        return std::nullopt;
    }

    // Pads with blanks by hand, counting bytes. The "0" in front lets `stoul` accept an empty
    // width, and makes a bare "." a precision of zero.
    std::string operator()(std::string_view text) const {
        if (conversion == 's' && !precision.empty()) {
            text = text.substr(0, std::stoul("0" + precision.substr(1)));
        }
        const size_t columns = std::stoul("0" + width);
        const std::string padding(columns - std::min(columns, text.size()), ' ');
        return isOneOf('-', flags) ? std::string(text) + padding : padding + std::string(text);
    }

    std::string operator()(double number) const {
        constexpr double kInt64Range = 9e18;
        if (isOneOf(conversion, kRealConversions)) {
            return print(std::string(1, conversion), number);
        }
        // The comparison is negated so that NaN takes this branch too. Casting NaN or a number
        // outside the range of `int64_t` would be undefined.
        if (conversion == 's' || !(std::abs(number) < kInt64Range)) {
            return (*this)(to_string(number));
        }
        return (*this)(static_cast<int64_t>(number));
    }

    template <std::integral Integer>
    std::string operator()(Integer number) const {
        if (isOneOf(conversion, kRealConversions)) {
            return (*this)(static_cast<double>(number));
        }
        if (conversion == 's') {
            return (*this)(std::to_string(number));
        }
        if (conversion == 'c') {
            return (*this)(std::string(1, static_cast<char>(number)));
        }
        if (conversion == 'u' || isOneOf(conversion, kSignedConversions)) {
            // A negative number stays signed even for "%u", so -1 prints as "-1". Only a
            // `uint64_t` above `LLONG_MAX` needs the unsigned form.
            if (std::cmp_less_equal(number, LLONG_MAX)) {
                return print("lld", static_cast<long long>(number));
            }
            return print("llu", static_cast<unsigned long long>(number));
        }
        // Octal and hexadecimal show the 64-bit pattern: -1 with "%x" gives sixteen "f".
        return print(std::string("ll") + conversion, static_cast<unsigned long long>(number));
    }

    template <class Number>
    std::string print(const std::string& type, Number number) const {
        // With the flag "0", the width "5" and the type "lld" the format is "%05lld", which prints
        // 42 as "00042".
        return stringFormat(("%" + flags + width + precision + type).c_str(), number);
    }
};

}  // namespace

std::string formatTextWith(std::string_view text, std::initializer_list<FormatArgument> arguments) {
    std::string result;
    size_t next = 0;
    for (size_t percent; (percent = text.find('%')) != std::string_view::npos;) {
        result += text.substr(0, percent);
        text.remove_prefix(percent + 1);

        std::string_view rest = text;
        if (const auto placeholder = Placeholder::read(rest)) {
            // An explicit position does not move `next`, so "%2$s %s" shows the second argument
            // and then the first.
            const size_t index = placeholder->position ? placeholder->position - 1 : next++;
            if (index < arguments.size()) {
                result += std::visit(*placeholder, std::data(arguments)[index].value);
                // `text` moves past the placeholder only here. Without an argument the "%" is
                // written below and the characters after it follow as plain text.
                text = rest;
                continue;
            }
        }
        result += '%';
        // "%%" gives a single "%".
        if (text.starts_with('%')) {
            text.remove_prefix(1);
        }
    }
    return result += text;
}
