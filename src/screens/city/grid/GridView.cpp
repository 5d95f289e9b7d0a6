/*
 * Builds the slanted lines of a tile lattice once in autotile and draws them from the stored list.
 */
#include "screens/city/grid/GridView.h"

#include "engine/render/Renderer.h"

void GridView::autotile(int x0, int y0, int x1, int y1) {
    const engine::Size span = tileSize_ * static_cast<float>(y1 - y0);
    lines_.clear();
    noteChange();
    for (int column = x0; column <= x1; ++column) {
        const engine::Point start{static_cast<float>(column) * tileSize_.width,
                                  static_cast<float>(y0) * tileSize_.height};
        // With 20 by 20 tiles and rows 0 to 3, column 2 starts at (40, 0) and its lines end at
        // (100, 60) and (-20, 60).
        lines_.emplace_back(start, start + engine::Point{span.width, span.height});
        lines_.emplace_back(start, start + engine::Point{-span.width, span.height});
    }
}

void GridView::draw(engine::Renderer& renderer) {
    if (lineColor_.a == 0) {
        return;
    }
    for (const auto& [from, to] : lines_) {
        renderer.drawLine(from, to, lineColor_);
    }
}
