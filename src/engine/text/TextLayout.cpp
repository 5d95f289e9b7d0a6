#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include <utf8.h>

#include "engine/text/FontTable.h"

namespace engine {
namespace {

// Lets a text fit into a width that was measured from the same text.
constexpr float kFitTolerance = 0.01f;
constexpr float kShrinkStep = 0.96f;
constexpr float kSmallestShrink = 0.5f;
/// The characters first decoded to find a line's end, and then twice as many each time until it is found.
constexpr size_t kFirstDecoded = 64;

bool isBlank(char32_t code) {
    return code == U' ' || code == U'\t';
}

/// Measures in points with one font at one size.
struct Ruler {
    float step(std::u32string_view text, size_t index) const {
        return kerningBefore(text, index) + advance(text[index]);
    }
    float advance(char32_t code) const {
        return code < U' ' && !isBlank(code) ? 0 : face.advance(isBlank(code) ? U' ' : code) * size;
    }
    float kerningBefore(std::u32string_view text, size_t index) const {
        return index == 0 ? 0 : face.kerning(text[index - 1], text[index]) * size;
    }
    float width(std::u32string_view text) const {
        float sum = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            sum += step(text, i);
        }
        return sum;
    }

    FontFace& face;
    float size;
};

/// How many characters of a paragraph go on its first line, with the blanks that follow them. At least one. A first
/// word too long for the line is broken, which `brokeWord` then says.
size_t firstLineLength(std::u32string_view paragraph, const Ruler& ruler, float width, bool breakInsideWords,
                       bool* brokeWord = nullptr) {
    float used = 0;
    size_t lastWordStart = 0;
    for (size_t i = 0; i < paragraph.size(); ++i) {
        used += ruler.step(paragraph, i);
        if (i == 0 || isBlank(paragraph[i])) {
            continue;
        }
        if (isBlank(paragraph[i - 1])) {
            lastWordStart = i;
        }
        if (used > width + kFitTolerance) {
            if (!breakInsideWords && lastWordStart == 0 && brokeWord) {
                *brokeWord = true;
            }
            return breakInsideWords || lastWordStart == 0 ? i : lastWordStart;
        }
    }
    return paragraph.size();
}

std::u32string_view withoutTrailingBlanks(std::u32string_view line) {
    while (!line.empty() && isBlank(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

bool hasBlank(std::u32string_view text) {
    return std::any_of(text.begin(), text.end(), isBlank);
}

/// Brings the last word of the line before `last` down to it, where that line keeps a word and both fit `width`.
void keepLastWordsTogether(std::u32string_view& before, std::u32string_view& last, const Ruler& ruler, float width) {
    if (hasBlank(withoutTrailingBlanks(last)) || !hasBlank(before)) {
        return;
    }
    size_t wordStart = before.size();
    while (wordStart > 0 && !isBlank(before[wordStart - 1])) {
        --wordStart;
    }
    // Both lines are views of one text, the second after the first.
    const std::u32string_view joined(before.data() + wordStart,
                                     static_cast<size_t>(last.data() + last.size() - (before.data() + wordStart)));
    if (ruler.width(withoutTrailingBlanks(joined)) > width + kFitTolerance) {
        return;
    }
    before = withoutTrailingBlanks(before.substr(0, wordStart));
    last = joined;
}

std::vector<std::u32string_view> breakLines(std::u32string_view text, const Ruler& ruler, const TextFormat& format,
                                            float width, bool* brokeWord) {
    std::vector<std::u32string_view> lines;
    for (size_t start = 0; !text.empty() && start <= text.size();) {
        const size_t end = std::min(text.find(U'\n', start), text.size());
        std::u32string_view rest = text.substr(start, end - start);
        const size_t first = lines.size();
        while (width > 0) {
            const size_t length = firstLineLength(rest, ruler, width, format.breakInsideWords, brokeWord);
            if (length == rest.size()) {
                break;
            }
            lines.push_back(withoutTrailingBlanks(rest.substr(0, length)));
            rest.remove_prefix(length);
        }
        lines.push_back(rest);
        if (format.keepLastWordsTogether && !format.breakInsideWords && lines.size() - first >= 2) {
            keepLastWordsTogether(lines[lines.size() - 2], lines.back(), ruler, width);
        }
        start = end + 1;
    }
    return lines;
}

std::u32string decode(std::string_view text) {
    const std::string valid = validUtf8(text);
    std::u32string codes;
    utf8::unchecked::utf8to32(valid.begin(), valid.end(), std::back_inserter(codes));
    return codes;
}

float share(TextAlign alignment) {
    return static_cast<float>(alignment) / 2;
}

float share(VerticalAlign alignment) {
    return static_cast<float>(alignment) / 2;
}

/// Returns the size of the text alone, which a box does not change, and whether a word too long for a line broke.
Size place(TextLayout& layout, std::u32string_view text, const TextFormat& format, bool& brokeWord) {
    const Ruler ruler{*layout.font->face, layout.fontSize};
    const float wrapWidth = format.box.width > 0 ? format.box.width : format.wrapWidth;
    const auto lines = breakLines(text, ruler, format, wrapWidth, &brokeWord);
    const float lineHeight = layout.font->lineHeightAt(layout.fontSize);

    std::vector<float> widths;
    Size natural{0, lineHeight * static_cast<float>(std::max<size_t>(lines.size(), 1))};
    for (const auto line : lines) {
        // Blanks at the end count, so that words set as single labels keep their distance.
        const float width = ruler.width(line);
        widths.push_back(wrapWidth > 0 ? std::min(width, wrapWidth) : width);
        natural.width = std::max(natural.width, widths.back());
    }
    layout.size = {format.box.width > 0 ? format.box.width : natural.width,
                   format.box.height > 0 ? format.box.height : natural.height};

    const float baseline = (lineHeight + (ruler.face.ascent() - ruler.face.descent()) * ruler.size) / 2;
    float top = layout.size.height - (layout.size.height - natural.height) * share(format.verticalAlignment);
    layout.end = {layout.size.width * share(format.alignment), top - lineHeight};
    layout.letters.clear();
    for (size_t row = 0; row < lines.size(); ++row, top -= lineHeight) {
        float x = (layout.size.width - widths[row]) * share(format.alignment);
        for (size_t i = 0; i < lines[row].size(); ++i) {
            const char32_t code = lines[row][i];
            x += ruler.kerningBefore(lines[row], i);
            if (code > U' ') {
                layout.letters.push_back({code, {x, top - baseline}});
            }
            x += ruler.advance(code);
        }
        layout.end = {x, top - lineHeight};
    }
    return natural;
}

bool exceeds(float length, float limit) {
    return limit > 0 && length > limit + kFitTolerance;
}

}  // namespace

TextLayout layOutText(std::string_view text, const Font& font, float fontSize, const TextFormat& format) {
    TextLayout layout;
    if (!font.face) {
        return layout;
    }
    const std::u32string codes = decode(text);
    layout.font = &font;
    for (layout.fontSize = fontSize;; layout.fontSize *= kShrinkStep) {
        bool brokeWord = false;
        const Size natural = place(layout, codes, format, brokeWord);
        // A text that may shrink does so before it breaks a word.
        const bool mayShrink = format.shrinkToFit.width > 0 || format.shrinkToFit.height > 0;
        const bool tooLarge = exceeds(natural.width, format.shrinkToFit.width) ||
                              exceeds(natural.height, format.shrinkToFit.height) || (mayShrink && brokeWord);
        if (!tooLarge || layout.fontSize * kShrinkStep < fontSize * kSmallestShrink) {
            return layout;
        }
    }
}

size_t bytesThatFit(std::string_view text, const Font& font, float fontSize, float width, bool mayBreakWord) {
    if (!font.face || text.empty()) {
        return text.size();
    }
    const Ruler ruler{*font.face, fontSize};
    // A line takes the start of a text that is often many lines long: its characters are decoded only as far as the
    // line reaches.
    std::u32string codes;
    size_t length = 0;
    try {
        auto next = text.begin();
        for (size_t wanted = kFirstDecoded;; wanted *= 2) {
            while (codes.size() < wanted && next != text.end()) {
                codes.push_back(utf8::next(next, text.end()));
            }
            length = firstLineLength(codes, ruler, width, false);
            if (length < codes.size() || next == text.end()) {
                break;
            }
        }
    } catch (const utf8::exception&) {
        // A broken sequence among them: the whole text is read with its repairs.
        codes = decode(text);
        length = firstLineLength(codes, ruler, width, false);
    }
    const std::u32string_view line = std::u32string_view(codes).substr(0, length);
    const bool breaksWord = length < codes.size() && !isBlank(line.back());
    if (!mayBreakWord && (breaksWord || ruler.width(withoutTrailingBlanks(line)) > width + kFitTolerance)) {
        return 0;
    }
    std::string bytes;
    utf8::unchecked::utf32to8(line.begin(), line.end(), std::back_inserter(bytes));
    return bytes.size();
}

std::string validUtf8(std::string_view text) {
    // The library's repair throws on a sequence that the end of the text cuts short, so the text gets a last blank.
    const std::string closed = std::string(text) + ' ';
    std::string valid;
    utf8::replace_invalid(closed.begin(), closed.end(), std::back_inserter(valid));
    valid.pop_back();
    return valid;
}

}  // namespace engine
