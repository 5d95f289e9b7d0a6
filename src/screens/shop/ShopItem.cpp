/*
 * Draws one shop card around a display. `setDisplayItem` has to come first, since without a
 * display the other methods show nothing; `showItem` then lets the display load the item and
 * copies its title, time, price, status and goods into the card's own labels and layers. The card
 * keeps no data of the item itself, so `showPrice` and `showSpecialStatus` can be called again to
 * redraw from the display. A press on the buy button emits `buySignal` with that display.
 */
#include "screens/shop/ShopItem.h"

#include <algorithm>

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Formats.h"
#include "logic/rules/LocString.h"
#include "screens/city/storage/StoreLossLine.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/HorizontalGroupLayer.h"

namespace {

constexpr TextId kBuyText{31054527};
constexpr TextId kBargainText{40316952};
constexpr TextId kBestOfferText{20016588};
constexpr TextId kPopularText{20016585};

constexpr engine::Color kAmountColor{243, 239, 233};
constexpr engine::Color kNotEnoughColor{180, 35, 50};
// Both sides together, as is the margin below.
constexpr float kSideMargins = 20;
constexpr float kPriceMargins = 40;
constexpr float kPriceGap = 10;

}  // namespace

ShopItem* ShopItem::load() {
    return loadLayout<ShopItem>("ShopItem");
}

void ShopItem::bind(engine::Binder& layout) {
    layout.member("nameLabel", nameLabel_);
    layout.member("displayLayer", displayLayer_);
    layout.member("infoButton", infoButton_);
    layout.member("buyButton", buyButton_);
    layout.member("timeLayer", timeLayer_);
    layout.member("timeLabel", timeLabel_);
    layout.member("horizontalLayer", horizontalLayer_);
    layout.member("flagLayer", flagLayer_);
    layout.member("flagSprite", flagSprite_);
    layout.member("flagLabel", flagLabel_);
    layout.member("errorLabel", errorLabel_);
    layout.member("lossLayer", lossLayer_);
    layout.selector("onInfoButtonPress", &ShopItem::onInfoButtonPress);
    layout.selector("onBuyButtonPress", &ShopItem::onBuyButtonPress);
}

void ShopItem::onLayoutLoaded() {
    // No item is shown yet; `showSpecialStatus` decides about the flag from then on.
    flagLayer_->setVisible(false);
    infoButton_->setTouchPriority(touchPriority());
    errorLabel_->setWrapWidth(contentSize().width - kSideMargins);
    errorLabel_->setColor(kNotEnoughColor);
    errorLabel_->setAlignment(engine::TextAlign::Center);
    GraphicUtils::initButton(buyButton_, kBuyText, touchPriority());
}

// Swaps the display alone. The labels keep their old contents until the next `showItem`.
void ShopItem::setDisplayItem(ShopItemDisplay* display) {
    display_ = display;
    displayLayer_->removeAllChildren();
    if (display) {
        display->setPosition({displayLayer_->contentSize().width / 2, displayLayer_->contentSize().height / 2});
        displayLayer_->addChild(display);
    }
}

void ShopItem::showItem(int64_t itemId) {
    if (!display_) {
        return;
    }
    // Everything below reads what this call stores in the display, so it has to come first.
    display_->showItem(itemId);
    nameLabel_->setText(display_->getTitle());
    timeLabel_->setText(
        display_->describeTime(GraphicUtils::makeTimeFormatString(display_->getTimeMs(), false, 3, false)));
    // A time of 0 means that the item has none, and the whole layer goes, not just the label.
    timeLayer_->setVisible(display_->getTimeMs() != 0);
    infoButton_->setVisible(display_->showInfo());
    showPrice();
    showSpecialStatus();
    StoreLossLine::show(*lossLayer_, display_->getGoods(), fonts::kBody);
}

// Shows one of three things: the error, else the price text, else the single entries. An error
// also hides the buy button.
void ShopItem::showPrice() {
    horizontalLayer_->setGap(0);
    horizontalLayer_->removeAllChildren();
    // `addPriceEntry` may have disabled the button for the previous price, and nothing else here
    // would enable it again.
    GraphicUtils::setEnableButton(buyButton_, true);
    if (!display_) {
        return;
    }
    const bool forSale = display_->getError().empty();
    buyButton_->setVisible(forSale);
    errorLabel_->setVisible(!forSale);
    if (!forSale) {
        errorLabel_->setText(display_->getError());
    } else if (!display_->getPrice().empty()) {
        addLabelToHorizontalGroup(display_->getPrice(), kAmountColor);
    } else {
        for (const ShopItemDisplay::ResourceItem& entry : display_->getResourceVector()) {
            addPriceEntry(entry);
        }
    }
    // Measured after the last child is added, since the scale depends on the full width.
    const float width = horizontalLayer_->getChildrenWidth();
    horizontalLayer_->setContentSize({width, horizontalLayer_->contentSize().height});
    const float room = contentSize().width - kPriceMargins;
    // Shrinks a price that is too wide and never enlarges a narrow one. On a card 240 wide the
    // room is 200: a width of 250 gives 0.8, a width of 150 gives 200 / 200 = 1.
    horizontalLayer_->setScale(room / std::max(width, room));
}

void ShopItem::addPriceEntry(const ShopItemDisplay::ResourceItem& entry) {
    // Missing resources can be made up for with diamonds later. Other things cannot.
    if (!entry.resource && !entry.enough) {
        // One such entry is enough to disable the button, and later entries do not enable it
        // again.
        GraphicUtils::setEnableButton(buyButton_, false);
    }
    const std::string picture = entry.resource ? ShopItemDisplay::getSpriteName(*entry.resource) : entry.picture;
    // Without a picture the amount still appears, just with no icon before it.
    if (engine::Sprite* icon = ContentManager::current().sprite(picture)) {
        horizontalLayer_->addChild(icon);
    }
    horizontalLayer_->setGap(0);
    addLabelToHorizontalGroup(GraphicUtils::makeMoneyFormatString(entry.amount),
                              entry.enough ? kAmountColor : kNotEnoughColor);
    // Meant for the entry that follows: entries stand apart, while an icon and its amount stay
    // together. `showPrice` starts again from 0.
    horizontalLayer_->setGap(kPriceGap);
}

void ShopItem::addLabelToHorizontalGroup(const std::string& text, engine::Color color) {
    auto* label = engine::create<engine::Label>(text, fonts::kBody);
    label->setColor(color);
    horizontalLayer_->addChild(label);
}

void ShopItem::showSpecialStatus() {
    if (!display_) {
        return;
    }
    // Hiding the layer is all that an item without a status needs; picture and text of the last
    // flag stay in it unseen.
    flagLayer_->setVisible(display_->getItemStatus() != ShopItemDisplay::kNoStatus);
    switch (display_->getItemStatus()) {
    case ShopItemDisplay::kNoStatus:
        break;
    case ShopItemDisplay::kBargain:
        showFlag("flag_mini_red.png", locString(kBargainText), fonts::kBody);
        break;
    case ShopItemDisplay::kBestOffer:
        showFlag("flag_mini_green.png", locString(kBestOfferText), fonts::kBody);
        break;
    case ShopItemDisplay::kPopular:
        showFlag("flag_mini_orange.png", locString(kPopularText), fonts::kBody);
        break;
    case ShopItemDisplay::kDiscount:
        // A discount of 25 reads "25%" followed by three spaces, in the larger font.
        showFlag("flag_mini_green.png", std::to_string(display_->getDiscount()) + "%   ", fonts::kLarge);
        break;
    default:
        // A status that this card does not know keeps its flag and only takes the smaller font.
        flagLabel_->setFont(fonts::kBody);
        break;
    }
}

// If the picture is not found, the flag keeps its former one and still gets the new text and font.
void ShopItem::showFlag(const char* picture, const std::string& text, const char* font) {
    if (engine::SpriteFrame* frame = ContentManager::current().spriteFrame(picture)) {
        flagSprite_->setFrame(frame);
        // Anchored at the middle of its right edge, so pictures of different widths all end at the
        // same place.
        flagSprite_->setAnchor({1, 0.5f});
    }
    flagLabel_->setFont(font);
    flagLabel_->setText(text);
}

void ShopItem::onInfoButtonPress() {
    if (display_) {
        display_->showInfoItem();
    }
}

void ShopItem::onBuyButtonPress() {
    // The local reference keeps the display alive until all handlers have run, even if one of them
    // gives this card another display or none.
    if (const engine::Ref<ShopItemDisplay> display = display_) {
        buySignal.emit(*display);
    }
}
