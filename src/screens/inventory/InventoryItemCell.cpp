/*
 * Works out and draws one inventory cell: picture, count, time left, frame and badges. The
 * manager's refresh reduces the item to strings and visibility flags, and the view copies them
 * into its widgets when the manager is assigned. The item comes from the inventory or is built on
 * the spot from an item type. Selecting the cell pushes the item window's state with the item's
 * id.
 */
#include "screens/inventory/InventoryItemCell.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/game/LocaleModel.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/TimeModel.h"
#include "logic/model/window/WindowModel.h"
#include "ui/window/indicator/TimePanel.h"

InventoryItemCellManager::InventoryItemCellManager(std::shared_ptr<Model> model,
                                                   std::shared_ptr<ExternalService> externalService,
                                                   InventoryModel* item)
    : model_(std::move(model)),
      externalService_(std::move(externalService)),
      item_(item),
      timePanelManager_(std::make_shared<TimePanelManager>(model_)) {}

InventoryItemCellManager::~InventoryItemCellManager() {
    // Only an activated manager is registered, and the inventory must not keep a pointer to a
    // destroyed one.
    if (listening_) {
        Client::sharedInstance()->getInventory()->removeListener(this);
    }
}

// The id is tried as an inventory entry first and read as an item type otherwise. With 500 absent
// from the inventory, the cell shows a made-up item of type 500.
void InventoryItemCellManager::setInventoryItemId(int64_t id) {
    const auto& items = Client::sharedInstance()->getInventory()->getItems();
    if (const auto found = items.find(static_cast<int>(id)); found != items.end()) {
        item_ = found->second;
    } else {
        setVirtualItemType(id);
    }
}

void InventoryItemCellManager::setVirtualItemType(int64_t itemTypeId, int count) {
    go::Item item;
    // Marks an item that isn't an inventory entry; onChangeItem compares ids, so changes to real
    // entries with other ids don't touch it.
    item.set_id(-1);
    item.set_itemtypeid(itemTypeId);
    item.set_count(count);
    item.set_createtime(model_->getTimeModel()->getServerTime());
    item_ = InventoryModel::create(item);
}

void InventoryItemCellManager::refresh() {
    if (!item_) {
        return;
    }
    itemSpriteName_ = item_->getSpriteNameBig();
    tickSpriteVisible_ = item_->isPartsEnought();
    // The tick wins over the puzzle piece: a part shows the piece only until there are enough
    // parts, so the two badges never appear together.
    puzzleSpriteVisible_ = !tickSpriteVisible_ && item_->isPart();
    mainLabelString_ = item_->getIconTitle();
    // Stackable items show a count and the others a time, never both. A hidden count keeps its old
    // string, which is why the view checks the flag before reading it.
    countLabelVisible_ = item_->isStackable();
    if (countLabelVisible_) {
        countLabelString_ = GraphicUtils::makeMoneyFormatString(item_->getCount(), " ", 3);
    }
    timePanelVisible_ = !item_->isStackable();
    if (timePanelVisible_) {
        const int64_t finish = item_->getFinishTime();
        // The comparison is strict: with a finish of 1600 the countdown is set at server time
        // 1599, but no longer at 1600.
        if (model_->getTimeModel()->getServerTime() < finish) {
            timeLabelVisible_ = false;
            timePanelManager_->setTargetServerTime(finish);
        } else {
            timePanelVisible_ = false;
            timeLabelVisible_ = true;
            timeLabelString_ = model_->getLocaleModel()->getLocalizedString(kRunOutText);
        }
    }
    frameSpriteName_ = item_->getFrameSpriteName();
    newSpriteVisible_ = item_->getIsNew();
}

void InventoryItemCellManager::activate() {
    Client::sharedInstance()->getInventory()->addListener(this);
    listening_ = true;
}

// The inventory reports changes to any item, so those with a different id are skipped.
void InventoryItemCellManager::onChangeItem(InventoryModel* changed) {
    if (item_ && changed->getId() == item_->getId()) {
        refresh();
    }
}

void InventoryItemCellManager::handleSelect() {
    if (item_) {
        // The state carries only the id, and the window looks the item up again by it.
        model_->getWindowModel()->pushState(std::make_shared<WindowState>(WindowState::INVENTORY_INFO, item_->getId()));
    }
}

void InventoryItemCell::bind(engine::Binder& layout) {
    layout.member("itemSpriteLayer", itemSpriteLayer_);
    layout.member("itemSprite", itemSprite_);
    layout.member("tickSprite", tickSprite_);
    layout.member("puzzleSprite", puzzleSprite_);
    layout.member("mainLabel", mainLabel_);
    layout.member("countLabel", countLabel_);
    layout.member("timeLayer", timeLayer_);
    layout.member("timePanel", timePanel_);
    layout.member("timeLabel", timeLabel_);
    layout.member("frameSprite", frameSprite_);
    layout.member("newSprite", newSprite_);
}

void InventoryItemCell::processManagerAssignment() {
    const InventoryItemCellManager& cell = *manager_;
    // The frame has to be set before contentSize is read, since the scale below depends on the new
    // picture.
    itemSprite_->setFrame(graphics_.getSpriteFrame(cell.getItemSpriteName()));
    const engine::Size picture = itemSprite_->contentSize();
    const engine::Size box = itemSpriteLayer_->contentSize();
    // Guards the divisions against an empty picture. Each axis is scaled by itself, so the picture
    // fills the box without keeping its proportions: 200 x 100 in a box of 100 x 100 gets scales
    // of 0.5 and 1.
    if (picture.width > 0 && picture.height > 0) {
        itemSprite_->setScaleX(box.width / picture.width);
        itemSprite_->setScaleY(box.height / picture.height);
    }
    tickSprite_->setVisible(cell.isTickSpriteVisible());
    puzzleSprite_->setVisible(cell.isPuzzleSpriteVisible());
    mainLabel_->setText(cell.getMainLabelString());
    countLabel_->setVisible(cell.isCountLabelVisible());
    if (cell.isCountLabelVisible()) {
        countLabel_->setText(cell.getCountLabelString());
    }
    timeLayer_->setVisible(cell.isTimePanelVisible());
    if (timeLayer_->isVisible()) {
        timePanel_->setVisible(cell.isTimePanelVisible());
        if (timePanel_->isVisible()) {
            timePanel_->setManager(cell.getTimePanelManager());
        }
        timeLabel_->setVisible(cell.isTimeLabelVisible());
        if (timeLabel_->isVisible()) {
            timeLabel_->setText(cell.getTimeLabelString());
        }
    }
    frameSprite_->setFrame(graphics_.getSpriteFrame(cell.getFrameSpriteName()));
    newSprite_->setVisible(cell.isNewSpriteVisible());
}
