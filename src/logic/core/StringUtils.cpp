/*
 * Helpers for formatting, splitting, replacing and checking text. They work on bytes, and the case
 * functions handle Russian letters as two-byte UTF-8 sequences, which they swap through the
 * general replace. The regular expression functions share compile, which turns a bad pattern into
 * an empty optional, so that their callers get an empty result instead of an exception.
 */
#include "logic/core/StringUtils.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <regex>

#include "engine/base/Log.h"

std::string stringFormat(const char* format, ...) {
    constexpr int kMaxLength = 102399;

    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);

    // A formatting error gives a negative length, which becomes an empty string. Longer results
    // are cut at kMaxLength bytes.
    std::string text(std::clamp(length, 0, kMaxLength), '\0');
    // The measuring pass has used up the argument list, so it is started again.
    va_start(args, format);
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}

namespace StringUtils {
namespace {

std::optional<std::regex> compile(const std::string& pattern) {
    try {
        return std::regex(pattern, std::regex::extended);
    } catch (const std::regex_error&) {
        engine::trace("Could not compile regular expression!");
        return std::nullopt;
    }
}

}  // namespace

void detail::logCastError(const std::string& text) {
    engine::trace("[textTo] cast error input='%s'", text.c_str());
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    split(text, separator, pieces);
    return pieces;
}

// Adds to what the vector already holds. Empty pieces are kept except after a final separator:
// "a,,b" gives three pieces, "a," gives one, and an empty text none.
void split(const std::string& text, char separator, std::vector<std::string>& pieces) {
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find(separator, start), text.size());
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string replace(std::string text, const std::string& from, const std::string& to, int& count, int limit) {
    count = 0;
    if (from.empty()) {
        return text;
    }

    // Searching a replacement that contains `from` again would never end.
    const bool skipReplacement = to.find(from) != std::string::npos;
    for (size_t at = text.find(from); at != std::string::npos && count < limit; ++count) {
        text.replace(at, from.size(), to);
        // Stepping back finds a match that the replacement has just formed with the text before
        // it: cutting "ab" from "aabb" leaves "ab", which is cut too, for a count of 2.
        at = text.find(from, skipReplacement ? at + to.size() : at - std::min(at, from.size() - 1));
    }
    return text;
}

std::string replace(std::string text, const std::string& from, const std::string& to) {
    int count = 0;
    return replace(std::move(text), from, to, count, INT_MAX);
}

// Without a separator the result is empty, not the path itself.
std::string getFileName(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(separator + 1);
}

const std::map<std::string, std::string>& getCases() {
    static const auto cases = [] {
        constexpr std::string_view kUpper = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
        constexpr std::string_view kLower = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
        constexpr size_t kLetterBytes = 2;
        std::map<std::string, std::string> table;
        for (size_t at = 0; at < kUpper.size(); at += kLetterBytes) {
            table.emplace(kUpper.substr(at, kLetterBytes), kLower.substr(at, kLetterBytes));
        }
        return table;
    }();
    return cases;
}

// The loop leaves Russian letters alone, since every byte of a multi-byte UTF-8 character lies
// above the ASCII range. The table then replaces them letter by letter.
void toLowerCase(std::string& text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c += 'a' - 'A';
        }
    }
    for (const auto& [upper, lower] : getCases()) {
        text = replace(std::move(text), upper, lower);
    }
}

void toUpperCase(std::string& text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c -= 'a' - 'A';
        }
    }
    for (const auto& [upper, lower] : getCases()) {
        text = replace(std::move(text), lower, upper);
    }
}

std::string getSubstringByRegex(const std::string& text, const std::string& pattern, int) {
    const auto expression = compile(pattern);
    std::smatch match;
    return expression && std::regex_search(text, match, *expression) ? match.str() : std::string();
}

std::vector<std::string> getSubstringsByRegex(std::string text, const std::string& pattern) {
    std::vector<std::string> found;
    const auto expression = compile(pattern);
    std::smatch match;
    // An empty match would cut nothing and be found again forever, so it ends the search.
    while (expression && std::regex_search(text, match, *expression) && match.length() > 0) {
        // The match points into the text, so its string has to be copied out before the cut.
        found.push_back(match.str());
        text.erase(text.find(found.back()), found.back().size());
    }
    return found;
}

// Shortens from 10,000 up: 12,345 is "12.3k", 123,456 is "123k" and 2,000,000 is "2kk". One
// decimal is rounded, so 99,999 becomes "100k", while the middle range drops the remainder and
// 199,999 is "199k". Negative amounts are written in full.
std::string getStringByAmount(int64_t amount) {
    const auto inUnits = [amount](double unit) {
        std::string number = stringFormat("%.1f", static_cast<double>(amount) / unit);
        if (number.ends_with(".0")) {
            number.resize(number.size() - 2);
        }
        return number;
    };
    if (amount > 999'999) {
        return inUnits(1e6) + "kk";
    }
    if (amount > 99'999) {
        return std::to_string(amount / 1000) + "k";
    }
    if (amount > 9'999) {
        return inUnits(1e3) + "k";
    }
    return std::to_string(amount);
}

}  // namespace StringUtils

// An empty text counts as a number, as no character fails the test.
bool StringUtil::isNumber(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return isNumber(c); });
}

bool StringUtil::isValidEmailAddress(const std::string& text) {
    if (text.empty() || !isCharacter(text.front())) {
        return false;
    }
    const size_t at = text.rfind('@');
    const size_t dot = text.rfind('.');
    return at != std::string::npos && dot != std::string::npos && dot > at && dot + 1 < text.size();
}
