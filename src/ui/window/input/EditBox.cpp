/*
 * Builds a numeric input field in code and passes each change of its text to the manager. The
 * field reports to this view as its delegate only while a manager is assigned.
 */
#include "ui/window/input/EditBox.h"

#include "engine/render/NineSlice.h"
#include "ui/widget/Fonts.h"
#include "ui/window/TouchPriorities.h"

namespace {

constexpr engine::Point kFieldPosition{8, 0};
constexpr engine::Color kTextColor{0, 0, 0};
constexpr engine::Color kPlaceholderColor{208, 189, 134};
constexpr int kMaxDigits = 4;

}  // namespace

EditBox::~EditBox() {
    if (field_) {
        // The field is reference-counted and can outlive this view, so it must not keep a pointer
        // to it.
        field_->setDelegate(nullptr);
    }
}

void EditBox::onLayoutLoaded() {
    field_ = engine::makeRef<engine::EditBox>(
        contentSize(), engine::create<engine::NineSlice>(graphics_.getSpriteFrame("white_field.png")));
    // At the body text's size: eight scaled points drew what a player types too small to read on a small phone.
    field_->setFont(fonts::kTyped, fonts::kTypedSize);
    field_->setAnchor({});
    field_->setPosition(kFieldPosition);
    field_->setFontColor(kTextColor);
    field_->setPlaceholderColor(kPlaceholderColor);
    field_->setInputMode(engine::EditBox::InputMode::Numeric);
    field_->setReturnKind(engine::EditBox::ReturnKind::Done);
    field_->setTouchPriority(kWindowButtonTouchPriority);
    field_->setMaxLength(kMaxDigits);
    addChild(field_);
}

void EditBox::editBoxTextChanged(engine::EditBox*, const std::string&) {
    if (manager_) {
        // The text is handed on as it stands and may be empty; turning it into a number is left to
        // the reader.
        manager_->setText(field_->text());
    }
}
