#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"

namespace engine {

/// One finger on the screen: the same object from its landing to its lifting. Locations are in world space.
class Touch : public Object {
public:
    explicit Touch(Point location = {}, int finger = 0)
        : finger_(finger), start_(location), previous_(location), location_(location) {}

    int finger() const { return finger_; }
    Point location() const { return location_; }
    Point previousLocation() const { return previous_; }
    Point startLocation() const { return start_; }
    Point delta() const { return location_ - previous_; }

    void moveTo(Point location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int finger_;
    Point start_;
    Point previous_;
    Point location_;
};

using TouchList = std::vector<Ref<Touch>>;

/// What becomes of a handler's press when a list that holds it takes over the touch, which has become a drag.
enum class DragHold {
    LetGo,  ///< the press is cancelled, as a button's or a row's is
    Keep,   ///< the handler keeps the drag and the list leaves the touch, as a slider's thumb does
    Share,  ///< both follow the drag, as a list inside a list does
};

/// A receiver of touches. It must also be an `Object`, because the dispatcher holds it.
class TouchHandler {
public:
    virtual ~TouchHandler() = default;

    /// Targeted handlers get one touch at a time. Returning true claims it; only claimants hear the rest.
    virtual bool touchBegan(Touch&) { return false; }
    virtual void touchMoved(Touch&) {}
    virtual void touchEnded(Touch&) {}
    virtual void touchCancelled(Touch&) {}

    /// All-at-once handlers get the touches that changed together and that no targeted handler swallowed.
    virtual void touchesBegan(const TouchList&) {}
    virtual void touchesMoved(const TouchList&) {}
    virtual void touchesEnded(const TouchList&) {}
    virtual void touchesCancelled(const TouchList&) {}

    /// Offered to a list whose content swallowed the touch at its start. Returning true follows it as a bystander:
    /// the list hears its moves and its end, and may take it over once it becomes a drag.
    virtual bool watchTouch(Touch&) { return false; }
    /// Asked when a list that holds the handler takes the touch, which has just become a drag.
    virtual DragHold dragHold(const Touch&) const { return DragHold::LetGo; }
};

}  // namespace engine
