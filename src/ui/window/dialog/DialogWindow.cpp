/*
 * Fills the dialog's layout from its manager: picture, texts, buffs, price and buttons. The
 * manager must have been refreshed before it is bound, because refresh creates the frame and price
 * managers and looks up the texts. The buff and button rows are emptied and rebuilt at each
 * binding, so binding again does not double them.
 */
#include "ui/window/dialog/DialogWindow.h"

#include "ui/layout/LayoutHelper.h"
#include "ui/window/VerticalLayer.h"
#include "ui/window/bill/PricePanel.h"
#include "ui/window/button/LabelButton.h"
#include "ui/window/frame/WindowBasisLayer.h"
#include "ui/window/indicator/BufSmallView.h"

namespace {

constexpr float kBodyGap = 12;
constexpr float kButtonGap = 20;
constexpr float kBodyMargins = 40;

}  // namespace

void DialogWindow::bind(engine::Binder& layout) {
    layout.member("basisLayer", basisLayer_);
    layout.member("sprite", sprite_);
    layout.member("titleLabel", titleLabel_);
    layout.member("bodyLayer", bodyLayer_);
    layout.member("contentLayer", contentLayer_);
    layout.member("descriptionLabel", descriptionLabel_);
    layout.member("descriptionScale9Sprite", descriptionBackground_);
    layout.member("pricePanel", pricePanel_);
    layout.member("buttonLayer", buttonLayer_);
}

void DialogWindow::onLayoutLoaded() {
    bodyLayer_->setGap(kBodyGap);
    bodyLayer_->setWidthFrozen(true);
    buttonLayer_->setGap(kButtonGap);
}

void DialogWindow::processManagerAssignment() {
    basisLayer_->setManager(manager_->getWindowBasisManager());
    pricePanel_->setManager(manager_->getPricePanelManager());
    // An empty name means no picture; the sprite is then hidden and its frame left alone.
    sprite_->setVisible(!manager_->getSpriteName().empty());
    if (sprite_->isVisible()) {
        sprite_->setFrame(graphics_.getSpriteFrame(manager_->getSpriteName()));
    }
    titleLabel_->setText(manager_->getTitle());
    descriptionLabel_->setText(manager_->getDescription());
    renderBuf();
    // Comes after the texts and the buff views, because the sizes are worked out from them.
    refreshContainersSizes();
    renderButtons();
}

void DialogWindow::renderBuf() {
    contentLayer_->removeAllChildren();
    for (const auto& buf : manager_->getBufManagerVector()) {
        if (auto* view = loadLayout<BufSmallView>("BufSmallView")) {
            view->setManager(buf);
            contentLayer_->addChild(view);
        }
    }
}

void DialogWindow::refreshContainersSizes() {
    // From the inside out: the row of buffs first, then the body, then the background, which takes
    // its height from the body. A body 200 high gives a background of 240, and its width stays as
    // it was.
    contentLayer_->refresh();
    bodyLayer_->refresh();
    descriptionBackground_->setPreferredSize(
        {descriptionBackground_->preferredSize().width, bodyLayer_->contentSize().height + kBodyMargins});
}

void DialogWindow::renderButtons() {
    buttonLayer_->removeAllChildren();
    for (const auto& manager : manager_->getButtonManagerVector()) {
        if (auto* button = loadLayout<LabelButton>("LabelButton")) {
            // Binding gives the button its size, so it comes before the row is laid out below.
            button->setManager(manager);
            button->setAnchor({});
            buttonLayer_->addChild(button);
        }
    }
    buttonLayer_->refresh();
}
