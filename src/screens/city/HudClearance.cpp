#include "screens/city/HudClearance.h"

#include <algorithm>
#include <optional>

#include "engine/control/ScrollView.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Text.h"
#include "screens/city/CityHud.h"
#include "screens/hud/Hud.h"
#include "screens/hud/HudButtons.h"
#include "screens/hud/ResourcePanelView.h"
#include "ui/widget/Metrics.h"

namespace hudClearance {
namespace {

/// Between the window and the HUD.
constexpr float kGap = 4;

bool hasArea(const engine::Rect& box) {
    return box.size.width > 0 && box.size.height > 0;
}

engine::Rect drawnBoxWithin(const engine::Node& node, std::optional<engine::Rect> clip) {
    const bool drawn = dynamic_cast<const engine::Sprite*>(&node) || dynamic_cast<const engine::NineSlice*>(&node) ||
                       dynamic_cast<const engine::Text*>(&node);
    engine::Rect box = drawn ? node.worldBoundingBox() : engine::Rect{};
    if (clip && hasArea(box)) {
        box = box.intersection(*clip);
    }
    if (const auto* list = dynamic_cast<const engine::ScrollView*>(&node); list && list->clips()) {
        const engine::Rect view = list->worldBoundingBox();
        clip = clip ? clip->intersection(view) : view;
    }
    for (const engine::Node* child : node.children()) {
        if (const engine::Rect inner = child->isVisible() ? drawnBoxWithin(*child, clip) : engine::Rect{};
            hasArea(inner)) {
            box = hasArea(box) ? box.united(inner) : inner;
        }
    }
    return box;
}

bool sideBySide(const engine::Rect& one, const engine::Rect& other) {
    return one.maxX() <= other.minX() || other.maxX() <= one.minX();
}

}  // namespace

engine::Rect drawnBox(const engine::Node& node) {
    return drawnBoxWithin(node, std::nullopt);
}

void keepClear(engine::Node& window, const CityHud& hud) {
    keepClear(window, Surround{.counters = {hud.getResourcePanel(), hud.getShieldBar()}, .bar = {hud.getBar()}});
}

void keepClear(engine::Node& window, const Surround& hud) {
    engine::Node* parent = window.parent();
    engine::Rect drawn = drawnBox(window);
    if (!parent || !hasArea(drawn)) {
        return;
    }
    const float gap = scaled(kGap);
    const float screenTop = engine::Director::instance().visibleSize().height;
    // The counters always stay in sight: they say what the window's prices are paid from.
    float ceiling = screenTop;
    for (const engine::Node* counter : hud.counters) {
        if (counter && counter->isVisible()) {
            if (const engine::Rect box = drawnBox(*counter); hasArea(box) && !sideBySide(box, drawn)) {
                ceiling = std::min(ceiling, box.minY() - gap);
            }
        }
    }
    // The bar only where the window, at its own size, fits between it and the top of the screen: on a shorter screen
    // the window keeps the place that its owner gives it.
    float barTop = 0;
    for (const engine::Node* bar : hud.bar) {
        if (bar && bar->isVisible()) {
            if (const engine::Rect box = drawnBox(*bar); hasArea(box) && !sideBySide(box, drawn)) {
                barTop = std::max(barTop, box.maxY());
            }
        }
    }
    float floor = 0;
    if (barTop > 0 && drawn.size.height <= screenTop - barTop - gap) {
        floor = barTop + gap;
    }
    if ((drawn.minY() >= floor && drawn.maxY() <= ceiling) || ceiling - floor <= 0) {
        return;
    }
    if (const float factor = (ceiling - floor) / drawn.size.height; factor < 1) {
        window.setScale(window.scale() * factor);
        drawn = drawnBox(window);
    }
    float lift = 0;
    if (drawn.maxY() > ceiling) {
        lift = ceiling - drawn.maxY();
    }
    if (drawn.minY() + lift < floor) {
        lift = floor - drawn.minY();
    }
    const engine::Point at = parent->toWorld(window.position());
    window.setPosition(parent->toLocal({at.x, at.y + lift}));
}

}  // namespace hudClearance
