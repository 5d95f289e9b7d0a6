/*
 * Works out hint areas and arrow positions, and builds the animated arrow. A position at a border
 * comes from casting a ray from the rectangle's centre against its four inset edges. The functions
 * keep no state of their own; a running sway is found again by its tag on the sprite.
 */
#include "screens/tutorial/GuideHelper.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/scene/Director.h"
#include "logic/content/ContentManager.h"
#include "ui/widget/Metrics.h"

using engine::Point;
using engine::Rect;

namespace GuideHelper {
namespace {

constexpr float kInset = 8;
constexpr float kSwayDistance = 30;
constexpr float kSwaySeconds = 0.7f;
constexpr float kFadeInSeconds = 0.2f;
constexpr int kSwayTag = 0x5a7;

Rect screen() {
    return {{}, engine::Director::instance().visibleSize()};
}

}  // namespace

Rect getRectFromLayer(const engine::Node* node) {
    // The origin is relative to the node's position: a 100 by 40 node anchored at its middle gives
    // (-50, -20).
    return node && node->parent() ? Rect(-node->anchorInPoints(), node->contentSize()) : screen();
}

Rect getRectFromTouchRect(const TouchRect& entry) {
    if (!entry.layer || !entry.layer->parent()) {
        return screen();
    }
    return {entry.layer->parent()->toWorld(entry.layer->position()) + entry.rect.origin, entry.rect.size};
}

Point getPointOfIntersection(Point a, Point b, Point c, Point d) {
    const auto cross = [](Point u, Point v) { return u.x * v.y - u.y * v.x; };
    const float denominator = cross(a - b, d - c);
    // Parallel segments have no single crossing, and the division below would fail. For a = (0,
    // 0), b = (10, 0), c = (5, -5), d = (5, 5), t and u are both 0.5 and the result is (5, 0).
    if (denominator == 0) {
        return {};
    }
    const float t = cross(a - c, d - c) / denominator;
    const float u = cross(a - b, a - c) / denominator;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1 ? a + (b - a) * t : Point();
}

Point getRectIntersectPoint(const Rect& rect, Point direction) {
    const auto [width, height] = rect.size;
    const float inset = scaled(kInset);
    const Point corners[] = {
        {inset, inset}, {inset, height - inset}, {width - inset, height - inset}, {width - inset, inset}};
    const Point centre = rect.size.center();
    // For a direction of length 1 this lies beyond every edge, as half the diagonal is shorter
    // than the longer side. With a size of 200 by 100, an inset of 8 and direction (0, 1), the ray
    // hits (100, 92), which returns (0, 42).
    const Point far = centre + direction * std::max(width, height);
    for (size_t edge = 0; edge < std::size(corners); ++edge) {
        const Point hit = getPointOfIntersection(corners[edge], corners[(edge + 1) % std::size(corners)], centre, far);
        if (hit != Point()) {
            return hit - centre;
        }
    }
    return {};
}

bool layerHasVisibleParents(const engine::Node* layer) {
    return !layer->parent() || layer->parent()->isShown();
}

Point arrowPointAtBorder(const Rect& rect, Point direction) {
    return rect.center() + getRectIntersectPoint(rect, direction);
}

Point arrowPointAtObject(const Rect& rect, Point direction) {
    // The distance from the foot is half the shorter side, whatever the direction.
    return Point{rect.midX(), rect.minY()} + direction * (std::min(rect.size.width, rect.size.height) / 2);
}

engine::Sprite* createArrow(Point direction) {
    using namespace engine::action;
    engine::SpriteFrame* frame = ContentManager::current().spriteFrameInternal("arrow.png");
    if (!frame) {
        return nullptr;
    }
    auto* arrow = engine::create<engine::Sprite>(frame);
    arrow->setAnchor({0.5f, 0});
    arrow->setOpacity(0);
    arrow->runAction(fadeTo(kFadeInSeconds, 255));
    sway(*arrow, direction);
    return arrow;
}

void sway(engine::Sprite& arrow, Point direction, float size) {
    using namespace engine::action;
    // Two sways at once would add up their moves. Stopping by tag leaves the fade-in running.
    arrow.stopActionByTag(kSwayTag);
    arrow.setScale(size);
    const Point out = direction * scaled(kSwayDistance) * size;
    engine::Action* swaying = repeatForever(
        sequence({sineOut(parallel({moveBy(kSwaySeconds, out), scaleTo(kSwaySeconds, 1.1f * size)})),
                  sineIn(parallel({moveBy(kSwaySeconds, -out), scaleTo(kSwaySeconds, kSwayShrink * size)}))}));
    swaying->setTag(kSwayTag);
    arrow.runAction(swaying);
}

}  // namespace GuideHelper
