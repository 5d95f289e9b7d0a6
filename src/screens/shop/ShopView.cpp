/*
 * Loads the shop's frame and prepares it for an owner that fills it with cards and tabs. Loading
 * plays the opening sound, writes the help texts, centres the hidden promo code panel and offers
 * the help once the tutorial is done. After that the class mostly hands out its nodes or lets the
 * owner put others in their place.
 */
#include "screens/shop/ShopView.h"

#include "engine/input/ColorLayer.h"
#include "engine/text/Label.h"
#include "logic/platform/SoundMgr.h"
#include "logic/rules/LocString.h"
#include "screens/city/TutorialStatus.h"
#include "screens/promo/ShopPromoCodesTable.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/window/WindowHelpView.h"

namespace {

// Pairs the name of a label inside the help overlay with the text to put in it.
struct HelpText {
    const char* label;
    TextId text;
};

/// The help's texts stand in its own file, beside its holes.
constexpr HelpText kHelpTexts[] = {
    {"labelHelpTabs", TextId{42154158}},
    {"labelHelpCanBuy", TextId{42154163}},
    {"labelHelpNotBuy", TextId{42154168}},
};
// Share of the parent's width at which a help text wraps: in a parent 400 wide the lines end at
// 360.
constexpr float kHelpWrapShare = 0.9f;

}  // namespace

ShopView* ShopView::load() {
    return loadLayout<ShopView>("windowShop");
}

// These nodes are bound as required members, and the methods below use them without a null check.
void ShopView::bind(engine::Binder& layout) {
    layout.member("activeZone", activeZone_);
    layout.member("layerWindowSize", layerWindowSize_);
    layout.member("nodeTab", nodeTab_);
    layout.member("labelEmptyMessage", labelEmptyMessage_);
    layout.member("layerFastHelp", layerFastHelp_);
    layout.member("promoCodesTable", promoCodesTable_);
    layout.selector("onButtonHelpClosePress", &ShopView::onButtonHelpClosePress);
}

void ShopView::onLayoutLoaded() {
    SoundMgr::sharedInstance()->playEffect(Sounds::OpenWindow);
    for (const HelpText& help : kHelpTexts) {
        // A label that the help layout does not have is passed over, and the others still get
        // their texts.
        if (auto* label = findNamed<engine::Label>(*layerFastHelp_, help.label)) {
            label->setText(locString(help.text));
            label->setWrapWidth(kHelpWrapShare * label->parent()->contentSize().width);
        }
    }
    promoCodesTable_->setVisible(false);
    // The anchor has to count before it is set to the middle, or placing the panel at its parent's
    // centre would not centre it.
    promoCodesTable_->setIgnoresAnchor(false);
    promoCodesTable_->setAnchor({0.5f, 0.5f});
    promoCodesTable_->setPosition(promoCodesTable_->parent()->contentSize().center());
    // During the tutorial the help is not even offered. Otherwise autoshow receives showWindowHelp
    // as the call that makes the overlay visible.
    if (TutorialStatus::areAllCompleted()) {
        layerFastHelp_->autoshow(pb::client::SHOP, engine::Invocation(this, &ShopView::showWindowHelp));
    }
}

engine::Layer* ShopView::getActiveLayer() const {
    return activeZone_;
}

// Changes only which layer this object refers to; the node tree is not touched. The same holds for
// setNodeTab and setEmptyMessage.
void ShopView::setActiveLayer(engine::Layer* layer) {
    activeZone_ = layer;
}

engine::ColorLayer* ShopView::getLayerWindowSize() const {
    return layerWindowSize_;
}

engine::Node* ShopView::getNodeTab() const {
    return nodeTab_;
}

void ShopView::setNodeTab(engine::Node* node) {
    nodeTab_ = node;
}

engine::Label* ShopView::getEmptyMessage() const {
    return labelEmptyMessage_;
}

void ShopView::setEmptyMessage(engine::Label* label) {
    labelEmptyMessage_ = label;
}

WindowHelpView* ShopView::getHelpView() const {
    return layerFastHelp_;
}

ShopPromoCodesTable* ShopView::getPromoCodesTable() const {
    return promoCodesTable_;
}

void ShopView::setVisiblePromoCodesTable(bool visible) {
    promoCodesTable_->setVisible(visible);
}

void ShopView::showWindowHelp() {
    layerFastHelp_->setVisible(true);
}

// The button reports to this class, the owner of the layout, which passes the press on to the
// overlay.
void ShopView::onButtonHelpClosePress() {
    layerFastHelp_->onButtonHelpClosePress();
}
