#pragma once

#include <array>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

/// One diamond of the isometric grid. Grid x runs up and to the right on the screen, grid y up and to the left.
class GridObjectTile : public engine::Object {
public:
    /// A tile in state 0, of the common tile size.
    static GridObjectTile* create(int x, int y);
    /// Where the bottom vertex of the tile at a grid position lies. The position may be fractional.
    static engine::Point bottomVertex(engine::Point position, engine::Size tileSize);
    /// The same for the common tile size.
    static engine::Point bottomVertex(engine::Point position);

    GridObjectTile(int x, int y, engine::Size tileSize) { place(x, y, tileSize); }
    void place(int x, int y, engine::Size tileSize);

    int x() const { return x_; }
    int y() const { return y_; }
    /// Its meaning is up to the grid's user, but it is never negative.
    int getState() const { return state_; }
    void setState(int state) { state_ = state; }

    engine::Point bottom() const { return bottom_; }
    /// Bottom, left, top, right.
    std::array<engine::Point, 4> diamond() const;
    /// The rectangle around the diamond.
    engine::Rect quad() const { return {{bottom_.x - size_.width / 2, bottom_.y}, size_}; }

private:
    int state_ = 0;
    int x_ = 0;
    int y_ = 0;
    engine::Point bottom_;
    engine::Size size_;
};
