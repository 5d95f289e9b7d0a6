#pragma once

#include "Palette.h"

namespace assets {

/// An SVG file with holes. `${name}` is a parameter or a palette colour, `${name:+30}` and `${name:-30}` that colour
/// lighter or darker by so many percent, and `${w / 2 - 4}` arithmetic over numeric parameters. `w` and `h` are the
/// size to draw at; every other parameter is declared with its default in `<!-- parameters: key=value ... -->`.
class SvgTemplate {
public:
    using Parameters = std::map<std::string, std::string>;

    explicit SvgTemplate(const fs::path& file);

    /// `user` is the table line that is blamed for a parameter the template does not have.
    std::string expand(const Parameters& given, double width, double height, const Palette& palette,
                       const Place& user) const;

private:
    fs::path file_;
    std::string text_;
    Parameters defaults_;
};

}  // namespace assets
