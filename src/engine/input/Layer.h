#pragma once

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

enum class TouchMode { AllAtOnce = 0, OneByOne = 1 };

/// A node that can take touches and the back key. It listens only while it is in the running scene.
/// Its anchor is (0.5, 0.5) but does not count for its position until that is switched on.
class Layer : public Node, public TouchHandler {
public:
    Layer();
    ~Layer() override;

    /// Sizes the layer to the window.
    virtual bool init();

    virtual void setTouchEnabled(bool enabled);
    virtual bool isTouchEnabled() const { return touchEnabled_; }
    /// A layer in one-by-one mode swallows the touches it claims.
    virtual void setTouchMode(TouchMode mode);
    virtual TouchMode touchMode() const { return touchMode_; }
    /// Smaller goes first.
    virtual void setTouchPriority(int priority);
    virtual int touchPriority() const { return touchPriority_; }

    void setBackKeyEnabled(bool enabled);
    bool isBackKeyEnabled() const { return backKeyEnabled_; }
    virtual void backKeyPressed() {}

    /// Whether the layer and all its ancestors are visible, none of them clips the point away and no cover of a window
    /// drawn over the layer lies there.
    bool isExposedAt(Point world) const;

    void onEnter() override;
    void onExit() override;

protected:
    /// Adds the layer to the touch dispatcher, by its mode and priority.
    virtual void registerForTouches();
    /// Called when the layer stops listening: it will not hear the end of the touches it follows.
    virtual void touchesAbandoned() {}
    /// Whether the layer's descendants are cut off at this point.
    virtual bool clipsAway(Point /*world*/) const { return false; }

private:
    void stopListening();

    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool touchEnabled_ = false;
    bool backKeyEnabled_ = false;
};

}  // namespace engine
