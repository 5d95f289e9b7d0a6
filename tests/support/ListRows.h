#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "engine/control/TableView.h"
#include "engine/scene/Director.h"

/// The rows of a list that no scrolling brings whole into the part of its view that the screen shows and the given
/// boxes of the HUD leave free, the last one included; each is named by its index. The list keeps its offset.
inline std::vector<std::string> rowsOutOfReach(engine::TableView& table, std::span<const engine::Rect> hud = {}) {
    engine::TableDataSource* source = table.dataSource();
    const size_t count = source ? source->numberOfCellsInTableView(&table) : 0;
    const engine::Size screen = engine::Director::instance().visibleSize();
    const engine::Rect sight = table.worldBoundingBox().intersection({{0, 0}, screen});
    const auto inSight = [&](const engine::Rect& row) {
        constexpr float kSlack = 0.5f;
        return row.minX() >= sight.minX() - kSlack && row.maxX() <= sight.maxX() + kSlack &&
               row.minY() >= sight.minY() - kSlack && row.maxY() <= sight.maxY() + kSlack &&
               std::none_of(hud.begin(), hud.end(), [&](const engine::Rect& part) {
                   const engine::Rect common = part.intersection(row);
                   return common.size.width > 1 && common.size.height > 1;
               });
    };

    const engine::Point start = table.contentOffset();
    const engine::Point low = table.minContentOffset();
    const engine::Point high = table.maxContentOffset();
    const bool across = table.direction() == engine::ScrollDirection::Horizontal;
    const float from = across ? low.x : low.y;
    const float to = across ? high.x : high.y;
    const float step = std::max(1.f, (across ? table.viewSize().width : table.viewSize().height) / 8);
    std::vector<bool> whole(count, false);
    for (float at = from;; at = std::min(to, at + step)) {
        table.setContentOffset(across ? engine::Point{at, start.y} : engine::Point{start.x, at});
        for (size_t index = 0; index < count; ++index) {
            const engine::TableCell* cell = table.cellAtIndex(index);
            if (cell && cell->isVisible() && inSight(cell->worldBoundingBox())) {
                whole[index] = true;
            }
        }
        if (at >= to) {
            break;
        }
    }
    table.setContentOffset(start);

    std::vector<std::string> out;
    for (size_t index = 0; index < count; ++index) {
        if (!whole[index]) {
            out.push_back("row " + std::to_string(index) + " of " + std::to_string(count));
        }
    }
    return out;
}

/// The lists that a window holds and shows.
inline void collectLists(engine::Node& node, std::vector<engine::TableView*>& lists) {
    if (!node.isVisible()) {
        return;
    }
    if (auto* table = dynamic_cast<engine::TableView*>(&node)) {
        lists.push_back(table);
    }
    for (engine::Node* child : node.children()) {
        collectLists(*child, lists);
    }
}

/// The rows of a list that it does not show whole where it stands, without a scroll: each named by its index.
inline std::vector<std::string> rowsCutWhereItStands(engine::TableView& table) {
    engine::TableDataSource* source = table.dataSource();
    const size_t count = source ? source->numberOfCellsInTableView(&table) : 0;
    const engine::Rect sight =
        table.worldBoundingBox().intersection({{0, 0}, engine::Director::instance().visibleSize()});
    std::vector<std::string> out;
    for (size_t index = 0; index < count; ++index) {
        const engine::TableCell* cell = table.cellAtIndex(index);
        const engine::Rect row = cell && cell->isVisible() ? cell->worldBoundingBox() : engine::Rect{};
        constexpr float kSlack = 0.5f;
        if (!cell || row.minY() < sight.minY() - kSlack || row.maxY() > sight.maxY() + kSlack) {
            out.push_back("row " + std::to_string(index) + " of " + std::to_string(count));
        }
    }
    return out;
}
