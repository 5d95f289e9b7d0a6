#pragma once

#include <initializer_list>
#include <optional>
#include <vector>

#include "engine/scene/Node.h"

/// The framed windows on screen, in the order in which they came. While one stands over another, only the upper one
/// shows its buttons and its header: the one under it takes no touches, and a tap where its close button stood falls
/// outside the upper window and closes that one; its header, which stands out above its frame, would read as the upper
/// window's title. A frame whose border holds a band for that header draws a plain border instead while it is covered,
/// so that no empty band stands out above the upper window. When the upper window goes, the buttons, the header and the
/// border under it show again. A frame inside another frame stands over nothing.
namespace FrameStack {

/// A frame that enters the scene comes on top. `onTop` are the parts that show only while it is on top: its
/// buttons, its header and a border with a band for the header; `covered` are those that take their place while
/// another window stands over it, such as a plain border.
void enter(engine::Node& frame, std::initializer_list<engine::Node*> onTop,
           std::initializer_list<engine::Node*> covered = {});
void exit(engine::Node& frame);
/// Brings a frame on screen to the top, as a card of a fan that the player brings to the front: it shows its buttons
/// and its header, and those under it hide theirs.
void raise(engine::Node& frame);
/// What the frame's owner wants of one of those parts. Under another window the part stays hidden, and shows or not as
/// asked once the frame is on top again.
void setVisible(engine::Node& frame, engine::Node& part, bool visible);
/// The screen box of the frames that `frame` stands over, with what stands out of them, as a tab's badge, or none
/// while it stands over none.
std::optional<engine::Rect> coveredBox(const engine::Node& frame);
/// Whether a frame that came later stands over `frame`, which then shows neither its buttons nor its header.
bool isCovered(const engine::Node& frame);
/// The frames on screen that `frame` stands over, the oldest first.
std::vector<engine::Node*> framesUnder(const engine::Node& frame);
/// Whether windows that take `under` on the screen would show only as a rim around a frame that takes `own`, half as
/// large again at most on either axis, and so read as that frame's own; larger, they read as the dimmed window under
/// it.
bool showsAsRim(const engine::Rect& under, const engine::Rect& own);

}  // namespace FrameStack
