#pragma once

#include "engine/control/Control.h"

namespace engine {

class Sprite;

/// A thumb that is dragged along a track, over a fill that grows from the left. It is placed by its centre.
///
/// `kValueChanged` is sent for every drag and for every set of the value or the range, changed or not.
class Slider : public Control {
public:
    /// Takes the sprites as its children. The range starts as 0 to 1.
    Slider(Sprite* track, Sprite* fill, Sprite* thumb);

    float value() const { return value_; }
    /// Clamps; the minimum wins over a maximum below it.
    void setValue(float value);
    float minimum() const { return minimum_; }
    void setMinimum(float minimum);
    float maximum() const { return maximum_; }
    void setMaximum(float maximum);

    Sprite* thumb() const { return thumb_; }

    void setEnabled(bool enabled) override;
    /// The thumb counts also where it hangs over the ends.
    bool isTouchInside(const Touch& touch) const override;
    bool touchBegan(Touch& touch) override;
    void touchMoved(Touch& touch) override;
    void touchEnded(Touch& touch) override;
    /// A list that holds the slider takes a drag across the track, but not one along it.
    DragHold dragHold(const Touch& touch) const override;

private:
    void moveThumbTo(const Touch& touch);
    void layOut();

    Ref<Sprite> track_;
    Ref<Sprite> fill_;
    Ref<Sprite> thumb_;
    Rect fullFill_;
    float value_ = 0;
    float minimum_ = 0;
    float maximum_ = 1;
};

}  // namespace engine
