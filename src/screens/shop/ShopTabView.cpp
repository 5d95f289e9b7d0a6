/*
 * Builds a shop tab from a layout and switches its looks. Creation remembers where the title and
 * the badge stood and which colour the title had; selected and unselected then swap the layers and
 * let place work from those remembered values. The layout may leave out any of the nodes, hence
 * the null checks throughout. Activation reports the group id to the handler through the tag.
 */
#include "screens/shop/ShopTabView.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/badge/CountIndicator.h"

namespace {

// In unscaled units; place passes it through scaled before use.
constexpr float kSelectedShift = 6;
constexpr engine::Color kSelectedTitle{255, 255, 255};

}  // namespace

ShopTabView* ShopTabView::createFromLayout(const std::string& layoutName, ShopItemView::ShopLotType lotType) {
    auto* tab = loadLayout<ShopTabView>(layoutName);
    if (!tab) {
        return nullptr;
    }
    // Taken before the first selection, because place moves the title away from this spot.
    if (tab->labelTitle_) {
        tab->titleColor_ = tab->labelTitle_->color();
        tab->titlePosition_ = tab->labelTitle_->position();
    }
    tab->setIgnoresAnchor(false);
    tab->lotType_ = lotType;
    if (tab->shopSaleIndicator_) {
        // A new tab starts with a count of 0 and the stamp background; setSaleIndicatorCount later
        // turns the background red.
        tab->shopSaleIndicator_->setCount(0);
        tab->shopSaleIndicator_->setBackgroundType(CountIndicator::BackgroundType::Stamp);
        tab->badgePosition_ = tab->shopSaleIndicator_->position();
    }
    return tab;
}

void ShopTabView::bind(engine::Binder& layout) {
    layout.optionalMember("labelTitle", labelTitle_);
    layout.optionalMember("layerUnselected", layerUnselected_);
    layout.optionalMember("spriteIconUnselected", spriteIconUnselected_);
    layout.optionalMember("layerSelected", layerSelected_);
    layout.optionalMember("spriteIconSelected", spriteIconSelected_);
    layout.optionalMember("layerHighlighted", layerHighlighted_);
    layout.optionalMember("spriteIconHighlighted", spriteIconHighlighted_);
    layout.optionalMember("shopSaleIndicator", shopSaleIndicator_);
}

void ShopTabView::setGroupId(int groupId) {
    groupId_ = groupId;
    // activate passes on the tag and not groupId_, so the two must be set together here.
    setTag(groupId);
}

// All three looks share one picture. If the frame is not found, the icons keep the one they have.
void ShopTabView::setIconCorrect(const std::string& frameName) {
    engine::SpriteFrame* frame = ContentManager::current().spriteFrame(frameName);
    for (engine::Sprite* icon :
         {spriteIconUnselected_.get(), spriteIconSelected_.get(), spriteIconHighlighted_.get()}) {
        if (icon && frame) {
            icon->setFrame(frame);
        }
    }
}

// Shows the sale as a count of 1 and leaves the background alone: a stamp at first, red once
// setSaleIndicatorCount has been called.
void ShopTabView::setSaleIndicatorVisible(bool visible) {
    if (shopSaleIndicator_) {
        shopSaleIndicator_->setCount(visible ? 1 : 0);
    }
}

void ShopTabView::setSaleIndicatorCount(int count) {
    if (shopSaleIndicator_) {
        shopSaleIndicator_->setBackgroundType(CountIndicator::BackgroundType::Red);
        shopSaleIndicator_->setCount(count);
    }
}

engine::Label* ShopTabView::getLabelTitle() const {
    return labelTitle_;
}

CountIndicator* ShopTabView::getSaleIndicator() const {
    return shopSaleIndicator_;
}

void ShopTabView::activate() {
    // The group id rides as the tag, whatever the enabled state.
    if (handler()) {
        handler()(this, tag());
    }
}

// Always starts from the remembered position, so selecting twice does not move the tab twice. If
// scaled gives 6 and the title stood at x 40, it goes to 34 and returns to 40.
void ShopTabView::place(bool shifted) {
    const float shift = shifted ? scaled(kSelectedShift) : 0;
    if (labelTitle_) {
        labelTitle_->setPosition({titlePosition_.x - shift, titlePosition_.y});
        labelTitle_->setColor(shifted ? kSelectedTitle : titleColor_);
    }
    if (shopSaleIndicator_) {
        shopSaleIndicator_->setPosition({badgePosition_.x - shift, badgePosition_.y});
    }
}

void ShopTabView::selected() {
    MenuItem::selected();
    // The list type is spelled out so that the Refs turn into plain node pointers; the loop could
    // not deduce that by itself.
    for (engine::Node* node : std::initializer_list<engine::Node*>{layerSelected_}) {
        if (node) {
            node->setVisible(true);
        }
    }
    // Both states hide the highlighted layer, which leaves the selected or the unselected look
    // alone on show.
    for (engine::Node* node : std::initializer_list<engine::Node*>{layerHighlighted_, layerUnselected_}) {
        if (node) {
            node->setVisible(false);
        }
    }
    place(true);
}

void ShopTabView::unselected() {
    MenuItem::unselected();
    for (engine::Node* node : std::initializer_list<engine::Node*>{layerSelected_, layerHighlighted_}) {
        if (node) {
            node->setVisible(false);
        }
    }
    if (layerUnselected_) {
        layerUnselected_->setVisible(true);
    }
    place(false);
}
