#pragma once

#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

/// The lattice of tile edges.
class GridView : public engine::Node {
public:
    using Line = std::pair<engine::Point, engine::Point>;

    static GridView* create() { return engine::create<GridView>(); }

    /// Replaces the lines with two for each screen column from `x0` to `x1`, which run from row `y0` to row `y1`.
    void autotile(int x0, int y0, int x1, int y1);
    const std::vector<Line>& getLines() const { return lines_; }

    engine::Size getTileSize() const { return tileSize_; }
    void setTileSize(engine::Size size) { tileSize_ = size; }
    engine::Rgba getLineColor() const { return lineColor_; }
    void setLineColor(engine::Rgba color) {
        lineColor_ = color;
        noteChange();
    }

    void draw(engine::Renderer& renderer) override;

private:
    std::vector<Line> lines_;
    engine::Size tileSize_{20, 20};
    engine::Rgba lineColor_{0, 0, 0, 255};
};
