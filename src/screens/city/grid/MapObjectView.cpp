/*
 * Joins a footprint grid and an optional picture into one object on the city map. The footprint
 * drives both the drawing order, worked out in setPosition, and the touch test; picture calls pass
 * through to the animation layer if there is one. The footprint has to be set before the position,
 * because setBase does not work out the order again.
 */
#include "screens/city/grid/MapObjectView.h"

#include <algorithm>

#include "screens/city/grid/AnimationLayer.h"
#include "screens/city/grid/GridObjectView.h"
#include "ui/layout/LayoutHelper.h"

using GraphicUtils::LayoutHelper;

namespace {

constexpr int kBaseZOrder = 5;
constexpr float kBackdropSteps = 30;

}  // namespace

MapObjectView* MapObjectView::create(int id, int64_t typeId) {
    auto* view = engine::create<MapObjectView>();
    view->setTouchEnabled(true);
    view->id_ = id;
    view->objectType_ = typeId;
    return view;
}

void MapObjectView::setBase(GridObjectView* grid) {
    removeChild(base_);
    base_ = grid;
    grid->setAnchor({0.5f, 0});
    addChild(grid, kBaseZOrder);
}

void MapObjectView::setBase(int width, int height) {
    GridObjectView* grid = GridObjectView::create();
    // The size must be set before autotile, as tiles take their geometry when they are made.
    grid->setTileSize(LayoutHelper::sharedInstance()->getTileSize());
    grid->autotile(0, 0, width - 1, height - 1);
    setBase(grid);
}

void MapObjectView::setImage(engine::Sprite* sprite) {
    if (picture_) {
        picture_->setMainImage(sprite);
    }
}

void MapObjectView::setColor(engine::Color color) {
    if (picture_) {
        picture_->setColor(color);
    }
}

engine::Color MapObjectView::getColor() const {
    return picture_ ? picture_->color() : engine::kWhite;
}

void MapObjectView::setAnimation(bool on) {
    if (picture_) {
        picture_->setAnimation(on);
    }
}

engine::Size MapObjectView::getContentSize() const {
    return picture_ ? picture_->contentSize() * LayoutHelper::sharedInstance()->getBuildingInitScale() : engine::Size();
}

void MapObjectView::setPosition(engine::Point position) {
    Control::setPosition(position);
    if (base_) {
        // Three columns of height 20 give a half depth of 30, so at y 100 the order is 100000 - 10
        // * 130 = 98700. A backdrop goes 30 * 30 = 900 further back, to 97800, behind objects on
        // its square footprint, whose middles lie below y 160 and give orders above 98400.
        const float halfDepth = static_cast<float>(base_->getColumnCount()) * base_->getTileSize().height / 2;
        const int zOrder = zOrderAt(position.y + halfDepth);
        setZOrder(isBackdrop() ? static_cast<int>(static_cast<float>(zOrder) - kBackdropSteps * halfDepth) : zOrder);
    }
}

bool MapObjectView::isTouchInside(const engine::Touch& touch) const {
    if (!base_) {
        return false;
    }
    const auto [width, height] = LayoutHelper::sharedInstance()->getTileSize();
    const engine::Point at = base_->toLocal(touch.location());
    // Reverses GridObjectTile::bottomVertex: with 20 by 20 tiles, the point (10, 40) gives x 0.5 +
    // 2 = 2.5 and y 2 - 0.5 = 1.5, which is tile (2, 1).
    const float x = std::trunc(at.x) / width + std::trunc(at.y) / height;
    const float y = std::trunc(at.y) / height - at.x / width;
    // A tile size of zero would make the quotients infinite or NaN, and converting those to int is
    // undefined.
    return std::isfinite(x + y) && base_->getTile(static_cast<int>(x), static_cast<int>(y));
}

void MapObjectView::touchCancelled(engine::Touch&) {
    setHighlighted(false);
}
