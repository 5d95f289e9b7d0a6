#pragma once

#include <cstdint>

#include "engine/control/Control.h"
#include "screens/city/grid/GridObjectTile.h"

namespace engine {
class Sprite;
}
class AnimationLayer;
class GridObjectView;

/// Something that stands on the city grid: a footprint, a picture and the tile it stands on.
/// Its origin is the bottom vertex of the footprint.
class MapObjectView : public engine::Control {
public:
    static constexpr int MAX_ZORDER_POSITION = 100000;

    static MapObjectView* create(int id, int64_t typeId);
    /// The drawing order of something whose middle is at that height: what is lower draws in front.
    static int zOrderAt(float y) { return MAX_ZORDER_POSITION - 10 * static_cast<int>(y); }

    /// The footprint; null until it is set.
    GridObjectView* getBase() const { return base_; }
    void setBase(GridObjectView* grid);
    void setBase(int width, int height);
    GridObjectTile* getBasePoint() const { return basePoint_.get(); }
    /// Does not move the view.
    void setBasePoint(GridObjectTile* tile) { basePoint_ = tile; }

    int64_t getObjectType() const { return objectType_; }
    int getLevel() const { return level_; }
    int getID() const { return id_; }
    void setID(int id) { id_ = id; }

    /// Null for a bare view, which then ignores the operations below.
    AnimationLayer* getAnimationLayer() const { return picture_; }
    void setImage(engine::Sprite* sprite);
    void setColor(engine::Color color) override;
    engine::Color getColor() const;
    virtual void setAnimation(bool on);
    /// The size of the picture as it is drawn. The node's own size is zero.
    engine::Size getContentSize() const;

    /// Also sets the drawing order, once there is a footprint.
    void setPosition(engine::Point position) override;
    /// Whether the touch is on the footprint.
    bool isTouchInside(const engine::Touch& touch) const override;
    void touchCancelled(engine::Touch& touch) override;

protected:
    /// Whether the view goes behind everything that stands on its footprint.
    virtual bool isBackdrop() const { return false; }

    AnimationLayer* picture_ = nullptr;
    int64_t objectType_ = 0;
    int level_ = 0;

private:
    GridObjectView* base_ = nullptr;
    engine::Ref<GridObjectTile> basePoint_;
    int id_ = 0;
};
