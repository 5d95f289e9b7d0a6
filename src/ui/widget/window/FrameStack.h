#pragma once

#include "engine/scene/Node.h"

/// The framed windows on screen, in the order in which they came. While one stands over another, only the upper one
/// shows its close button: the one under it takes no touches, and a tap where its close button stood falls outside
/// the upper window and closes that one. When the upper window goes, the close button under it shows again. A frame
/// inside another frame stands over nothing.
namespace FrameStack {

/// A frame that enters the scene comes on top.
void enter(engine::Node& frame, engine::Node& closeButton);
void exit(engine::Node& frame);
/// What the frame's owner wants of its close button. Under another window the button stays hidden, and shows or not as
/// asked once the frame is on top again.
void setCloseButtonVisible(engine::Node& frame, engine::Node& closeButton, bool visible);

}  // namespace FrameStack
