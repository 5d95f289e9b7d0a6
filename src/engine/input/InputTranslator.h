#pragma once

#include "engine/base/Geometry.h"

union SDL_Event;

namespace engine {

/// Turns the window system's events into touches and keys: the mouse is a finger, the wheel a pinch around the pointer,
/// Escape the back key, and Ctrl+V (or Shift+Insert) types the clipboard's text, as a phone's keyboard pastes. Other
/// events are ignored.
void translateInput(const SDL_Event& event);

/// Two fingers land around `centre`, move apart by `factor` (together, below 1) and are cancelled, so nothing is
/// tapped.
void pinchAt(Point centre, float factor);

}  // namespace engine
