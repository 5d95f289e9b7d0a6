/*
 * Runs two dialogs in which the player picks a number of pieces, then sells them or crafts with
 * them. Load puts the layout into a framed window, and setModel must follow, since it fills the
 * labels and sets the upper limit. The shared stepper buttons change count_ and call the virtual
 * updateCount, which clamps the number and redraws the totals, so the sell and craft buttons read
 * a count already in range. Both lead to a game command, with an alert first when storage room or
 * the resource falls short. The craft dialog also listens to the inventory and reloads when its
 * item changes.
 */
#include "screens/inventory/InventorySellView.h"

#include <cmath>

#include "engine/base/Object.h"
#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/command/ItemCommands.h"
#include "logic/core/Formats.h"
#include "logic/core/Logger.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/inventory/InventoryCell.h"
#include "screens/inventory/InventoryInfoView.h"
#include "screens/startup/LoadingView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/badge/ResCreator.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

namespace stat = pb::statvalue;

constexpr engine::Color kTextColor{93, 53, 0};
constexpr engine::Color kWhite{255, 255, 255};

// With the anchor in the middle, a position of half the layer's size centres the cell: in a layer
// of 100 by 80 it sits at 50, 40. The cell is added to whatever the layer holds, so a caller that
// runs repeatedly empties the layer first.
InventoryCell* centredCell(InventoryModel* model, engine::Node& layer) {
    InventoryCell* cell = InventoryCell::Load();
    cell->setModel(model, false);
    cell->setIgnoresAnchor(false);
    cell->setAnchor({0.5f, 0.5f});
    cell->setPosition({layer.contentSize().width / 2, layer.contentSize().height / 2});
    layer.addChild(cell);
    return cell;
}

/// What the stores of the current city can still take of the resource.
int64_t freeStorage(cm::Resource resource) {
    const City* city = Client::sharedInstance()->getCurCity();
    // A resource other than ore and wood is measured against the gold capacity.
    const stat::StatName capacity = resource == cm::ORE    ? stat::ORE_CAPACITY
                                    : resource == cm::WOOD ? stat::WOOD_CAPACITY
                                                           : stat::GOLD_CAPACITY;
    const Building* hall = city->getBuildingByID(0);
    // Without a building 0 the capacity counts as 0. The result is negative when more is held than
    // fits: a capacity of 1000 with 1200 held gives -200, so callers must expect values below
    // zero. Fractions are cut off towards zero, 99.7 becoming 99.
    const double room =
        (hall ? hall->getStat(capacity) : 0) - static_cast<double>(city->getCurrentAmount(cm::OT_RESOURCE, resource));
    return static_cast<int64_t>(std::trunc(room));
}

}  // namespace

// The template's body lives in this source file, so the calls to it have to be here as well. It
// gives null, with no window made, when the layout does not load.
template <class Dialog>
Dialog* InventoryCountDialog::load(const char* layout) {
    auto* dialog = loadLayout<Dialog>(layout);
    if (!dialog) {
        return nullptr;
    }
    AdvancedWindow* window = AdvancedWindow::createWindow(dialog, kTouchPriority);
    // Held weakly, so the dialog does not keep alive the window that was made around it.
    dialog->window_ = window;
    window->getCloseButton()->addHandler(dialog, &InventoryCountDialog::close);
    const engine::Size visible = engine::Director::instance().visibleSize();
    // Takes half the dialog's height off the middle of the screen: 640 visible and a dialog of 400
    // give y = 320 - 200 = 120.
    window->setPosition({visible.width / 2, visible.height / 2 - dialog->contentSize().height / 2});
    engine::Director::instance().runningScene()->addChild(window);
    return dialog;
}

// Fills the dialog at once through the virtual loadDetails, which uses the bound labels and
// buttons, so the dialog must have come from Load.
void InventoryCountDialog::setModel(InventoryModel* model) {
    model_ = model;
    loadDetails();
}

void InventoryCountDialog::bindStepper(engine::Binder& layout) {
    layout.member("labelName", labelName_);
    layout.member("labelCount", labelCount_);
    layout.member("nodePrice", nodePrice_);
    layout.member("nodeTotal", nodeTotal_);
    layout.member("minusButton", minusButton_);
    layout.member("plusButton", plusButton_);
    layout.member("maxButton", maxButton_);
    layout.selector("onMinusButtonPress", &InventoryCountDialog::onMinusButtonPress);
    layout.selector("onPlusButtonPress", &InventoryCountDialog::onPlusButtonPress);
    layout.selector("onMaxButtonPress", &InventoryCountDialog::onMaxButtonPress);
}

// Dereferences all three buttons, so it belongs in onLayoutLoaded, after bindStepper has named the
// members to fill.
void InventoryCountDialog::setUpStepper() {
    for (engine::Button* button : {minusButton_.get(), plusButton_.get(), maxButton_.get()}) {
        button->setTouchPriority(kTouchPriority);
    }
    maxButton_->setTitleFont(fonts::kLargeShadow);
    maxButton_->setTitle(locString(kMaxText));
}

// The count may leave its range for a moment; updateCount brings it back, to at least 1 for a
// sellable piece and to at least 0 when crafting.
void InventoryCountDialog::onMinusButtonPress() {
    --count_;
    updateCount();
}

void InventoryCountDialog::onPlusButtonPress() {
    ++count_;
    updateCount();
}

void InventoryCountDialog::onMaxButtonPress() {
    count_ = maxCount_;
    updateCount();
}

// The strong reference keeps the window alive while it leaves its parent. Its release may destroy
// the window and this dialog too, so nothing that touches the dialog may follow a call to close.
// If the window is already gone, nothing happens.
void InventoryCountDialog::close() {
    if (const engine::Ref<AdvancedWindow> window = window_.get()) {
        window->removeFromParent();
    }
}

void InventoryCountDialog::showPriceLine(engine::Node& node, cm::Resource resource, int64_t amount) {
    // updateCount comes through here at every step of the count, so without this the price lines
    // would pile up on one another.
    node.removeAllChildren();
    ResCreator* line = ResCreator::create(resource, amount, kTextColor);
    line->setIgnoresAnchor(false);
    line->setAnchor({0, 0.5f});
    node.addChild(line);
}

InventorySellView* InventorySellView::Load() {
    return load<InventorySellView>("InventorySellView");
}

void InventorySellView::bind(engine::Binder& layout) {
    bindStepper(layout);
    layout.member("labelPriceHead", labelPriceHead_);
    layout.member("labelCountHead", labelCountHead_);
    layout.member("labelTotalHead", labelTotalHead_);
    layout.member("layerItem", layerItem_);
    layout.member("buttonSell", buttonSell_);
    layout.selector("onButtonSellPress", &InventorySellView::onButtonSellPress);
}

void InventorySellView::onLayoutLoaded() {
    labelTotalHead_->setText(locString(kTotalHead));
    labelPriceHead_->setText(locString(kPriceHead));
    labelCountHead_->setText(locString(kCountHead));
    setUpStepper();
    buttonSell_->setTitleFont(fonts::kLargeShadow);
    buttonSell_->setTouchPriority(kTouchPriority);
    buttonSell_->setTitle(locString(kSellText));
}

void InventorySellView::loadDetails() {
    layerItem_->removeAllChildren();
    centredCell(model_, *layerItem_);
    if (model_->isCanSell()) {
        showPriceLine(*nodePrice_, model_->getSellResouce(), model_->getSellPrice());
    } else {
        labelPriceHead_->setVisible(false);
        buttonSell_->setVisible(false);
    }
    labelName_->setText(model_->getName());
    count_ = 1;
    // An item that does not stack counts as one piece whatever getCount says; the limit is then 1
    // and the Max button stays disabled.
    maxCount_ = model_->isStackable() ? model_->getCount() : 1;
    updateCount();
}

void InventorySellView::updateCount() {
    // The upper limit is applied last and so wins. With maxCount_ at 5, a count of 6 becomes 5 and
    // a count of 0 becomes 1; with maxCount_ at 0 the count is 0.
    count_ = std::max(count_, 1);
    count_ = std::min(count_, maxCount_);
    maxButton_->setEnabled(count_ < maxCount_);
    showPriceLine(*nodeTotal_, model_->getSellResouce(), model_->getSellPrice() * count_);
    labelCount_->setText(stringFormat("%i/%i", count_, maxCount_));
}

void InventorySellView::onButtonSellPress() {
    const cm::Resource resource = model_->getSellResouce();
    const int64_t total = model_->getSellPrice() * count_;
    const int64_t free = freeStorage(resource);
    // A total that exactly fills the free room is sold without a question. Otherwise the sale
    // waits for onStorageAnswer, and the alert shows the free room, raised to 0 if it is negative.
    if (total > free) {
        AlertBoxView::showAlertDefault(AlertPreset::StorageFull, {this, &InventorySellView::onStorageAnswer},
                                       kConfirmTag, 0,
                                       ResCreator::create(resource, std::max<int64_t>(free, 0), kWhite));
        return;
    }
    sell();
}

// Confirming sells the whole count although the room is short. Another tag sells nothing and opens
// the city loading screen with the item's sell resource.
void InventorySellView::onStorageAnswer(int tag, engine::Object*) {
    if (tag == kConfirmTag) {
        sell();
    } else {
        LoadingView::showLoading(loadingScreen::CITY, loadingScreen::LOOK, nullptr, {}, model_->getSellResouce());
    }
}

void InventorySellView::sell() {
    // Checked again because the item may have expired while the dialog or its alert was open. No
    // command goes out then, but the dialog still closes.
    if (!model_->isExpired() && model_->isCanSell()) {
        gameCommand::ItemsSale::create(model_->getId(), count_)->execute(false);
    }
    close();
}

InventoryCraftView* InventoryCraftView::Load() {
    return load<InventoryCraftView>("InventoryCraftView");
}

// The inventory gets a bare pointer to this dialog, so the destructor has to remove it; a later
// notice would otherwise reach a destroyed object.
InventoryCraftView::InventoryCraftView() {
    Client::sharedInstance()->getInventory()->addListener(this);
}

InventoryCraftView::~InventoryCraftView() {
    Client::sharedInstance()->getInventory()->removeListener(this);
}

void InventoryCraftView::bind(engine::Binder& layout) {
    bindStepper(layout);
    layout.member("labelPriceHead", labelPriceHead_);
    layout.member("labelCountHead", labelCountHead_);
    layout.member("labelItemCount", labelItemCount_);
    layout.member("labelTotalHead", labelTotalHead_);
    layout.member("layerItemFrom", layerItemFrom_);
    layout.member("layerItemTo", layerItemTo_);
    layout.member("buttonCraft", buttonCraft_);
    layout.selector("onButtonCraftPress", &InventoryCraftView::onButtonCraftPress);
}

void InventoryCraftView::onLayoutLoaded() {
    labelTotalHead_->setText(locString(kTotalHead));
    labelCountHead_->setText(locString(kCountHead));
    buttonCraft_->setTitleFont(fonts::kLargeShadow);
    buttonCraft_->setTouchPriority(kTouchPriority);
    buttonCraft_->setTitle(locString(kCraftText));
    setUpStepper();
}

// Reads model_ without a check, so an item must be set. loadDetails returns early on a null item,
// before updateCount gets here.
cm::Resource InventoryCraftView::resource() const {
    return static_cast<cm::Resource>(model_->getIntByKey(go::ICK_REQUIRED_RESOURCE));
}

// Also runs when the inventory reports a change of this item: the held count is read anew and the
// chosen count goes back to 1.
void InventoryCraftView::loadDetails() {
    if (!model_) {
        LOG_ERROR("[InventoryCraftView] loadDetails() error - model is null");
        return;
    }
    layerItemFrom_->removeAllChildren();
    centredCell(model_, *layerItemFrom_)->showCountLabel(false);
    labelName_->setText(model_->getName());
    heldCount_ = model_->isStackable() ? model_->getCount() : 1;
    partsPerItem_ = static_cast<int>(model_->getIntByKey(go::ICK_REQUIRED_ITEMS_COUNT));
    unitPrice_ = static_cast<int>(model_->getIntByKey(go::ICK_REQUIRED_RESOURCE_COUNT));
    count_ = 1;
    // Counts whole sets only: 7 held at 3 parts each give 7 / 3 = 2. A requirement of 0 parts
    // gives 0 in place of a division by zero, and that disables crafting.
    maxCount_ = partsPerItem_ == 0 ? 0 : heldCount_ / partsPerItem_;
    // The result item and its cell are made once; a reload keeps them, so neither a second cell
    // nor a second touch handler is added.
    if (!resultModel_) {
        resultModel_ = InventoryModel::create(model_->getIntByKey(go::ICK_OUTPUT_ITEM), 1);
        InventoryCell* result = centredCell(resultModel_, *layerItemTo_);
        result->showCountLabel(false);
        result->setTouchPriority(kTouchPriority);
        result->addTargetWithActionForControlEvents({this, &InventoryCraftView::openResult},
                                                    engine::Control::kTouchUpInside);
    }
    updateCount();
}

void InventoryCraftView::updateCount() {
    // Zero is allowed here: without one full set maxCount_ is 0, so the count and the total price
    // are 0 too and the craft button is off.
    count_ = std::max(count_, 0);
    count_ = std::min(count_, maxCount_);
    maxButton_->setEnabled(count_ < maxCount_);
    buttonCraft_->setEnabled(maxCount_ >= 1);
    labelItemCount_->setText(stringFormat("%i/%i", heldCount_, partsPerItem_));
    labelCount_->setText(stringFormat("%i/%i", count_, maxCount_));
    totalPrice_ = count_ * unitPrice_;
    showPriceLine(*nodeTotal_, resource(), totalPrice_);
}

void InventoryCraftView::onButtonCraftPress() {
    const int64_t have = Client::sharedInstance()->getCurCity()->getCurrentAmount(cm::OT_RESOURCE, resource());
    // With a total of 500 and 300 held, the alert carries the diamond price of the missing 200.
    // With 500 or more held, crafting starts at once for 0 diamonds.
    if (have >= totalPrice_) {
        craft(0);
        return;
    }
    AlertBoxView::showAlertDefault(AlertPreset::BuyMissingResources, {this, &InventoryCraftView::onDiamondAnswer},
                                   kConfirmTag,
                                   StaticData::current().getDiamondsPriceForResourceType(
                                       totalPrice_ - have, resource(), Client::sharedInstance()->getCurCity()));
}

// The diamond price comes back boxed with the answer and goes into the command. Another tag crafts
// nothing and leaves the dialog open.
void InventoryCraftView::onDiamondAnswer(int tag, engine::Object* price) {
    if (tag == kConfirmTag) {
        craft(engine::unbox<int>(price, 0));
    }
}

void InventoryCraftView::craft(int diamonds) {
    const int pieces = partsPerItem_ * count_;
    // The command takes one entry for each part used, all with the same item id: 3 parts per item
    // and a count of 2 make a list of 6. The lower bound of 0 matters because a negative number
    // cast to size_t would ask for a huge vector.
    const std::vector<int> parts(static_cast<size_t>(std::max(pieces, 0)), model_->getId());
    gameCommand::ItemsUse::create(parts, cm::OT_UNDEFINED, model_->getCommandId(), resultModel_->getTypeId(), diamonds,
                                  0, -1)
        ->execute(false);
}

void InventoryCraftView::openResult() {
    if (InventoryInfoView* info = InventoryInfoView::Load()) {
        info->setModel(resultModel_);
    }
    // Comes last, since closing may destroy this dialog along with its reference to resultModel_.
    close();
}

void InventoryCraftView::onAddItem(InventoryModel* item) {
    // Compares ids and not pointers, so a new object for the same item replaces the one held.
    // onChangeItem relies on this too; other items are ignored.
    if (model_ && item->getId() == model_->getId()) {
        model_ = item;
        loadDetails();
    }
}

void InventoryCraftView::onRemoveItem(InventoryModel* item) {
    onAddItem(item);
    close();
}
