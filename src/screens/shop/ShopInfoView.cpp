#include "screens/shop/ShopInfoView.h"

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/model/window/RootView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/text/TaggedText.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr engine::Color kTextColor{93, 53, 0};
constexpr float kTextMargins = 50;

}  // namespace

ShopInfoView* ShopInfoView::Load(const std::string& title, const std::string& description, int touchPriority) {
    auto* view = loadLayout<ShopInfoView>("ShopInfoView");
    view->loadDetails(title, description);

    AdvancedWindow* window = AdvancedWindow::createWindow(view, touchPriority);
    // Opened from a card of another window, it stands over that window, which reads as behind it: undimmed, the rest
    // of the card under it showed below the box as if it were the box's own.
    window->darkenBackground();
    view->window_ = window;
    window->getCloseButton()->addHandler(view, &ShopInfoView::onCloseButtonPress);
    engine::Director& director = engine::Director::instance();
    const engine::Size visible = director.visibleSize();
    window->setPosition({visible.width / 2, (visible.height - view->contentSize().height) / 2});
    director.runningScene()->addChild(window);
    // Clear of what the scene shows around it, as its other windows.
    if (RootView* scene = RootView::current()) {
        scene->placeWindow(*window);
    }
    // The rest of the card's window would show around the box as if it were its own.
    window->coverWindowsShowingAsRim();
    return view;
}

void ShopInfoView::bind(engine::Binder& layout) {
    layout.member("labelName", labelName_);
    layout.member("scaleSpriteBack", scaleSpriteBack_);
    layout.member("labelTitle", labelTitle_);
    layout.member("layerText", layerText_);
}

void ShopInfoView::loadDetails(const std::string& title, const std::string& description) {
    labelTitle_->setText(title);
    engine::Layer* text = TaggedText::renderMessage(description, {}, layerText_->contentSize(), kTextColor,
                                                    fonts::kLarge, true, true, false);
    layerText_->addChild(text);
    layerText_->setContentSize(text->contentSize());
    layerText_->setPositionY(scaleSpriteBack_->position().y + scaled(kTextMargins) / 2);

    const engine::Size back = scaleSpriteBack_->contentSize();
    const float growth = text->contentSize().height + scaled(kTextMargins) - back.height;
    scaleSpriteBack_->setPreferredSize({back.width, back.height + growth});
    setContentSize({contentSize().width, contentSize().height + growth});
    for (engine::Label* heading : {labelName_.get(), labelTitle_.get()}) {
        heading->setPositionY(heading->position().y + growth);
    }
}

void ShopInfoView::onCloseButtonPress() {
    if (window_) {
        window_->removeFromParent();
    }
}
