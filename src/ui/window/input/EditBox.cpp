#include "ui/window/input/EditBox.h"

#include <cmath>

#include "engine/render/NineSlice.h"
#include "ui/window/TouchPriorities.h"

namespace {

constexpr float kFontSize = 8;
constexpr engine::Point kFieldPosition{8, 0};
constexpr engine::Color kTextColor{0, 0, 0};
constexpr engine::Color kPlaceholderColor{208, 189, 134};
constexpr int kMaxDigits = 4;

}  // namespace

EditBox::~EditBox() {
    if (field_) {
        field_->setDelegate(nullptr);
    }
}

void EditBox::onLayoutLoaded() {
    field_ = engine::makeRef<engine::EditBox>(
        contentSize(), engine::create<engine::NineSlice>(graphics_.getSpriteFrame("white_field.png")));
    field_->setFont("Tahoma-Bold", std::trunc(scaled(kFontSize)));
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
        manager_->setText(field_->text());
    }
}
