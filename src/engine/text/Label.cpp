#include "engine/text/Label.h"

namespace engine {

Label::Label(std::string_view text, std::string_view font, float fontSize) {
    setAnchor({0.5f, 0.5f});
    setFont(font, fontSize);
    setText(text);
}

SystemLabel::SystemLabel(std::string_view text, std::string_view font, float fontSize, Size box) {
    setFont(font, fontSize);
    setBox(box);
    setText(text);
}

// A figure that follows another of the same width keeps the label's size, but not its glyphs.
void Label::textLaidOut(Size size) {
    noteChange();
    setContentSize(size);
}

void SystemLabel::textLaidOut(Size size) {
    noteChange();
    setContentSize(size);
}

}  // namespace engine
