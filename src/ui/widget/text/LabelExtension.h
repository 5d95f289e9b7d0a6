#pragma once

#include <string>

#include "engine/input/Layer.h"
#include "engine/text/TextLayout.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/text/TextColors.h"

namespace engine {
class RichText;
}
namespace StringUtils {
struct PartToken;
}

/// A marked-up text as wrapped words, pictures and value lines. Settings count from the next `setString`.
class LabelExtension : public engine::Layer {
public:
    static LabelExtension* create();

    /// Wraps at the layer's present width, and then takes the size of the text. An empty text keeps the size.
    void setString(const std::string& text);
    /// The text as it was set, tags included.
    const std::string& getString() const { return text_; }

    const std::string& getFont() const { return font_; }
    void setFont(const std::string& font) { font_ = font; }
    engine::Color getFontColor() const { return fontColor_; }
    void setFontColor(engine::Color color) { fontColor_ = color; }
    engine::TextAlign getAlignment() const { return alignment_; }
    void setAlignment(engine::TextAlign alignment) { alignment_ = alignment; }

    /// Appends the picture of an image tag, if there is one, without raising the line.
    static void addPicture(engine::RichText& flow, const StringUtils::PartToken& token);

private:
    void addWord(engine::RichText& flow, const std::string& word) const;
    void addObject(engine::RichText& flow, const StringUtils::PartToken& token) const;

    std::string text_;
    std::string font_ = fonts::kBody;
    engine::Color fontColor_ = kBrownText;
    engine::TextAlign alignment_ = engine::TextAlign::Left;
};
