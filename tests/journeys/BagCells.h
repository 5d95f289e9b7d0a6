#pragma once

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
