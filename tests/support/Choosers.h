#pragma once

#include <cstdint>
#include <vector>

#include "engine/control/TableView.h"
#include "ui/widget/window/SelectionTableWindow.h"

/// What a chooser of boosters or generals lists, as a player's taps reach it.
namespace choosers {

inline engine::TableView* tableOf(engine::Node& node) {
    for (engine::Node* child : node.children()) {
        if (auto* table = dynamic_cast<engine::TableView*>(child)) {
            return table;
        }
        if (auto* found = tableOf(*child)) {
            return found;
        }
    }
    return nullptr;
}

/// The ids that the open chooser lists, 0 for none; empty without a window.
inline std::vector<int64_t> listed(SelectionTableWindow* window, const SelectionTableDelegate& chooser) {
    std::vector<int64_t> ids;
    engine::TableView* table = window ? tableOf(*window) : nullptr;
    for (size_t index = 0; table && index < table->dataSource()->numberOfCellsInTableView(table); ++index) {
        ids.push_back(chooser.getIdFromCell(table->dataSource()->tableCellAtIndex(table, index)));
    }
    return ids;
}

}  // namespace choosers
