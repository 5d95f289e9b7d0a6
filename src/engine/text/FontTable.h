#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/text/FontFace.h"

namespace engine {

/// A row of the font table. Lengths are in points at the row's own size, and grow with the size asked for.
struct Font {
    float lineHeightAt(float fontSize) const { return lineHeight * fontSize / size; }

    FontFace* face = nullptr;  ///< Null when the file could not be opened; such a font draws nothing.
    float size = 1;
    float lineHeight = 1;
    float outline = 0;
    float shadow = 0;
};

/// The fonts by name, as `fonts/fonts.xml` lists them. The file is read at the first lookup.
class FontTable {
public:
    static FontTable& instance();

    bool contains(std::string_view name) const { return fonts_.contains(name); }
    /// The default font stands in for an unknown or empty name.
    const Font& find(std::string_view name) const;

private:
    FontTable();

    std::map<std::string, std::unique_ptr<FontFace>> faces_;
    std::map<std::string, Font, std::less<>> fonts_;
    Font default_;
};

}  // namespace engine
