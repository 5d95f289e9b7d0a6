/*
 * Turns a label into a box that can be typed into. Whether it is being edited is asked of the
 * keyboard each time, so the field keeps no flag that could disagree with the focus. Each edit
 * replaces the whole text.
 */
#include "engine/control/TextField.h"

#include <algorithm>

#include "engine/control/TextEditing.h"
#include "engine/render/Renderer.h"

namespace engine {

TextField::TextField(Size box, std::string_view font, float fontSize, TextAlign alignment)
    : SystemLabel({}, font, fontSize, box) {
    setAlignment(alignment);
}

bool TextField::isEditing() const {
    return Keyboard::instance().focus() == this;
}

void TextField::beginEditing() {
    // The delegate is asked only when the focus would change.
    if (!isEditing() && !(delegate_ && delegate_->onTextFieldAttachWithIME(this))) {
        Keyboard::instance().takeFocus(this);
    }
}

void TextField::endEditing() {
    if (isEditing() && !(delegate_ && delegate_->onTextFieldDetachWithIME(this))) {
        Keyboard::instance().dropFocus(this);
    }
}

void TextField::insertText(std::string_view utf8) {
    if (!(delegate_ && delegate_->onTextFieldInsertText(this, utf8))) {
        setText(text() + std::string(utf8));
    }
}

void TextField::deleteBackward() {
    if (std::string shorter = text(); removeLastCharacter(shorter)) {
        setText(shorter);
    }
}

bool TextField::coversPoint(Point world) const {
    return isShown() && Rect({}, contentSize()).contains(toLocal(world));
}

void TextField::onExit() {
    SystemLabel::onExit();
    // Goes round endEditing, whose delegate could refuse.
    Keyboard::instance().dropFocus(this);
}

void TextField::draw(Renderer& renderer) {
    // A text too long for the box shows its end while it is being typed.
    const float lift = isEditing() ? std::max(0.f, -endOfText().y) : 0;
    const Size size = contentSize();
    renderer.withScissor({{}, size}, [&] {
        // Label and caret rise together: an end at y = -30 lifts both by 30. The scissor is set
        // before the shift, so it stays on the box.
        const Renderer::Space lifted(renderer, {.ty = lift});
        SystemLabel::draw(renderer);
        if (isEditing()) {
            drawCaret(renderer, endOfText(), lineHeight(), displayedColor());
        }
    });
}

}  // namespace engine
