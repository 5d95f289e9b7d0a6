#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

/// One argument of formatText. It knows its own type, so the text cannot make it be read as another.
struct FormatArgument {
    template <class T>
    requires std::is_integral_v<T> || std::is_enum_v<T> FormatArgument(T number) {
        if constexpr (std::is_unsigned_v<T>) {
            value = static_cast<uint64_t>(number);
        } else {
            value = static_cast<int64_t>(number);
        }
    }
    FormatArgument(double number) : value(number) {}
    FormatArgument(const char* text) : value(std::string_view(text ? text : "")) {}
    FormatArgument(std::string_view text) : value(text) {}

    std::variant<int64_t, uint64_t, double, std::string_view> value;
};

std::string formatTextWith(std::string_view text, std::initializer_list<FormatArgument> arguments);

/// Fills the printf placeholders ("%d", "%s", "%.1f", "%2$s", ...) of a text that is not trusted, such as a downloaded
/// one. An argument of another type than its placeholder is converted. A placeholder without an argument, "%n" and a
/// stray "%" ("5% off") stay as they are written.
template <class... Args>
std::string formatText(std::string_view text, const Args&... args) {
    return formatTextWith(text, {FormatArgument(args)...});
}
