/*
 * Converts attribute strings into typed values. Every getter goes through `string`, which removes
 * the entry, so after all kinds have taken their share `expectEmpty` finds just the names that
 * nobody asked for. Lengths run through `numbers` and `parseLength`, which need the parent's size
 * to be set beforehand if percentages occur.
 */
#include "engine/layout/Properties.h"

#include <charconv>
#include <cmath>

#include "engine/layout/LayoutRegistry.h"

namespace engine {
namespace {

/// A sum of terms such as "100%-20", where a percentage is a share of `whole`.
std::optional<float> parseLength(std::string_view text, float whole) {
    const char* next = text.data();
    const char* const end = next + text.size();
    float sum = 0;
    do {
        float term = 0;
        // `from_chars` reads a leading minus but refuses a plus, so the plus is skipped by hand.
        // With a `whole` of 480, "100%-20" gives 480 for the first term, then reads -20, and the
        // sum is 460. The finite check is there because `from_chars` also accepts "inf" and "nan".
        const auto [after, error] = std::from_chars(next != end && *next == '+' ? next + 1 : next, end, term);
        if (error != std::errc() || !std::isfinite(term)) {
            return std::nullopt;
        }
        const bool share = after != end && *after == '%';
        sum += share ? term * whole / 100 : term;
        next = share ? after + 1 : after;
    } while (next != end && (*next == '+' || *next == '-'));
    // Leftover characters make the text invalid: "20px" stops at the "p" and gives nothing.
    return next == end ? std::optional(sum) : std::nullopt;
}

template <class Integer>
std::optional<Integer> parseInteger(std::string_view text, int base) {
    Integer value = 0;
    const auto [after, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && after == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

}  // namespace

LayoutError Properties::malformed(std::string_view name, std::string_view value) {
    return LayoutError("bad value \"" + std::string(value) + "\" for " + std::string(name));
}

void Properties::expectEmpty() const {
    if (!values_.empty()) {
        throw LayoutError("unknown attribute " + values_.begin()->first);
    }
}

std::optional<std::string> Properties::string(std::string_view name) {
    const auto found = values_.find(name);
    return found == values_.end() ? std::nullopt : std::optional(std::move(values_.extract(found).mapped()));
}

std::optional<std::string> Properties::text(std::string_view name) {
    const auto value = string(name);
    return value ? std::optional(LayoutRegistry::instance().hooks().text(*value)) : std::nullopt;
}

std::optional<SpriteFrame*> Properties::picture(std::string_view name) {
    const auto value = string(name);
    // An empty value is taken but counts as absent, so an element can use it to cancel the picture
    // of its style.
    return value && !value->empty() ? std::optional(LayoutRegistry::instance().hooks().picture(*value)) : std::nullopt;
}

std::optional<bool> Properties::flag(std::string_view name) {
    return choice<bool>(name, {{"true", true}, {"false", false}});
}

std::optional<int> Properties::integer(std::string_view name) {
    const auto value = string(name);
    const auto result = value ? parseInteger<int>(*value, 10) : std::nullopt;
    return value && !result ? throw malformed(name, *value) : result;
}

std::optional<float> Properties::number(std::string_view name) {
    const std::vector<float> values = numbers(name, 1);
    return values.empty() ? std::nullopt : std::optional(values[0]);
}

std::optional<Point> Properties::point(std::string_view name) {
    // The text is doubled rather than the parsed number, so that a percentage is resolved once per
    // axis: "50%" in a parent of 400 by 200 gives 200 and 100.
    if (const auto found = values_.find(name); found != values_.end() && found->second.find(',') == std::string::npos) {
        found->second += "," + found->second;
    }
    const std::vector<float> values = numbers(name, 2);
    return values.empty() ? std::nullopt : std::optional(Point{values[0], values[1]});
}

std::optional<Size> Properties::size(std::string_view name) {
    const auto value = point(name);
    return value ? std::optional(Size{value->x, value->y}) : std::nullopt;
}

std::vector<float> Properties::numbers(std::string_view name, size_t count) {
    const auto value = string(name);
    std::vector<float> result;
    if (!value) {
        return result;
    }
    // The added comma closes the last entry, so the loop treats it like the others.
    std::string text = *value + ",";
    std::erase(text, ' ');
    for (size_t begin = 0, end; (end = text.find(',', begin)) != std::string::npos; begin = end + 1) {
        // Entries alternate between the axes: the first, third and so on are shares of the width,
        // the others of the height.
        const float whole = result.size() % 2 == 0 ? parentSize_.width : parentSize_.height;
        const auto length = parseLength(std::string_view(text).substr(begin, end - begin), whole);
        result.push_back(length ? *length : throw malformed(name, *value));
    }
    return result.size() == count ? result : throw malformed(name, *value);
}

std::optional<Rgba> Properties::color(std::string_view name) {
    const auto value = string(name);
    if (!value) {
        return std::nullopt;
    }
    // A colour without alpha becomes opaque: "#ff8000" turns into "#ff8000ff", whose upper 24 bits
    // are the colour and whose low byte, 255, is the alpha.
    const std::string full = value->size() == 7 ? *value + "ff" : *value;
    const auto bits = full.size() == 9 && full[0] == '#' ? parseInteger<uint32_t>(full.substr(1), 16) : std::nullopt;
    if (!bits) {
        throw malformed(name, *value);
    }
    const Color color = Color::fromHex(*bits >> 8);
    return Rgba{color.r, color.g, color.b, static_cast<uint8_t>(*bits)};
}

}  // namespace engine
