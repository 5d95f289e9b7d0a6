#pragma once

#include "Table.h"

namespace assets {

/// Components from 0 to 1.
struct Color {
    double r = 0, g = 0, b = 0;

    /// Towards warm white for a positive amount, towards cool black for a negative one; -1 to 1.
    Color shaded(double amount) const;
    std::string hex() const;
};

/// The named colours that all pictures share.
class Palette {
public:
    explicit Palette(const fs::path& file);

    /// Reads a palette name or "#rrggbb".
    std::optional<Color> find(const std::string& text) const;
    Color at(const std::string& text, const Place& place) const;

private:
    std::map<std::string, Color> colors_;
};

}  // namespace assets
