/*
 * Turns a finger's strokes into began, moved and ended phases for the shared touch dispatcher;
 * `tap` and `drag` send theirs back to back, running no frame between.
 */
#pragma once

#include "engine/input/TouchDispatcher.h"

/// One finger on the screen, in world space.
namespace gestures {

inline void press(engine::Point at, int finger = 0) {
    engine::TouchDispatcher::instance().dispatch(engine::TouchPhase::Began, at, finger);
}

inline void moveTo(engine::Point at, int finger = 0) {
    engine::TouchDispatcher::instance().dispatch(engine::TouchPhase::Moved, at, finger);
}

inline void lift(engine::Point at, int finger = 0) {
    engine::TouchDispatcher::instance().dispatch(engine::TouchPhase::Ended, at, finger);
}

inline void tap(engine::Point at) {
    press(at);
    lift(at);
}

inline void drag(engine::Point from, engine::Point to) {
    press(from);
    // One move spans the whole stroke: no point between `from` and `to` is sent.
    moveTo(to);
    lift(to);
}

}  // namespace gestures
