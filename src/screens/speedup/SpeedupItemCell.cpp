#include "screens/speedup/SpeedupItemCell.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/model/inventory/InventoryModel.h"
#include "screens/inventory/InventoryCell.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

SpeedupItemCell* SpeedupItemCell::Load() {
    return loadLayout<SpeedupItemCell>("SpeedupItemCell");
}

void SpeedupItemCell::bind(engine::Binder& layout) {
    layout.member("layerItem", layerItem_);
    layout.member("labelDescription", labelDescription_);
    layout.member("buttonUse", buttonUse_);
    layout.selector("onButtonUsePress", &SpeedupItemCell::onButtonUsePress);
}

void SpeedupItemCell::onLayoutLoaded() {
    // Ahead of the table that holds it, but behind a lesson's overlay, which must see every touch first: handlers of
    // one priority are served the latest first, and a stray tap would spend an item past the lesson's lock.
    buttonUse_->setTouchPriority(kFirstTouchPriority + 1);
}

void SpeedupItemCell::setModel(InventoryModel* item, int used) {
    item_ = item;
    InventoryCell* cell = InventoryCell::Load();
    cell->setModel(item, false);
    cell->setCount(item->getCount() - used);
    cell->setAnchor({0.5f, 0.5f});
    cell->setPosition(layerItem_->contentSize().center());
    layerItem_->removeAllChildren();
    layerItem_->addChild(cell);
    labelDescription_->setText(item->getDescription());
    buttonUse_->setEnabled(used < (item->isStackable() ? item->getCount() : 1));
}
