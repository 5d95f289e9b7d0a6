/*
 * Builds the row of tab buttons from the panel's manager and keeps each button in step with its
 * own tab. A press runs the tab manager's select(); its selectingChangeSignal then comes back to
 * refreshTabButton(), which redraws the button from the tab's data. The panel itself builds its
 * buttons when a manager is assigned and whenever refreshTabPanel() is called.
 */
#include "ui/window/frame/WindowTabPanel.h"

#include "ui/layout/LayoutHelper.h"

namespace {

constexpr engine::Size kTypeSize{40, 40};
constexpr engine::Size kItemSize{32, 32};
/// A tab without a label shows its icon this much larger, in its middle.
constexpr float kUnlabelledGrowth = 1.15f;
constexpr float kTabGap = 4;

}  // namespace

void WindowTabButton::bind(engine::Binder& layout) {
    layout.member("tintLayer", tintLayer_);
    layout.member("backgroundSprite", backgroundSprite_);
    layout.member("typeSprite", typeSprite_);
    layout.member("itemSprite", itemSprite_);
    layout.member("itemLabel", itemLabel_);
}

void WindowTabButton::highlightIn() {
    backgroundSprite_->reset(graphics_.getSpriteFrame("button_texture_blue_tab_over.png"));
}

void WindowTabButton::highlightOut() {
    backgroundSprite_->reset(graphics_.getSpriteFrame("button_texture_blue_tab_normal.png"));
}

void WindowTabButton::processManagerAssignment() {
    refreshTabButton();
    clickSignal.connect(manager_.get(), &WindowTabButtonManager::select);
    manager_->selectingChangeSignal.connect(this, &WindowTabButton::refreshTabButton);
}

void WindowTabButton::processManagerDeassignment() {
    clickSignal.disconnect(manager_.get(), &WindowTabButtonManager::select);
    manager_->selectingChangeSignal.disconnectAll(this);
}

void WindowTabButton::refreshTabButton() {
    const WindowTabButtonData& tab = *manager_->getData();
    graphics_.showFitted(*typeSprite_, tab.typeSpriteName, kTypeSize);
    graphics_.showFitted(*itemSprite_, tab.itemSpriteName, kItemSize);
    itemLabel_->setText(graphics_.getLocalizedString(tab.labelId));
    // Comes after the sprites and the text are set: it is told whether the label came out empty,
    // and it multiplies the scale the sprites have by now.
    placeIcon(!itemLabel_->text().empty());
    setHighlighted(tab.selected);
    setEnabled(tab.enabled && !tab.selected);
}

void WindowTabButton::placeIcon(bool labelled) {
    if (!iconHome_) {
        // Saved before the first move, because after an unlabelled refresh the sprite's position
        // would be the middle of the tab and no longer the layout's place.
        iconHome_ = itemSprite_->position();
    }
    // Without a label the icon stands alone: in the middle of the tab, not beside an empty space.
    const engine::Point place = labelled ? *iconHome_ : tintLayer_->contentSize().center();
    for (engine::Sprite* sprite : {typeSprite_.get(), itemSprite_.get()}) {
        sprite->setPosition(place);
        if (!labelled) {
            sprite->setScale(sprite->scale() * kUnlabelledGrowth);
        }
    }
}

void WindowTabPanel::onLayoutLoaded() {
    horizontalLayer_->setGap(kTabGap);
}

void WindowTabPanel::refreshTabPanel() {
    horizontalLayer_->removeAllChildren();
    setVisible(!manager_->getTabs().empty());
    float width = 0;
    for (const auto& tab : manager_->getTabs()) {
        if (auto* button = loadLayout<WindowTabButton>("WindowTabButton")) {
            button->setManager(tab);
            width += (width > 0 ? kTabGap : 0) + button->contentSize().width * button->scaleX();
            horizontalLayer_->addChild(button);
        }
    }
    // Tabs that would run past the bar under the frame all become a little smaller instead.
    if (const float room = contentSize().width; width > room && room > 0) {
        // The gaps keep their size, so only the tabs share the shrinking. Three tabs of 80 take
        // 248 with two gaps of 4; for a room of 200 the factor is (200 - 8) / (248 - 8) = 0.8, and
        // three tabs of 64 plus 8 fill the 200.
        const float fit = (room - kTabGap * (horizontalLayer_->childCount() - 1)) /
                          (width - kTabGap * (horizontalLayer_->childCount() - 1));
        for (const auto& button : horizontalLayer_->children()) {
            button->setScale(button->scale() * fit);
        }
    }
    horizontalLayer_->refresh();
}
