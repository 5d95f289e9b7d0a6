/*
 * Draws one inventory item into the layers of a loaded cell and keeps its count or its remaining
 * time. A model comes in through setModel, and updateView clears the layers and rebuilds them from
 * it. The count and the time share one label: a stacking item writes its count there, another item
 * its time, which the process center's ticks renew. Both paths also share the enabled flag, and
 * they can switch it off but not on.
 */
#include "screens/inventory/InventoryCell.h"

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Formats.h"
#include "logic/core/Logger.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/rules/LocString.h"
#include "screens/tutorial/GuideController.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"

namespace {

constexpr TextId kExpiredText{40320347};
constexpr double kArrowFromAbove = 90;

void addCentred(engine::Node& layer, engine::Sprite* sprite) {
    // A null sprite is skipped, so a model without a frame or a background just leaves that layer
    // bare.
    if (sprite) {
        sprite->setPosition(layer.contentSize().center());
        layer.addChild(sprite);
    }
}

void addCentred(engine::Node& layer, const std::string& picture) {
    addCentred(layer, ContentManager::current().sprite(picture));
}

}  // namespace

InventoryCell* InventoryCell::Load() {
    return loadLayout<InventoryCell>("InventoryCell");
}

void InventoryCell::bind(engine::Binder& layout) {
    layout.member("backLayer", backLayer_);
    layout.member("pictureLayer", pictureLayer_);
    layout.member("hudLayer", hudLayer_);
    layout.member("borderLayer", borderLayer_);
    layout.member("timeCountLabel", timeCountLabel_);
    layout.member("partNode", partNode_);
    layout.member("tickNode", tickNode_);
    layout.member("iconLabel", iconLabel_);
    layout.member("cellButton", cellButton_);
    layout.member("newSprite", newSprite_);
    layout.member("selectStateLayer", selectStateLayer_);
    layout.member("unselectStateLayer", unselectStateLayer_);
}

void InventoryCell::onLayoutLoaded() {
    setState(STATE_NORMAL);
    newSprite_->setVisible(false);
}

void InventoryCell::setModel(InventoryModel* model, bool arrow) {
    model_ = model;
    updateView();
    if (arrow) {
        GuideController::sharedInstance()->addArrow(kArrowFromAbove, this, engine::Point(), true);
    } else {
        GuideController::sharedInstance()->removeArrowsFrom(this);
    }
}

void InventoryCell::clearCell() {
    for (Node* holder : {backLayer_, pictureLayer_, borderLayer_, partNode_, tickNode_}) {
        holder->removeAllChildren();
    }
    iconLabel_->setText("");
    timeCountLabel_->setText("");
}

void InventoryCell::updateView() {
    clearCell();
    iconLabel_->setText(model_->getIconTitle());
    addCentred(*borderLayer_, model_->getFrameSprite());
    addCentred(*backLayer_, model_->getBackgroundSprite());
    const std::string pictureName = model_->getSpriteNameBig();
    // The frame is looked up first, so a missing picture costs a log line and an empty layer while
    // the rest of the cell is still drawn.
    if (engine::SpriteFrame* frame = ContentManager::current().spriteFrameInternal(pictureName)) {
        auto* picture = engine::create<engine::Sprite>(frame);
        scaleSpriteBySize(picture, pictureLayer_->contentSize());
        addCentred(*pictureLayer_, picture);
    } else {
        LOG_ERROR("[InventoryCell] file for item typeId:%lli not found:%s", static_cast<long long>(model_->getTypeId()),
                  pictureName.c_str());
    }
    if (model_->isPart()) {
        addCentred(*partNode_, "item_puzzle.png");
    }
    if (model_->isPartsEnought()) {
        addCentred(*tickNode_, "item_tick.png");
    }
    newSprite_->setVisible(model_->getIsNew());
    setCount(model_->getCount());
    setFinishTime(model_->getFinishTime());
}

void InventoryCell::setState(CellState state) {
    state_ = state;
    selectStateLayer_->setVisible(state == STATE_SELECTED);
    unselectStateLayer_->setVisible(state == STATE_UNSELECTED);
    // Only the empty state redraws: it replaces the item's pictures, while model_ stays set.
    // Leaving the state does not bring them back; updateView does.
    if (state == STATE_EMPTY) {
        clearCell();
        addCentred(*pictureLayer_, "general_cross.png");
        addCentred(*backLayer_, "item_bg.png");
        addCentred(*borderLayer_, "item_border_01.png");
    }
}

void InventoryCell::setCount(int count) {
    // A count of 5 on a stacking item is kept and shown; a count of 0 stores -1 and hides the
    // label. The old flag is part of the condition, so a later 5 stays hidden unless
    // setEnabled(true) comes first.
    enabled_ = enabled_ && count > 0 && model_->isStackable();
    count_ = enabled_ ? count : -1;
    if (enabled_) {
        timeCountLabel_->setText(GraphicUtils::makeMoneyFormatString(count));
    }
    showCountLabel(enabled_);
}

void InventoryCell::showCountLabel(bool show) {
    timeCountLabel_->setVisible(show);
}

void InventoryCell::setFinishTime(int64_t serverTimeMs) {
    if (!model_->isStackable()) {
        finishTime_ = serverTimeMs;
        onServerTime(ProcessCenter::now());
    }
}

void InventoryCell::onServerTime(int64_t) {
    // The clock is read here and the argument ignored. The saturating difference keeps an extreme
    // finish time from overflowing, and with exactly 0 left the item already counts as expired.
    const int64_t left = saturatedDifference(finishTime_, ProcessCenter::now());
    timeCountLabel_->setText(left > 0 ? GraphicUtils::makeTimeFormatString(left, true, 2, false)
                                      : locString(kExpiredText));
    enabled_ = enabled_ && left > 0;
}

void InventoryCell::addTargetWithActionForControlEvents(const engine::EventHandler& handler, int events) {
    cellButton_->setTouchPriority(touchPriority_);
    cellButton_->addHandler(handler, events);
}

void InventoryCell::onEnter() {
    TableCell::onEnter();
    // The model has to be set before the cell enters the scene for the ticks to be requested here.
    // Stacking items need none.
    if (model_ && !model_->isStackable()) {
        Client::sharedInstance()->getProcessCenter()->addListner(this, ProcessCenter::EVERY_UPDATE);
    }
}

void InventoryCell::onExit() {
    // Removed without asking the model, which may have changed since onEnter.
    Client::sharedInstance()->getProcessCenter()->removeListner(this);
    TableCell::onExit();
}
