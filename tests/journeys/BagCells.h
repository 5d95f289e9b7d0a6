#pragma once

#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "drive/Driver.h"
#include "engine/scene/Node.h"
#include "logic/model/inventory/InventoryModel.h"
#include "screens/inventory/InventoryItemCell.h"

/// The cell in the open bag of the item of this type, if the bag holds one.
inline InventoryItemCell* bagCellOf(engine::Node& node, int itemId) {
    auto* cell = dynamic_cast<InventoryItemCell*>(&node);
    if (cell && cell->getManager() && cell->getManager()->getItem()->getId() == itemId) {
        return cell;
    }
    for (const auto& child : node.children()) {
        if (InventoryItemCell* found = bagCellOf(*child, itemId)) {
            return found;
        }
    }
    return nullptr;
}

/// The cell in the open bag of an item of this kind, if the bag holds one.
inline const InventoryItemCell* bagCellOfType(const engine::Node& node, int64_t typeId) {
    const auto* cell = dynamic_cast<const InventoryItemCell*>(&node);
    if (cell && cell->getManager() && cell->getManager()->getItem()->getTypeId() == typeId) {
        return cell;
    }
    for (const auto& child : node.children()) {
        if (const InventoryItemCell* found = bagCellOfType(*child, typeId)) {
            return found;
        }
    }
    return nullptr;
}

/// Opens the bag from the bar and presses Open, the first of the card's buttons, on an item of this kind; `settle`
/// waits for the bag's items to come.
inline void openFromTheBag(drive::Driver& driver, int64_t typeId, const std::function<void()>& settle) {
    driver.tap("inventoryButton");
    const engine::Node& bag = driver.wait("InventoryWindow");
    settle();
    const InventoryItemCell* item = bagCellOfType(bag, typeId);
    ASSERT_NE(item, nullptr) << driver.dump();
    driver.tap(*const_cast<InventoryItemCell*>(item));
    driver.tap(*driver.wait("InventoryInfoWindow/buttonLayer").children().at(0));
}
