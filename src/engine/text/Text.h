#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/LabelPage.h"
#include "engine/text/TextLayout.h"

namespace engine {

class Renderer;
class ShaderProgram;
class Tintable;

/// What both kinds of label share: a UTF-8 text, its font and how it is broken into lines.
/// Every change lays the text out at once, so the label's content size is always right.
///
/// A label that looks alike for a few frames in a row, at a scale and a place within its pixel that it snaps to, is
/// composed onto the labels' page and drawn from there as one quad until it changes.
class Text {
public:
    virtual ~Text() = default;

    virtual void setText(std::string_view text);
    const std::string& text() const { return text_; }

    /// `name` is a row of the font table: a ".fnt" name or a system font. A size of 0 means the row's own size.
    void setFont(std::string_view name, float size = 0);
    void setFontSize(float size);
    const std::string& fontName() const { return fontName_; }
    float fontSize() const { return fontSize_; }
    float lineHeight() const;

    void setAlignment(TextAlign alignment);
    TextAlign alignment() const { return format_.alignment; }

    /// Lines break to stay within `width`; 0 turns wrapping off. The label is as wide as its longest line.
    void setWrapWidth(float width);
    float wrapWidth() const { return format_.wrapWidth; }
    /// Fills each line to the last character that fits, instead of breaking between words.
    void setBreakInsideWords(bool enabled);
    /// A wrapped paragraph ends on two words rather than one, where its lines allow.
    void setKeepLastWordsTogether(bool enabled);

    /// Fixes the label's width and height; a side of 0 follows the text. The text wraps at the box's width.
    void setBox(Size box);
    Size box() const { return format_.box; }
    void setVerticalAlignment(VerticalAlign alignment);

    /// Text that would be larger than `limit` is set smaller until it fits; a side of 0 has no limit.
    void setShrinkToFit(Size limit);
    Size shrinkLimit() const { return format_.shrinkToFit; }

    /// Letters too dark for the font's dark rim, which would only blot them, take a rim of this colour instead, so that
    /// they read on a dark ground. Without it they have none.
    void setLightRim(Color rim);

    /// The lower end of a caret that stands after the last character, in the label's own space.
    Point endOfText() const { return layout_.end; }
    /// The letters as they are placed.
    const TextLayout& layout() const { return layout_; }

    /// Composes onto the labels' page the labels whose places were taken in an earlier frame, and has those that have
    /// now looked alike long enough to take one note a change. Called before a window's frame, outside any pass, so
    /// that the frame need not hand its quads to the driver in its middle for them.
    static void composeWaiting(Renderer& renderer);

protected:
    /// Returns whether it draws alike in the next frame if nothing of the label changes: not once it has taken a place
    /// to be composed in, nor while it is drawn glyph by glyph for a change of scale. One that is yet to look alike
    /// long enough to take a place draws alike until then, and is woken by the page in the frame in which it has.
    [[nodiscard]] bool drawText(Renderer& renderer, const Tintable& tint, ShaderProgram* shader);
    /// The text was laid out anew, at the given size: it draws otherwise even where the size stays as it was.
    virtual void textLaidOut(Size size) = 0;
    /// It draws otherwise in the next frame, though nothing of it changed.
    virtual void noteDrawsAnew() = 0;

private:
    void layOut();
    /// Draws the label onto the labels' page as it looked when its place was taken.
    void composeOnPage(Renderer& renderer, const LabelPage::Place& place, Point offset) const;

    std::string text_;
    std::string fontName_;
    float fontSize_ = 0;
    TextFormat format_;
    TextLayout layout_;
    float lastDrawnScale_ = 0;
    LabelLook lastLook_;
    std::optional<Color> lightRim_;
    /// The frame in which it began to look so.
    uint64_t lookSince_ = 0;
    LabelPage::Hold place_;
    /// The glyphs that it found as it last drew glyph by glyph, for the next time it does.
    std::vector<GlyphAtlas::Kept> keptGlyphs_;
};

}  // namespace engine
