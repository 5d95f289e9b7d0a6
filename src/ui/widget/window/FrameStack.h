#pragma once

#include <initializer_list>

#include "engine/scene/Node.h"

/// The framed windows on screen, in the order in which they came. While one stands over another, only the upper one
/// shows its buttons and its header: the one under it takes no touches, and a tap where its close button stood falls
/// outside the upper window and closes that one; its header, which stands out above its frame, would read as the upper
/// window's title. When the upper window goes, the buttons and the header under it show again. A frame inside another
/// frame stands over nothing.
namespace FrameStack {

/// A frame that enters the scene comes on top. `onTop` are the parts that show only while it is on top: its
/// buttons and its header.
void enter(engine::Node& frame, std::initializer_list<engine::Node*> onTop);
void exit(engine::Node& frame);
/// What the frame's owner wants of one of those parts. Under another window the part stays hidden, and shows or not as
/// asked once the frame is on top again.
void setVisible(engine::Node& frame, engine::Node& part, bool visible);

}  // namespace FrameStack
