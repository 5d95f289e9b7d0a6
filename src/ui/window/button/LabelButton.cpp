/*
 * Draws a stretchable button with a centred text and takes its size, picture and text from a
 * manager. A click travels from clickSignal to the manager's handlePress, which runs the callback.
 * In the other direction, a change of the manager's enabled state comes back as a new background.
 */
#include "ui/window/button/LabelButton.h"

namespace {

constexpr engine::Color kDisabledLabelColor{127, 127, 127};
constexpr float kLabelMargin = 8;

}  // namespace

void LabelButton::bind(engine::Binder& layout) {
    layout.member("tintLayer", tintLayer_);
    layout.member("label", label_);
    layout.member("sprite", sprite_);
}

void LabelButton::onLayoutLoaded() {
    SkinnableButton::onLayoutLoaded();
    // Kept because disabling paints the label grey, and enabling needs the layout's colour back.
    labelColor_ = label_->color();
    normalBackground_ = LabelButtonManager::kGreenBackground;
}

void LabelButton::setSize(engine::Size size) {
    const engine::Point middle{size.width / 2, size.height / 2};
    setContentSize(size);
    tintLayer_->setContentSize(size);
    tintLayer_->setPosition(middle);
    sprite_->setPreferredSize(size);
    sprite_->setPosition(middle);
    label_->setPosition(middle);
    // A button 120 wide leaves 120 - 2 * 8 = 104 for the text; widthForText adds the same 16 to
    // the measured width.
    label_->setShrinkToFit({size.width - 2 * kLabelMargin, size.height});
}

float LabelButton::widthForText() const {
    // A separate label is measured, since the button's own may already be shrunk to fit.
    const engine::Label measure(label_->text(), label_->fontName(), label_->fontSize());
    return measure.contentSize().width + 2 * kLabelMargin;
}

void LabelButton::setBackground(const std::string& name) {
    updateBackgroundSprite(name);
    normalBackground_ = name;
}

void LabelButton::updateBackgroundSprite(const std::string& name) {
    // Size and insets are read before the frame changes and put back after it, so the new picture
    // stretches over the same area.
    const engine::Size size = sprite_->contentSize();
    const engine::NineSlice::Insets insets = sprite_->insets();
    sprite_->setFrame(graphics_.getSpriteFrame(name));
    sprite_->setInsets(insets);
    sprite_->setPreferredSize(size);
}

void LabelButton::setEnabled(bool enabled) {
    SkinnableButton::setEnabled(enabled);
    // Before the layout is bound there is nothing to repaint, but the base class has already taken
    // the new state.
    if (sprite_ && label_) {
        updateBackgroundSprite(enabled ? normalBackground_ : LabelButtonManager::kGrayBackground);
        label_->setColor(enabled ? labelColor_ : kDisabledLabelColor);
    }
}

void LabelButton::processManagerAssignment() {
    observeManager();
    if (const auto [width, height] = manager_->getSize(); width > 0 && height > 0) {
        setSize({static_cast<float>(width), static_cast<float>(height)});
    }
    setBackground(manager_->getBackgroundSpriteName());
    setText(manager_->getLabelText());
    clickSignal.connect(manager_.get(), &LabelButtonManager::handlePress);
}

void LabelButton::processManagerDeassignment() {
    ObservingView::processManagerDeassignment();
    // The connection is identified by the raw pointer, so this has to run while manager_ still
    // holds the manager that was connected.
    clickSignal.disconnect(manager_.get(), &LabelButtonManager::handlePress);
}

void LabelButton::handleButtonEnablingChange(std::shared_ptr<LabelButtonManager> manager) {
    setBackground(manager->getBackgroundSpriteName());
}
