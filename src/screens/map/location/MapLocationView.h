#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Invocation.h"
#include "engine/base/Ref.h"
#include "engine/input/Layer.h"
#include "logic/model/ProcessCenter.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

/// A picture on the world map that a tap can select. The back node is both what the player sees and where a tap hits.
class MapLocationTouchView : public engine::Layer {
public:
    MapLocationTouchView();

    /// The point is in world coordinates. Only the back picture's rectangle counts, edges included.
    virtual bool isTouchInside(engine::Point world) const;
    /// A short bounce, which leaves the scale as it was.
    virtual void playSelectAnimation();
    /// (0, 0) without a back node.
    engine::Size getBackSize() const;
    engine::Node* getBackNode() const { return backNode_.get(); }

    /// A sprite of the picture, or null when there is no such picture.
    static engine::Sprite* pictureIfAny(const std::string& name);

protected:
    void setBackNode(engine::Node* node) { backNode_ = node; }

private:
    engine::Ref<engine::Node> backNode_;
};

/// A selectable place of the shown jar: a player's city, a camp, a teleport marker or an empty plot.
class MapLocationView : public MapLocationTouchView, public ProcessCenter::ServerTimeListener {
public:
    enum MapLocationType { CITY = 0, CAMP = 1, TELEPORT = 2, EMPTY_CITY = 3 };

    virtual engine::Node* getAvatarLayer() const { return avatarLayer_; }
    virtual MapLocationType getType() const { return type_; }
    virtual void setType(MapLocationType type) { type_ = type; }
    virtual int64_t getLocationId() const { return locationId_; }
    virtual void setLocationId(int64_t id) { locationId_ = id; }
    /// The global cell.
    virtual int getX() const { return x_; }
    virtual void setX(int x) { x_ = x; }
    virtual int getY() const { return y_; }
    virtual void setY(int y) { y_ = y; }
    /// The static type of the location.
    virtual int64_t getTypeId() const { return typeId_; }
    virtual void setTypeId(int64_t id) { typeId_ = id; }
    void onServerTime(int64_t /*serverTimeMs*/) override {}
    /// The button that one of the player's attacking armies shows over its target. The invocation's event is the
    /// control event that presses it.
    virtual void showAttackButton(bool /*show*/, const engine::Invocation& /*callback*/) {}

protected:
    /// Shows the attack button `above` the foot of the back node, for the kinds that have one, or takes it away. A
    /// button already shown stays as it is.
    void toggleAttackButton(bool show, const engine::Invocation& callback, float above, int zOrder);

    /// Dropped with the children when a kind builds itself again.
    engine::Ref<engine::Button> attackButton_;

private:
    engine::Node* avatarLayer_ = nullptr;
    MapLocationType type_ = CITY;
    int64_t locationId_ = 0;
    int x_ = 0;
    int y_ = 0;
    int64_t typeId_ = 0;
};
