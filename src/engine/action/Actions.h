#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Delegate.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {
class SpriteFrame;
}

/// The standard actions, all autoreleased:
///
///     node->runAction(action::sequence({action::fadeOut(0.3f), action::call(this, &View::onHidden)}));
namespace engine::action {

/// Moves add up with other moves of the node, by actions or by code.
IntervalAction* moveTo(float duration, Point position);
IntervalAction* moveBy(float duration, Point offset);
IntervalAction* bezierTo(float duration, Point firstControl, Point secondControl, Point end);

IntervalAction* scaleTo(float duration, float scale);
IntervalAction* scaleTo(float duration, float scaleX, float scaleY);
IntervalAction* scaleBy(float duration, float factor);
IntervalAction* scaleBy(float duration, float factorX, float factorY);

/// Turns the shortest way.
IntervalAction* rotateTo(float duration, float degrees);
/// Turns clockwise.
IntervalAction* rotateBy(float duration, float degrees);

/// These leave a node without colour alone. Fading in starts from invisible, fading out from opaque.
IntervalAction* fadeIn(float duration);
IntervalAction* fadeOut(float duration);
IntervalAction* fadeTo(float duration, uint8_t opacity);
IntervalAction* tintTo(float duration, Color color);

/// Shows each frame on a sprite in turn, and stays on the last.
IntervalAction* animate(std::vector<Ref<SpriteFrame>> frames, float secondsPerFrame);

IntervalAction* delay(float duration);
IntervalAction* show();
IntervalAction* hide();
IntervalAction* removeSelf();

/// The callback gets the node and `object`, or fewer. The action holds `object`, but not the callback's owner.
using Callback = Delegate<Node*, Object*>;
IntervalAction* call(Callback callback, Object* object = nullptr);

template <class T, class Function>
IntervalAction* call(T* owner, Function function, Object* object = nullptr) {
    return call(Callback(owner, std::move(function)), object);
}

/// Null entries are skipped.
IntervalAction* sequence(const std::vector<IntervalAction*>& actions);
IntervalAction* parallel(const std::vector<IntervalAction*>& actions);
IntervalAction* repeat(IntervalAction* action, unsigned times);
Action* repeatForever(IntervalAction* action);
/// Repeats forever, and only while its node shows: while the node or a parent of it is hidden, it keeps the frames'
/// times and catches up with them, frame by frame, before the node is drawn again, so that it shows just what it
/// would have. For a loop of moves, scales, turns, fades, tints and pictures, without callbacks, of a node that
/// nothing else changes or reads meanwhile, such as a hint's pulse.
Action* pulse(IntervalAction* action);

/// Easing by a power of time: rate 2 is quadratic.
IntervalAction* easeIn(IntervalAction* action, float rate);
IntervalAction* easeOut(IntervalAction* action, float rate);
IntervalAction* easeInOut(IntervalAction* action, float rate);
IntervalAction* sineIn(IntervalAction* action);
IntervalAction* sineOut(IntervalAction* action);
IntervalAction* sineInOut(IntervalAction* action);
IntervalAction* backIn(IntervalAction* action);
IntervalAction* backOut(IntervalAction* action);
IntervalAction* backInOut(IntervalAction* action);
IntervalAction* bounceIn(IntervalAction* action);
IntervalAction* bounceOut(IntervalAction* action);

}  // namespace engine::action
