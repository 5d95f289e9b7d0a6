#include "screens/army/booster/BoostAddToArmy.h"

#include <tuple>
#include <vector>

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/content/ShaderCollection.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/inventory/InventoryCell.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr TextId kTitleText{43562936};        // "Boosters"
constexpr TextId kInOtherSlotText{44180003};  // "This booster is in the other slot."
constexpr TextId kNotAllowedText{44180004};   // "This booster cannot go with this army."
constexpr TextId kNoBoostersText{44180008};   // "You have no boosters yet."
constexpr int64_t kNoBoost = 0;
// Mends a row that stood along the chooser's bottom under a bare band: as tall as a tile, it stands in the middle.
constexpr engine::Size kCellSize{134, 96};
constexpr engine::Size kPictureBox{65, 65};
constexpr const char* kEmptyPicture = "transparent_button.png";
constexpr const char* kPlusPicture = "icon_plus_event.png";
constexpr const char* kMinusPicture = "icon_minus_event.png";
constexpr engine::Color kGreyTint{170, 170, 170};

/// A member that the layout lacks stays null, and the slot works on without it.
void showIf(engine::Node* member, bool shown) {
    if (member) {
        member->setVisible(shown);
    }
}

/// The pictures of a tile that cannot go are grey: under its dark veil alone it read as lit where no tile beside it
/// stood lit, as in a garrison's chooser while nothing in the bag may go into a garrison.
void greyPictures(engine::Node& node, bool grey) {
    if (auto* picture = dynamic_cast<engine::Sprite*>(&node)) {
        picture->setShader(grey ? ShaderCollection::current().getProgramm(ShaderCollection::GRAYSCALE) : nullptr);
        picture->setColor(grey ? kGreyTint : engine::kWhite);
    }
    for (engine::Node* child : node.children()) {
        greyPictures(*child, grey);
    }
}

InventoryCell* inventoryCellOf(const engine::TableCell* cell) {
    return dynamic_cast<InventoryCell*>(const_cast<engine::TableCell*>(cell));
}

/// Whether the item changes some stat of an army, which makes it a booster.
bool isBooster(const InventoryModel& item) {
    for (const auto& mod : item.getItemType().mods()) {
        if (mod.value().statname() != pb::statvalue::UNKNOWN) {
            return true;
        }
    }
    return false;
}

}  // namespace

BoostAddToArmy* BoostAddToArmy::load() {
    return loadLayout<BoostAddToArmy>("BoostAddToArmy");
}

BoostAddToArmy::BoostAddToArmy() : inventory_(Client::sharedInstance()->getInventory()) {
    pressSignal.connect(this, &BoostAddToArmy::showSelectWindow);
}

BoostAddToArmy::~BoostAddToArmy() {
    // A window still open must not call a slot that is gone.
    closeSelectWindow();
    clearSelectedBoost();
}

void BoostAddToArmy::bind(engine::Binder& layout) {
    ButtonHud::bind(layout);
    layout.member("boostSprite", boostSprite_);
    layout.member("hintSprite", hintSprite_);
    layout.member("selectButton", selectButton_);
    layout.member("countLayer", countLayer_);
    layout.member("countLabel", countLabel_);
    layout.member("plusButton", plusButton_);
    layout.member("minusButton", minusButton_);
}

void BoostAddToArmy::onLayoutLoaded() {
    // Mends a layout without one of the slot's members, which the binder leaves null: the slot crashed on it.
    showIf(countLayer_, false);
    if (countLabel_) {
        countLabel_->setText("");
    }
    // Ahead of the window that holds it, but behind a lesson's overlay, which must see a tap beside its arrow first.
    if (selectButton_) {
        selectButton_->setTouchPriority(kFirstTouchPriority + 1);
    }
    engine::ShaderProgram* grey = ShaderCollection::current().getProgramm(ShaderCollection::GRAYSCALE);
    const std::pair<SettingButtonHud*, const char*> buttons[] = {{plusButton_, kPlusPicture},
                                                                 {minusButton_, kMinusPicture}};
    for (const auto& [button, picture] : buttons) {
        if (!button) {
            continue;
        }
        button->setTouchPriority(kFirstTouchPriority);
        button->setSpriteFrame(ContentManager::current().spriteFrame(picture));
        button->setSpriteShaderProgram(grey);
    }
    if (plusButton_) {
        plusButton_->pressSignal.connect(this, &BoostAddToArmy::plusBoost);
    }
    if (minusButton_) {
        minusButton_->pressSignal.connect(this, &BoostAddToArmy::minusBoost);
    }
    setSpriteFrame(ContentManager::current().spriteFrame(kEmptyPicture));
}

InventoryModel* BoostAddToArmy::findItem(int64_t itemId) const {
    const auto& items = inventory_->getItems();
    const auto found = items.find(static_cast<int>(itemId));
    return itemId != kNoBoost && found != items.end() ? found->second.get() : nullptr;
}

int64_t BoostAddToArmy::getBoostTypeId() const {
    const InventoryModel* item = findItem(selectedItemId_);
    return item ? item->getTypeId() : carriedTypeId_;
}

void BoostAddToArmy::setBooster(int64_t itemTypeId, int count) {
    for (const auto& [id, item] : inventory_->getItems()) {
        if (item->getTypeId() != itemTypeId) {
            continue;
        }
        selectBoost(id);
        if (selectedItemId_ != kNoBoost) {
            boostCount_ = count;
            updateBoostCount();
        }
        return;
    }
    // Mends a paid booster shown bare, left out of the limit and dropped by the next save when its last piece went
    // into the army: the army carries it, so the slot holds it as the army's own.
    const auto* type = StaticData::find(StaticData::current().getItemTypeMap(), itemTypeId);
    if (!type || count <= 0 || allowedItemTypeIds_.count(itemTypeId) == 0 ||
        type->conflict_items_group_id() == conflictGroupId_) {
        return;
    }
    clearSelectedBoost();
    carriedTypeId_ = itemTypeId;
    maxBoostCount_ = count;
    boostCount_ = count;
    updateBoostCount();
    showIf(countLayer_, true);
    setSpriteFrame(ContentManager::current().spriteFrame(type->baseresourcename() + ".png"), kPictureBox);
    showIf(hintSprite_, false);
    conflictGroupChangedSignal.emit(type->conflict_items_group_id());
    boostChangedSignal.emit();
}

void BoostAddToArmy::clearSelectedBoost() {
    if (InventoryModel* item = findItem(selectedItemId_)) {
        item->prepareToUse(false);
    }
    selectedItemId_ = kNoBoost;
    carriedTypeId_ = 0;
    boostCount_ = 0;
    maxBoostCount_ = 0;
    showIf(countLayer_, false);
    setSpriteFrame(ContentManager::current().spriteFrame(kEmptyPicture));
    showIf(hintSprite_, true);
}

void BoostAddToArmy::selectBoost(int64_t itemId) {
    clearSelectedBoost();
    InventoryModel* item = findItem(itemId);
    if (itemId == kNoBoost) {
        closeSelectWindow();
        conflictGroupChangedSignal.emit(0);
    } else if (item && isAllowedItem(*item)) {
        selectedItemId_ = itemId;
        // Mends a payment for nothing: the limits and the march count a booster's modifiers once for its type,
        // whatever the count, so a piece beyond the first would be spent and buy nothing.
        maxBoostCount_ = 1;
        plusBoost();
        showIf(countLayer_, true);
        setSpriteFrame(ContentManager::current().spriteFrame(item->getSpriteNameBig()), kPictureBox);
        // Mends the empty slot's hint that stood on under the chosen booster, as if two were in the slot.
        showIf(hintSprite_, false);
        item->prepareToUse(true);
        conflictGroupChangedSignal.emit(item->getItemType().conflict_items_group_id());
        closeSelectWindow();
    } else if (item) {
        // A dimmed booster says why it stays behind, on the screen only: it is no news for the chat.
        Client::sharedInstance()->getPopupMessageCenter()->addMessage(
            {.text = locString(item->isPrepareToUse() ? kInOtherSlotText : kNotAllowedText)});
    }
    boostChangedSignal.emit();
}

void BoostAddToArmy::plusBoost() {
    if (boostCount_ < maxBoostCount_) {
        ++boostCount_;
        updateBoostCount();
    }
}

void BoostAddToArmy::minusBoost() {
    if (boostCount_ > 1) {
        --boostCount_;
        updateBoostCount();
    }
}

void BoostAddToArmy::updateBoostCount() {
    if (countLabel_) {
        countLabel_->setText(GraphicUtils::makeMoneyFormatString(boostCount_, " ", 3));
    }
    // Mends a plus and a minus that looked live where a press could not change the count, as for a booster of which an
    // army takes one: the buttons go where neither can, and the one at its end of the range fades.
    const bool canRaise = boostCount_ < maxBoostCount_;
    const bool canLower = boostCount_ > 1;
    for (const auto& [button, enabled] :
         {std::pair{plusButton_.get(), canRaise}, std::pair{minusButton_.get(), canLower}}) {
        if (button) {
            button->setVisible(canRaise || canLower);
            button->setEnabled(enabled);
        }
    }
}

void BoostAddToArmy::addAllowedGroupId(int64_t groupId) {
    const auto& links = StaticData::current().getGroupLinks();
    const auto group = links.find(groupId);
    if (group == links.end()) {
        return;
    }
    for (const auto& [objectType, id] : group->second) {
        if (objectType == cm::OT_ITEM) {
            allowedItemTypeIds_.insert(id);
        }
    }
}

bool BoostAddToArmy::isAllowedItem(const InventoryModel& item) const {
    return allowedItemTypeIds_.count(item.getTypeId()) != 0 && !item.isPrepareToUse() &&
           item.getItemType().conflict_items_group_id() != conflictGroupId_;
}

void BoostAddToArmy::showSelectWindow() {
    // A window still held is closed first, so that it never calls a slot that has moved on.
    closeSelectWindow();
    std::vector<int64_t> ids;
    // None is offered only to take a booster off: pressed on an empty slot it only closed the list.
    if (getBoostTypeId() != 0) {
        ids.push_back(kNoBoost);
    }
    for (const auto& [id, item] : inventory_->getItems()) {
        if (isBooster(*item)) {
            ids.push_back(id);
        }
    }
    if (ids.empty()) {
        Client::sharedInstance()->getPopupMessageCenter()->addMessage({.text = locString(kNoBoostersText)});
        return;
    }
    SelectionTableWindow* window = SelectionTableWindow::load(this);
    selectWindow_ = window;
    window->setIgnoresAnchor(false);
    window->setLabelText(locString(kTitleText));
    for (const int64_t id : ids) {
        window->pushItemId(id);
    }
    window->sortItems();
    window->getCloseSignal().connect(this, &BoostAddToArmy::closeSelectWindow);
    window->itemSelected.connect(this, &BoostAddToArmy::selectBoost);
    Client::sharedInstance()->getWindowManagerOld()->showWindowCenterScreen(window);
}

void BoostAddToArmy::closeSelectWindow() {
    if (!selectWindow_) {
        return;
    }
    const engine::Ref<SelectionTableWindow> window = std::exchange(selectWindow_, nullptr);
    window->getCloseSignal().disconnect(this, &BoostAddToArmy::closeSelectWindow);
    window->itemSelected.disconnect(this, &BoostAddToArmy::selectBoost);
    window->removeFromParent();
}

engine::Size BoostAddToArmy::cellSizeForTable() const {
    return kCellSize;
}

int64_t BoostAddToArmy::getIdFromCell(const engine::TableCell* cell) const {
    const InventoryCell* inventoryCell = inventoryCellOf(cell);
    if (!inventoryCell || inventoryCell->getState() == InventoryCell::STATE_EMPTY || !inventoryCell->getModel()) {
        return kNoBoost;
    }
    return inventoryCell->getModel()->getId();
}

engine::TableCell* BoostAddToArmy::tableCellAtIndex(engine::TableView* table, int64_t itemId) const {
    InventoryCell* cell = inventoryCellOf(table->dequeueCell());
    if (!cell) {
        cell = InventoryCell::Load();
        cell->setPosition({0, 0});
        cell->setAnchor({0, 0});
    }
    InventoryModel* item = findItem(itemId);
    if (item) {
        cell->setModel(item, false);
        cell->setState(isAllowedItem(*item) ? InventoryCell::STATE_NORMAL : InventoryCell::STATE_UNSELECTED);
    } else {
        cell->setState(InventoryCell::STATE_EMPTY);
    }
    greyPictures(*cell, item && !isAllowedItem(*item));
    return cell;
}

bool BoostAddToArmy::compareItems(int64_t a, int64_t b) {
    // One strict order, so that an unstable sort gives the same list every time.
    const auto key = [this](int64_t id) {
        const InventoryModel* item = findItem(id);
        return std::make_tuple(id != kNoBoost, !(item && isAllowedItem(*item)), item ? item->getSorter() : 0, id);
    };
    return key(a) < key(b);
}
