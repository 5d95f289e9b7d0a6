/*
 * Turns grid positions into screen geometry for one diamond tile. place stores the position and
 * size and works out the bottom vertex once; the rectangle and the corners are then derived from
 * these.
 */
#include "screens/city/grid/GridObjectTile.h"

#include "ui/layout/LayoutHelper.h"

using GraphicUtils::LayoutHelper;

GridObjectTile* GridObjectTile::create(int x, int y) {
    return engine::create<GridObjectTile>(x, y, LayoutHelper::sharedInstance()->getTileSize());
}

engine::Point GridObjectTile::bottomVertex(engine::Point position, engine::Size tileSize) {
    // With 20 by 20 tiles, position (2, 1) gives (10 * 1, 10 * 3) = (10, 30).
    return {tileSize.width / 2 * (position.x - position.y), tileSize.height / 2 * (position.x + position.y)};
}

engine::Point GridObjectTile::bottomVertex(engine::Point position) {
    return bottomVertex(position, LayoutHelper::sharedInstance()->getTileSize());
}

void GridObjectTile::place(int x, int y, engine::Size tileSize) {
    x_ = x;
    y_ = y;
    size_ = tileSize;
    bottom_ = bottomVertex({static_cast<float>(x), static_cast<float>(y)}, tileSize);
}

std::array<engine::Point, 4> GridObjectTile::diamond() const {
    const engine::Rect box = quad();
    return {{bottom_, {box.minX(), box.midY()}, {box.midX(), box.maxY()}, {box.maxX(), box.midY()}}};
}
