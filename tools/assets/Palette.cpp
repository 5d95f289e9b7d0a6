/*
 * Mixes colours, converts them to and from "#rrggbb", and looks up the names read from a table.
 * The constructor resolves each row against the rows already stored, so a colour may be defined by
 * an earlier name but not by a later one.
 */
#include "Palette.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace assets {

Color Color::shaded(double amount) const {
    const Color target = amount > 0 ? Color{1, 0.99, 0.92} : Color{0.02, 0.01, 0.05};
    // Amounts beyond 1 in either direction stop at the target colour.
    const double share = std::min(std::abs(amount), 1.0);
    return {std::lerp(r, target.r, share), std::lerp(g, target.g, share), std::lerp(b, target.b, share)};
}

std::string Color::hex() const {
    // Expects components from 0 to 1; for example 0.42 becomes 107, written as 6b.
    const auto byte = [](double component) { return static_cast<unsigned char>(std::lround(component * 255)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(r), byte(g), byte(b));
    return text;
}

Palette::Palette(const fs::path& file) {
    for (const Row& row : readRows(file)) {
        if (row.words.size() != 2) {
            throw SourceError(row.place, "expected a name and a colour");
        }
        if (!colors_.emplace(row.words[0], at(row.words[1], row.place)).second) {
            throw SourceError(row.place, "the colour '" + row.words[0] + "' is defined twice");
        }
    }
}

std::optional<Color> Palette::find(const std::string& text) const {
    if (const auto named = colors_.find(text); named != colors_.end()) {
        return named->second;
    }
    unsigned rgb = 0;
    const char* end = text.data() + text.size();
    // The parser must stop exactly at the end, so "#12g456" is rejected although its first digits
    // are valid.
    if (text.size() != 7 || text[0] != '#' || std::from_chars(text.data() + 1, end, rgb, 16).ptr != end) {
        return std::nullopt;
    }
    return Color{(rgb >> 16) / 255.0, (rgb >> 8 & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

Color Palette::at(const std::string& text, const Place& place) const {
    if (const auto color = find(text)) {
        return *color;
    }
    throw SourceError(place, "'" + text + "' is not a colour");
}

}  // namespace assets
