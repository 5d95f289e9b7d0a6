#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

struct Font;

enum class TextAlign { Left = 0, Center = 1, Right = 2 };
enum class VerticalAlign { Top = 0, Center = 1, Bottom = 2 };

struct TextFormat {
    TextAlign alignment = TextAlign::Left;
    VerticalAlign verticalAlignment = VerticalAlign::Top;
    float wrapWidth = 0;
    bool breakInsideWords = false;
    /// A wrapped paragraph whose last line would be one word ends on two: the word before it comes down to it, where
    /// the line above keeps a word and both fit.
    bool keepLastWordsTogether = false;
    Size box;
    Size shrinkToFit;
};

/// A text broken into lines and placed, in points. It does not depend on the scale at which it is drawn.
struct TextLayout {
    struct Letter {
        char32_t code;
        Point pen;  ///< on the baseline
    };

    const Font* font = nullptr;
    float fontSize = 0;
    Size size;
    Point end;
    std::vector<Letter> letters;  ///< the visible ones
};

TextLayout layOutText(std::string_view text, const Font& font, float fontSize, const TextFormat& format);

/// The length of the words at the start of one line of valid UTF-8 that fit into `width`, with the blanks after them.
/// When not even the first word fits: 0, or with `mayBreakWord` the characters that do, and at least one.
size_t bytesThatFit(std::string_view text, const Font& font, float fontSize, float width, bool mayBreakWord);

/// `text` with a replacement character for each broken sequence.
std::string validUtf8(std::string_view text);

}  // namespace engine
