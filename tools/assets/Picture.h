#pragma once

#include <memory>
#include <variant>

#include "Palette.h"

namespace assets {

struct Picture;

struct Size {
    int width = 0;
    int height = 0;
};

struct Svg {
    std::string text;
};

/// A character of the colour emoji font.
struct Glyph {
    char32_t code = 0;
};

using Art = std::variant<Svg, Glyph, std::shared_ptr<const Picture>>;

/// Art placed on a picture. Unmoved and unscaled, it fills the picture.
struct Layer {
    Art art;
    double x = 0;  ///< To the right, as a share of the picture's width.
    double y = 0;  ///< Upwards, as a share of the picture's height.
    double scale = 1;
    double rotate = 0;  ///< Clockwise degrees.
    bool flip = false;
    double opacity = 1;
    double saturation = 1;
    double outline = 0;         ///< Width in pixels of a dark edge with a drop shadow.
    std::optional<Color> tint;  ///< Replaces the hues and keeps light and shade.
};

/// The recipe of a picture: all that the painter needs, with no file left to read.
struct Picture {
    Place place;
    Size size;
    std::vector<Layer> layers;
    uint64_t digest = 0;
};

/// A picture under a name that the game asks for. Aliases share one recipe.
struct NamedPicture {
    std::string name;   ///< With ".png".
    std::string atlas;  ///< Empty for a loose file.
    Place place;
    std::shared_ptr<const Picture> picture;
};

}  // namespace assets
