#pragma once

#include <climits>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

/// printf into a string of at most 102,399 bytes. For formats written in the code; a downloaded text goes through
/// formatText.
[[gnu::format(printf, 1, 2)]] std::string stringFormat(const char* format, ...);

/// The value as a stream prints it by default.
template <class T>
std::string to_string(const T& value) {
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

namespace StringUtils {

namespace detail {
void logCastError(const std::string& text);
}

/// Every separator ends a piece, which may be empty; what follows the last one is a piece only if it is not empty.
std::vector<std::string> split(const std::string& text, char separator);
void split(const std::string& text, char separator, std::vector<std::string>& pieces);

template <class Range>
std::string join(const Range& parts, const std::string& separator) {
    std::ostringstream stream;
    const char* before = "";
    for (const auto& part : parts) {
        stream << std::exchange(before, separator.c_str()) << part;
    }
    return stream.str();
}

/// Replaces at most `limit` occurrences and sets `count` to their number. One that a replacement forms together with
/// its neighbours is replaced too, unless `to` contains `from`.
std::string replace(std::string text, const std::string& from, const std::string& to, int& count, int limit);
std::string replace(std::string text, const std::string& from, const std::string& to);

/// The part after the last "/" or "\"; empty when there is neither.
std::string getFileName(const std::string& path);

/// Upper-case to lower-case letters of the Russian alphabet.
const std::map<std::string, std::string>& getCases();
/// These change ASCII and Russian letters only.
void toLowerCase(std::string& text);
void toUpperCase(std::string& text);

/// The first match of a POSIX extended expression, whole; `index` is not consulted.
std::string getSubstringByRegex(const std::string& text, const std::string& pattern, int index = 0);
/// Takes matches out of the text, one after another, until none is left.
std::vector<std::string> getSubstringsByRegex(std::string text, const std::string& pattern);

/// A compact amount for buttons and badges: "9999", "12.3k", "123k", "1.5kk".
std::string getStringByAmount(int64_t amount);

}  // namespace StringUtils

/// The number at the start of the text, as a stream reads it; 0 when there is none.
template <class T>
T textTo(const std::string& text) {
    std::istringstream stream(text);
    if (T value{}; stream >> value) {
        return value;
    }
    StringUtils::detail::logCastError(text);
    return T{};
}

/// Checks on ASCII characters, whatever the locale.
namespace StringUtil {

constexpr bool isCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool isNumber(char c) {
    return c >= '0' && c <= '9';
}
/// True when every byte is a digit, and so for an empty text.
bool isNumber(const std::string& text);
bool isValidEmailAddress(const std::string& text);

}  // namespace StringUtil

namespace ProtoBufUtils {

template <class T, template <class> class RepeatedField>
std::vector<T> convertRepeatedFieldToVector(const RepeatedField<T>& field) {
    return {field.begin(), field.end()};
}

}  // namespace ProtoBufUtils
