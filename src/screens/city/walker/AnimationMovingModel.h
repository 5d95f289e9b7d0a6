#pragma once

#include <chrono>
#include <cstdint>

#include "static.pb.h"

#include "engine/base/Object.h"
#include "screens/city/walker/AStar.h"

/// `AMD_TOP` shows a walker's back.
enum AnimationMovingDirection { AMD_TOP = 0, AMD_DOWN = 1 };
enum AnimationMovingType { AMT_WALK = 0, AMT_STAND = 1 };

/// One walker on a walk grid: the step it is taking, the cells ahead of it, and whether it has something to collect.
class AnimationMovingModel : public engine::Object {
public:
    /// May be called again for the same walker, which then keeps its way.
    bool init(const pb::walker::Walker& walker, bool inGuestCity);
    /// A figure that is only shown: it walks or stands on the spot, facing the viewer.
    void init(pb::walker::WalkerKeyType kind, engine::Point cell, AnimationMovingType movingType);

    int getWalkerId() const { return walkerId_; }
    int64_t getWalkerTypeId() const { return walkerTypeId_; }
    pb::walker::WalkerKeyType getKeyType() const { return keyType_; }
    bool isTypeMissing() const { return typeMissing_; }

    /// Whether walkers of its type can be clicked at all.
    bool isClickable() const { return clickable_; }
    /// Whether the collection interval has passed.
    bool canBeClicked() const { return canBeClicked(clickCooldown()); }
    bool canBeClicked(std::chrono::milliseconds cooldown) const;
    /// The collection interval, as the static data and the active buffs set it now.
    static std::chrono::milliseconds clickCooldown();
    /// The verdict of the centre's last check: the bubble shows while it is true.
    bool canClickNow() const { return canClickNow_; }
    void setCanClickNow(bool can) { canClickNow_ = can; }

    /// A step from a cell to itself is a stand of two seconds.
    void setMovePoints(engine::Point from, engine::Point to);
    /// Starts the next step; true when the path is used up.
    bool next();
    /// An empty path puts the walker on cell (0, 0).
    void setPath(WalkPath path);
    /// Also puts the walker on the path's first cell.
    void setPathWithMoveInit(WalkPath path);
    /// Whether the current step and the rest of the path are walkable.
    bool checkPath(const AnimationNetModel& grid) const;
    /// One frame; true when the path is used up.
    bool advance(float seconds);
    void resetProgress() { progress_ = 0; }

    engine::Point getToPoint() const { return toPoint_; }
    /// Of the last step between two different cells.
    engine::Point getDirection() const { return direction_; }
    AnimationMovingDirection getFacing() const { return facing_; }
    AnimationMovingType getMovingType() const { return movingType_; }
    /// The fractional cell on which the walker is drawn.
    engine::Point getDrawPosition() const;

private:
    int64_t ownLastCollected_ = 0;
    int64_t friendLastCollected_ = 0;
    bool inGuestCity_ = false;
    int walkerId_ = -1;
    int64_t walkerTypeId_ = -1;
    pb::walker::WalkerKeyType keyType_{};
    bool typeMissing_ = false;
    bool clickable_ = false;
    bool canClickNow_ = false;

    engine::Point fromPoint_;
    engine::Point toPoint_;
    engine::Point direction_;
    float progress_ = 0;
    float waitTime_ = 0;
    float speed_ = 1;
    AnimationMovingDirection facing_ = AMD_TOP;
    AnimationMovingType movingType_ = AMT_WALK;
    WalkPath path_;
};
