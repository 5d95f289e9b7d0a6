/*
 * Fills the card of one offer and handles its buttons. setAction drives the filling: it writes the
 * labels and picture, has setBonuses sort the rewards, sizes the loss note to the room left and
 * starts the countdown. bonuses_ is shared by both sides: the front's grid shows its first
 * entries, the back's table draws all of it. A purchase goes to the model by offerId_, and the
 * model's actionConfirmed signal comes back to disable the buy buttons.
 */
#include "screens/offers/ContextActionView.h"

#include <algorithm>
#include <limits>

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/offer/ContextActionModel.h"
#include "logic/rules/LocString.h"
#include "screens/city/storage/StoreLossLine.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/GridGroupLayer.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/badge/ElementReward.h"
#include "ui/widget/window/FrameStack.h"

namespace {

constexpr TextId kTimeLeftText{159345};
constexpr TextId kBuyText{31054527};
constexpr TextId kBackText{1392075};
constexpr TextId kMoreText{42320829};
constexpr TextId kBonusText{42320836};
constexpr TextId kPriceText{111336};
constexpr engine::Color kButtonTitleColor{208, 189, 134};
constexpr engine::Size kDetailCell{58, 78};
// At this scale an element of about 77 by 104 units fills a cell of 58 by 78.
constexpr float kDetailScale = 0.75f;

ContextActionModel& offers() {
    return *Client::sharedInstance()->getContextActionModel();
}

}  // namespace

ContextActionView* ContextActionView::load() {
    return loadLayout<ContextActionView>("ContextActionView");
}

ContextActionView::~ContextActionView() {
    // Undoes the connection made in setAction, so that the model's signal holds no handler into a
    // destroyed card.
    offers().actionConfirmed.disconnect(this, &ContextActionView::disableBuyButton);
}

void ContextActionView::bind(engine::Binder& layout) {
    // The strings are the layout's own names, so a node renamed there must be renamed here;
    // onLayoutLoaded counts on these members being filled.
    layout.member("textureWindow", textureWindow_);
    layout.member("previewLayer", previewLayer_);
    layout.member("imageLayer", imageLayer_);
    layout.member("leftLabel", leftLabel_);
    layout.member("timeLabel", timeLabel_);
    layout.member("diamondLayer", diamondLayer_);
    layout.member("diamondLabel", diamondLabel_);
    layout.member("gridGroupLayer", gridGroupLayer_);
    layout.member("priceLabel", priceLabel_);
    layout.member("buyButton", buyButton_);
    layout.member("moreLayer", moreLayer_);
    layout.member("moreLabel", moreLabel_);
    layout.member("countLabel", countLabel_);
    layout.member("bonusLabel", bonusLabel_);
    layout.member("moreButton", moreButton_);
    layout.member("flagLayer", flagLayer_);
    layout.member("flagLabel", flagLabel_);
    layout.member("detailLayer", detailLayer_);
    layout.member("detailDiamondLayer", detailDiamondLayer_);
    layout.member("detailDiamondLabel", detailDiamondLabel_);
    layout.member("detailTableLayer", detailTableLayer_);
    layout.member("detailPriceLabel", detailPriceLabel_);
    layout.member("detailBuyButton", detailBuyButton_);
    layout.member("detailBackButton", detailBackButton_);
    layout.member("lootLayer", lootLayer_);
    layout.member("lootDiamond", lootDiamond_);
    layout.member("lootDiamondLabel", lootDiamondLabel_);
    layout.member("lossLayer", lossLayer_);
    layout.member("detailLossLayer", detailLossLayer_);
    layout.selector("onBuyButtonPress", &ContextActionView::onBuyButtonPress);
    layout.selector("onMoreButtonPress", &ContextActionView::onMoreButtonPress);
    layout.selector("onBackButtonPress", &ContextActionView::onBackButtonPress);
}

void ContextActionView::initButton(engine::Button* button, TextId title) {
    button->setTouchPriority(kFirstTouchPriority);
    button->setTitleFont(fonts::kBody);
    // An id of zero gives an empty title and skips the text lookup.
    button->setTitle(title ? locString(title) : std::string());
    button->setTitleColor(kButtonTitleColor);
}

void ContextActionView::onLayoutLoaded() {
    assignTextureWindow(textureWindow_);
    // These stay blank until setAction writes the price and diamonds and update writes the time.
    for (engine::Label* label : {timeLabel_.get(), priceLabel_.get(), diamondLabel_.get(), detailPriceLabel_.get(),
                                 detailDiamondLabel_.get()}) {
        label->setText("");
    }
    leftLabel_->setText(locString(kTimeLeftText));
    leftLabel_->setWrapWidth(imageLayer_->contentSize().width / 2);
    timeLabel_->setWrapWidth(imageLayer_->contentSize().width / 2);
    initButton(buyButton_, kBuyText);
    initButton(detailBuyButton_, kBuyText);
    initButton(detailBackButton_, kBackText);
    moreButton_->setTouchPriority(kFirstTouchPriority);
    moreLabel_->setText(locString(kMoreText));
    bonusLabel_->setText(locString(kBonusText));

    // Made here and not in the layout, because it takes its size from detailTableLayer_. The card
    // is its data source, so twelve bonuses in five columns make three rows.
    detailTable_ = MultiColumnTableView::create(this, detailTableLayer_->contentSize());
    detailTable_->setColCount(kColumns);
    detailTable_->setFillOrder(engine::FillOrder::TopDown);
    detailTable_->setDirection(engine::ScrollDirection::Vertical);
    detailTable_->setTouchPriority(kFirstTouchPriority);
    detailTable_->setIgnoresAnchor(false);
    detailTable_->setPosition(detailTableLayer_->contentSize().center());
    detailTableLayer_->addChild(detailTable_);
}

void ContextActionView::setAction(const ContextActionItem& item) {
    offerId_ = item.getId();
    textureWindow_->setTextHeader(item.getTitleId() != 0 ? locString(item.getTitleId()) : std::string());
    const std::string price = locString(kPriceText) + " " + item.getlabelPrice();
    priceLabel_->setText(price);
    detailPriceLabel_->setText(price);
    const int64_t diamonds = item.getDiamondCount();
    detailDiamondLayer_->setVisible(diamonds != 0);
    const std::string amount = GraphicUtils::makeMoneyFormatString(diamonds, " ", 3);
    diamondLabel_->setText(amount);
    detailDiamondLabel_->setText(amount);
    lootDiamondLabel_->setText(amount);
    // The table builds new cards whenever the offers change, so an offer still waiting for its
    // confirmation has to lose its buttons again here.
    if (item.isAwaitingConfirmation()) {
        disableBuyButton(offerId_);
    }
    imageLayer_->removeAllChildren();
    // The id is tested, not the file name, which is never empty once ".png" is added. Without an
    // id or a matching frame the picture layer stays empty.
    if (const std::string picture = item.iconid() + ".png";
        !item.iconid().empty() && ContentManager::current().spriteFrameInternal(picture)) {
        engine::Sprite* icon = ContentManager::current().sprite(picture);
        icon->setPosition(imageLayer_->contentSize().center());
        imageLayer_->addChild(icon, kBottomZOrder);
    }
    setBonuses(item);
    // Has to follow setBonuses, whose grid it measures, and come before the loss lines are put
    // into the slots, so that the front one gets its final height first.
    fitLossSlot();
    for (engine::Layer* slot : {lossLayer_.get(), detailLossLayer_.get()}) {
        StoreLossLine::show(*slot, resourcesOf(item.getBonuses()), fonts::kBody);
    }
    setFinishTime(item.getActiveTill());
    start();
    offers().actionConfirmed.connect(this, &ContextActionView::disableBuyButton);
    // Only the text is set here; showDiscountFlag decides whether the flag is seen.
    flagLabel_->setText(std::to_string(item.getDiscountPercent()) + "%");
}

void ContextActionView::setBonuses(const ContextActionItem& item) {
    bonuses_.clear();
    gridGroupLayer_->removeAllChildren();
    gridGroupLayer_->clearGrid(true);
    gridGroupLayer_->setColumnCount(kColumns);
    for (const cm::ValuedResource& bonus : item.getBonuses()) {
        // Diamonds, and whatever else has spec 1, show in the diamond labels.
        if (bonus.description().spec() == 1) {
            continue;
        }
        // Tested before the push below, so sizes 0 to 7 pass and the ninth bonus gets no grid
        // element, though it still joins the list for the back.
        if (bonuses_.size() < kGridBonuses) {
            ElementReward* element = ElementReward::load();
            element->setReward(bonus);
            gridGroupLayer_->addChild(element);
        }
        bonuses_.push_back(bonus);
    }
    gridGroupLayer_->centerAlignment();
    const size_t listed = bonuses_.size();
    moreLayer_->setVisible(listed > kGridBonuses);
    // Eleven bonuses show "+3" here, and the back's table lists all eleven. With eight or fewer
    // the grid already shows everything and the table is not reloaded.
    if (listed > kGridBonuses) {
        countLabel_->setText("+" + std::to_string(listed - kGridBonuses));
        detailTable_->reloadData();
    }
    // Bonuses decide between lootLayer_ and lootDiamond_, never both. Diamonds with three bonuses
    // show lootLayer_ and diamondLayer_; diamonds alone show lootDiamond_; bonuses alone show just
    // lootLayer_.
    lootLayer_->setVisible(listed > 0);
    lootDiamond_->setVisible(!lootLayer_->isVisible());
    diamondLayer_->setVisible(item.getDiamondCount() != 0 && lootLayer_->isVisible());
}

void ContextActionView::fitLossSlot() {
    // Mends a note of what the stores cannot hold that, held to one line's height under the bonuses, stood in letters
    // some seven pixels high at 1176x664: it takes the well's room that the rows of bonuses leave free.
    if (!lossSlotHeight_) {
        // Taken once, because the end of this method overwrites the height. Measured anew each
        // time, a slot that had grown could not shrink back when more rows of bonuses come.
        lossSlotHeight_ = lossLayer_->contentSize().height;
    }
    engine::Node* card = lossLayer_->parent();
    float lowest = std::numeric_limits<float>::max();
    for (engine::Node* bonus : gridGroupLayer_->children()) {
        const engine::Rect box = bonus->boundingBox();
        // The box is in the grid's space and the slot in the card's, so the corner goes through
        // world space. Heights grow upwards, so the least y is the bottom edge of the lowest row.
        lowest = std::min(lowest, card->toLocal(gridGroupLayer_->toWorld(box.origin)).y);
    }
    const float bottom = lossLayer_->boundingBox().minY();
    // An empty grid leaves lowest at the largest float, which would make the slot enormous, so the
    // room counts as none.
    const float room = gridGroupLayer_->children().empty() ? 0 : lowest - kLossSlotGap - bottom;
    // With the lowest row at 60 and the slot's bottom at 20 the room is 38, and a slot of 14 grows
    // to 38. With the row at 30 the room is 8, and it keeps its 14.
    lossLayer_->setContentSize({lossLayer_->contentSize().width, std::max(*lossSlotHeight_, room)});
}

void ContextActionView::showDiscountFlag(bool shown) {
    flagLayer_->setVisible(shown);
}

void ContextActionView::showDetailLayer(bool on) {
    // Front and back swap together, so one of them is visible after each call.
    detailLayer_->setVisible(on);
    previewLayer_->setVisible(!on);
}

void ContextActionView::onBuyButtonPress() {
    // The press itself leaves the buttons as they are; disableBuyButton acts when the model
    // confirms this id.
    offers().buyAction(offerId_);
}

void ContextActionView::disableBuyButton(int64_t id) {
    // The cards of the fan all listen to the same signal, so each must pick out its own offer.
    if (id == offerId_) {
        GraphicUtils::setEnableButton(buyButton_, false);
        GraphicUtils::setEnableButton(detailBuyButton_, false);
    }
}

void ContextActionView::raiseFrame() {
    if (textureWindow_) {
        FrameStack::raise(*textureWindow_);
    }
}

void ContextActionView::cancelDarkenBackground() {
    textureWindow_->cancelDarkenBackground();
}

void ContextActionView::setTouchEnabled(bool enabled) {
    Layer::setTouchEnabled(enabled);
    // The frame of a card behind blocks last, or it would keep the taps from the front card's close button, which
    // shares its priority; listening anew puts that button before its own frame's blocker.
    textureWindow_->addTouchDelegate(enabled ? 0 : std::numeric_limits<int>::max());
    textureWindow_->setTouchEnabled(false);
    textureWindow_->setTouchEnabled(enabled);
    // The buttons of a card behind stay deaf, since a tap there is meant for the table, which
    // brings that card forward.
    for (engine::Button* button :
         {buyButton_.get(), moreButton_.get(), detailBuyButton_.get(), detailBackButton_.get()}) {
        button->setTouchEnabled(enabled);
    }
}

void ContextActionView::update() {
    timeLabel_->setText(GraphicUtils::makeTimeFormatString(getLeftTime(), true, 2, false));
}

engine::Size ContextActionView::cellSizeForTable(engine::TableView*) {
    return {scaled(kDetailCell.width), scaled(kDetailCell.height)};
}

engine::TableCell* ContextActionView::tableCellAtIndex(engine::TableView* table, size_t index) {
    engine::TableCell* cell = table->dequeueCell();
    ElementReward* element = nullptr;
    if (cell && cell->childCount() > 0) {
        // A reused cell carries its element as the first child, as added below. With no cell, an
        // empty one or another kind of child, a new pair is built.
        element = dynamic_cast<ElementReward*>(cell->children().front().get());
    }
    if (!element) {
        cell = engine::create<engine::TableCell>();
        element = ElementReward::load();
        // Position and anchor at zero put the element's corner on the cell's, so the scaling
        // shrinks it towards that corner.
        element->setPosition({});
        element->setAnchor({});
        element->setScale(kDetailScale);
        cell->addChild(element);
    }
    // Set for reused cells too, which still show the bonus of their former row. The index stays
    // below numberOfCellsInTableView, the size of the same list; at() throws beyond it.
    element->setReward(bonuses_.at(index));
    return cell;
}
