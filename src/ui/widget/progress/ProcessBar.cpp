/*
 * Keeps six coloured fills from the layout and shows one at a time through fill_, which subclasses
 * resize to show progress.
 */
#include "ui/widget/progress/ProcessBar.h"

#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "logic/content/ContentManager.h"

void ProcessBar::bind(engine::Binder& layout) {
    // The order must match FillTypes, whose numbers index fills_.
    constexpr std::array kFillNames{"greenFill", "redFill", "blueFill", "violetFill", "yellowFill", "blueFill2"};
    for (size_t i = 0; i < fills_.size(); ++i) {
        layout.member(kFillNames[i], fills_[i]);
    }
    layout.member("bottom", bottom_);
    layout.member("nodePicture", nodePicture_);
}

void ProcessBar::setSprite(const std::string& name) {
    nodePicture_->removeAllChildren();
    setIcon(name);
}

void ProcessBar::setIcon(const std::string& name) {
    if (auto* icon = ContentManager::current().sprite(name)) {
        nodePicture_->addChild(icon);
    }
}

// Needs the layout loaded, as fill_ is null before that. The old fill's size is carried over, so a
// change of colour keeps the progress shown. A type outside the array falls back to the first
// fill.
void ProcessBar::setFill(FillTypes type) {
    const auto index = static_cast<size_t>(type);
    const engine::Size size = fill_->contentSize();
    fill_->setVisible(false);
    fill_ = fills_[index < fills_.size() ? index : 0];
    fill_->setVisible(true);
    fill_->setContentSize(size);
}

float ProcessBar::frameWidth() const {
    return bottom_->contentSize().width;
}

float ProcessBar::fillWidth() const {
    return fill_->contentSize().width;
}

void ProcessBar::setFillWidth(float width) {
    fill_->setContentSize({width, fill_->contentSize().height});
}
