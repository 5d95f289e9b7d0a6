/*
 * Holds one walker's data and its place on a leg between two cells, with the cells still to come
 * in `path_`. `advance` adds to `progress_`, and at 1 `next` begins the following leg through
 * `setMovePoints`, which decides between walking and standing. `setPath` continues from the
 * present destination, while `setPathWithMoveInit` puts the walker down on the path's first cell.
 */
#include "screens/city/walker/AnimationMovingModel.h"

#include <algorithm>

#include "logic/model/ProcessCenter.h"
#include "logic/rules/StaticData.h"
#include "screens/city/walker/AnimationNetModel.h"

using engine::Point;

namespace {

constexpr float kStandSeconds = 2;
constexpr float kStepsPerSecond = 0.5f;
constexpr float kGuardStepsPerSecond = 0.2f;
constexpr float kLongestFrameSeconds = 0.05f;

}  // namespace

bool AnimationMovingModel::init(const pb::walker::Walker& walker, bool inGuestCity) {
    inGuestCity_ = inGuestCity;
    friendLastCollected_ = walker.friend_last_collected();
    ownLastCollected_ = walker.own_last_collected();
    // The same walker with fresh data goes on from where it is in its step.
    if (walker.id() != walkerId_) {
        progress_ = 0;
    }
    walkerId_ = walker.id();
    walkerTypeId_ = walker.walker_type_id();

    const auto* type = StaticData::find(StaticData::current().getWalkersTypeMap(), walkerTypeId_);
    typeMissing_ = !type;
    // A walker of unknown type makes no headway on a walking leg.
    speed_ = 0;
    if (type) {
        keyType_ = type->type();
        clickable_ = type->clickable();
        speed_ = keyType_ == pb::walker::WKT_RANK ? kGuardStepsPerSecond : kStepsPerSecond;
    }
    return true;
}

// Sets the fields directly, because `setMovePoints` would turn equal ends into a stand even when a
// walk is asked for.
void AnimationMovingModel::init(pb::walker::WalkerKeyType kind, Point cell, AnimationMovingType movingType) {
    keyType_ = kind;
    fromPoint_ = toPoint_ = cell;
    direction_ = {1, 0};
    facing_ = AMD_DOWN;
    movingType_ = movingType;
}

std::chrono::milliseconds AnimationMovingModel::clickCooldown() {
    return std::chrono::minutes(
        StaticData::current().getGlobalIntByKey(pb::constants::GlobalConstants::kWalkersCooldownMinutesFieldNumber));
}

bool AnimationMovingModel::canBeClicked(std::chrono::milliseconds cooldown) const {
    return ProcessCenter::now() >= (inGuestCity_ ? friendLastCollected_ : ownLastCollected_) + cooldown.count();
}

void AnimationMovingModel::setMovePoints(Point from, Point to) {
    fromPoint_ = from;
    toPoint_ = to;
    const bool stands = from == to;
    movingType_ = stands ? AMT_STAND : AMT_WALK;
    waitTime_ = stands ? kStandSeconds : 0;
    if (!stands) {
        direction_ = to - from;
    }
    // A stand keeps the last direction, and so the facing. Steps of (-1, 0) and (0, -1) face down;
    // one positive part, as in (-3, 2), is enough for the top.
    facing_ = direction_.x <= 0 && direction_.y <= 0 ? AMD_DOWN : AMD_TOP;
}

bool AnimationMovingModel::next() {
    // Taking off 1 instead of clearing carries the overshoot on: 1.02 becomes 0.02.
    progress_ -= 1;
    if (!path_.empty()) {
        setMovePoints(toPoint_, path_.front());
        path_.pop_front();
    }
    return path_.empty();
}

void AnimationMovingModel::setPath(WalkPath path) {
    path_ = std::move(path);
    if (path_.empty()) {
        setMovePoints({}, {});
    }
}

void AnimationMovingModel::setPathWithMoveInit(WalkPath path) {
    setPath(std::move(path));
    if (!path_.empty()) {
        const Point first = path_.front();
        path_.pop_front();
        setMovePoints(first, path_.empty() ? first : path_.front());
    }
}

bool AnimationMovingModel::checkPath(const AnimationNetModel& grid) const {
    return grid.isWalkable(fromPoint_) && grid.isWalkable(toPoint_) &&
           std::all_of(path_.begin(), path_.end(), [&](Point cell) { return grid.isWalkable(cell); });
}

bool AnimationMovingModel::advance(float seconds) {
    // After a long frame the walker falls behind instead of leaping. At 0.5 steps a second a frame
    // adds at most 0.025, so one `next` is enough.
    seconds = std::min(seconds, kLongestFrameSeconds);
    if (waitTime_ > 0) {
        waitTime_ = std::max(waitTime_ - seconds, 0.f);
        if (waitTime_ == 0 && movingType_ == AMT_STAND) {
            // Ends the stand in this same frame, as standing does not build up progress by speed.
            progress_ = 1;
        }
    } else {
        progress_ += seconds * speed_;
    }
    return progress_ >= 1 && next();
}

Point AnimationMovingModel::getDrawPosition() const {
    return movingType_ == AMT_STAND ? fromPoint_ : fromPoint_ + direction_ * std::min(progress_, 1.f);
}
