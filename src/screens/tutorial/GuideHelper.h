#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"

/// The geometry and the arrow that the guide's and the tutorial's overlays share.
namespace GuideHelper {

/// An arrow with its hint area.
struct TouchRect {
    /// From the layer's position.
    engine::Rect rect;
    engine::Weak<engine::Node> layer;
    engine::Ref<engine::Sprite> arrow;
    /// Where the arrow was last placed, apart from its sway.
    engine::Point position;
    int angle = 0;
    bool needsUpdate = true;
    /// Whether touches outside all hint areas are refused.
    bool blocking = false;
    /// Whether `rect` stays as given and the arrow is the layer's child; otherwise both follow the layer's bounds.
    bool fixedRect = false;
    bool timed = false;
    float timeLeft = 3;
};

/// The node's unscaled bounds from its position; the screen for a node without a parent.
engine::Rect getRectFromLayer(const engine::Node* node);
/// The hint area in the world; the screen for a layer without a parent.
engine::Rect getRectFromTouchRect(const TouchRect& entry);
/// Where the segments ab and cd cross, or (0, 0).
engine::Point getPointOfIntersection(engine::Point a, engine::Point b, engine::Point c, engine::Point d);
/// From the rectangle's centre to where a ray in `direction` leaves its inset border.
engine::Point getRectIntersectPoint(const engine::Rect& rect, engine::Point direction);
bool layerHasVisibleParents(const engine::Node* layer);

/// Where an arrow from `direction` stands at a world rectangle, and at a rectangle that rises from an object's foot.
engine::Point arrowPointAtBorder(const engine::Rect& rect, engine::Point direction);
engine::Point arrowPointAtObject(const engine::Rect& rect, engine::Point direction);
/// An arrow that points down at its anchor, fades in and sways along `direction`. Null without its picture.
engine::Sprite* createArrow(engine::Point direction);
/// Starts the arrow's sway again from where it stands: a sway runs from the place where it began, so an arrow that is
/// moved to a new place sways from there only once its sway has begun again. An arrow at a window that has been
/// shrunk is drawn at that `size` of its own, and sways as far.
void sway(engine::Sprite& arrow, engine::Point direction, float size = 1);
/// Of its size: how small a swaying arrow gets at the near end of its sway.
inline constexpr float kSwayShrink = 0.9f;

}  // namespace GuideHelper
