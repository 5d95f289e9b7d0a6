#include "screens/tutorial/ArrowPlacer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <tuple>

#include "engine/control/Control.h"
#include "engine/control/ScrollView.h"
#include "engine/input/ColorLayer.h"
#include "engine/render/NineSlice.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/startup/toast/PopupMessagePanelView.h"
#include "screens/tutorial/GuideHelper.h"
#include "screens/tutorial/NodeAreas.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/progress/ProgressBarView.h"

using engine::Point;
using engine::Rect;

namespace {

constexpr float kSwayScale = 1.1f;
/// How many places on each side of a side's middle an arrow may slide to, evenly, up to half its inset from its end.
constexpr int kSlideSteps = 8;
/// How many quarters of its inset farther into its target an arrow's tip may come.
constexpr int kDepthSteps = 16;
/// How far short of a target's title its tip stops: less than half a pixel, so that the tip's last row keeps off the
/// words' first while it comes as far onto the target as it can.
constexpr float kTitleAir = 0.25f;
/// Of the screen: a control at most this large is one that an arrow beside it would seem to point at.
constexpr float kNeighbourShare = 0.1f;
/// Of a target: a button in its corner at most this large is one of its badges, as a card's "i".
constexpr float kCornerShare = 0.15f;
/// Of the screen: a panel at most this large (a bar, a menu) leaves the buttons around it in sight.
constexpr float kBarShare = 0.25f;
/// Of the arrow: a panel at most this many times as large stands beside the target as its neighbour, whose corner the
/// arrow would seem to lie on; a larger one is a part of the window that the arrow crosses as it points, as a list's
/// ground.
constexpr float kPanelArrows = 4;
/// How far above a building's touch area the tail of an arrow from above stands at the near end of its sway.
constexpr float kTailAir = 1;

long count(const std::vector<Rect>& areas, const Rect& box) {
    return std::count_if(areas.begin(), areas.end(), [&](const Rect& area) {
        const Rect common = area.intersection(box);
        return common.size.width > 0 && common.size.height > 0;
    });
}

bool within(const Rect& outer, const Rect& inner) {
    return outer.contains(inner.origin) && outer.contains({inner.maxX(), inner.maxY()});
}

float cover(const std::vector<Rect>& areas, const Rect& box) {
    float covered = 0;
    for (const Rect& area : areas) {
        covered += nodeAreas::areaOf(area.intersection(box));
    }
    return covered;
}

/// What the arrow's picture draws, pointing down with its tip at the middle of its foot, in shares of its size: a head
/// that widens evenly from the tip up to barbs that span most of its width, half its length up, and a narrow stem
/// above them.
constexpr float kTipHalfWidth = 0.024f;
constexpr float kHeadWidening = 0.886f;
constexpr float kBarbsHalfWidth = 0.42f;
constexpr float kBarbsFrom = 0.44f;
constexpr float kBarbsTo = 0.51f;
constexpr float kStemHalfWidth = 0.18f;
constexpr float kStemTo = 0.93f;
/// The steps in which the widening head is held by rectangles.
constexpr int kHeadSteps = 8;

/// How much of the area lies under `shape`, whose rectangles do not meet one another.
float coverOf(const Rect& area, const std::vector<Rect>& shape) {
    float covered = 0;
    for (const Rect& part : shape) {
        covered += nodeAreas::areaOf(area.intersection(part));
    }
    return covered;
}

/// Words hide under what the arrow draws, not under the clear rim of its picture; what the target or, beyond it, the
/// window stands over is hidden already.
long countUnder(const std::vector<Rect>& areas, const std::vector<Rect>& shape, const Rect& hidden) {
    return std::count_if(areas.begin(), areas.end(), [&](const Rect& area) {
        return std::any_of(shape.begin(), shape.end(), [&](const Rect& part) {
            const Rect common = area.intersection(part);
            return common.size.width > 0 && common.size.height > 0 && !within(hidden, common);
        });
    });
}

/// How much of the areas lies under `shape` outside what `hidden` stands over.
float coverBeside(const std::vector<Rect>& areas, const std::vector<Rect>& shape, const Rect& hidden) {
    float covered = 0;
    for (const Rect& area : areas) {
        for (const Rect& part : shape) {
            const Rect common = area.intersection(part);
            covered += nodeAreas::areaOf(common) - nodeAreas::areaOf(common.intersection(hidden));
        }
    }
    return covered;
}

float cover(const std::vector<Rect>& areas, const std::vector<Rect>& shape) {
    float covered = 0;
    for (const Rect& area : areas) {
        covered += coverOf(area, shape);
    }
    return covered;
}

bool holdsNode(const engine::Node* outer, const engine::Node* inner) {
    for (; inner; inner = inner->parent()) {
        if (inner == outer) {
            return true;
        }
    }
    return false;
}

/// The controls under `node` that an arrow must not lie over: all but the target and those that hold it.
void collectNeighbours(const engine::Node& node, const engine::Node& target, const engine::Node& overlay,
                       const Rect& screen, std::vector<Rect>& out) {
    for (const engine::Node* child : node.children()) {
        if (child == &overlay || child == &target || !child->isVisible()) {
            continue;
        }
        const Rect box = child->worldBoundingBox().intersection(screen);
        const bool small =
            nodeAreas::areaOf(box) > 0 && nodeAreas::areaOf(box) < nodeAreas::areaOf(screen) * kNeighbourShare;
        if (!holdsNode(child, &target) && small && dynamic_cast<const engine::Control*>(child) &&
            !dynamic_cast<const engine::ScrollView*>(child)) {
            out.push_back(box);
            continue;
        }
        collectNeighbours(*child, target, overlay, screen, out);
    }
}

/// The counters, buttons and words of the screen outside `window`.
void collectBeyond(const engine::Node& node, const engine::Node& window, const engine::Node& overlay,
                   const Rect& screen, std::vector<Rect>& out) {
    for (const engine::Node* child : node.children()) {
        // Banners and floating messages pass by; the arrow does not make way for them.
        if (child == &overlay || child == &window || !child->isVisible() || child->tag() == GraphicUtils::kMessageTag ||
            dynamic_cast<const PopupMessagePanelView*>(child)) {
            continue;
        }
        const Rect box = child->worldBoundingBox().intersection(screen);
        const bool small =
            nodeAreas::areaOf(box) > 0 && nodeAreas::areaOf(box) < nodeAreas::areaOf(screen) * kNeighbourShare;
        const auto* text = dynamic_cast<const engine::Text*>(child);
        if (small && ((text && !text->text().empty()) || (dynamic_cast<const engine::Control*>(child) &&
                                                          !dynamic_cast<const engine::ScrollView*>(child)))) {
            out.push_back(box);
            continue;
        }
        collectBeyond(*child, window, overlay, screen, out);
    }
}

/// The framed panels and coloured plates under `node` that neither hold the target nor stand under its middle, cut to
/// the lists that show them; a control's own frame is the control's.
void collectPanels(const engine::Node& node, const engine::Node& target, const Rect& clip, std::vector<Rect>& out) {
    const Point middle = target.worldBoundingBox().center();
    for (const engine::Node* child : node.children()) {
        if (child == &target || !child->isVisible()) {
            continue;
        }
        const bool holds = holdsNode(child, &target);
        if (!holds && dynamic_cast<const engine::Control*>(child)) {
            continue;
        }
        const Rect inside =
            dynamic_cast<const engine::ScrollView*>(child) ? clip.intersection(child->worldBoundingBox()) : clip;
        if (const Rect box = child->worldBoundingBox();
            !holds &&
            (dynamic_cast<const engine::NineSlice*>(child) || dynamic_cast<const engine::ColorLayer*>(child)) &&
            !box.contains(middle) && nodeAreas::areaOf(box.intersection(inside)) > 0) {
            out.push_back(box.intersection(inside));
        }
        collectPanels(*child, target, inside, out);
    }
}

/// Where a building's visible bars stand, with their words; empty without one.
Rect barsWorldBox(const CityBuildingView& building) {
    Rect box;
    const auto add = [&box](const engine::Node& node, const auto& self) -> void {
        const Rect own = node.worldBoundingBox();
        if (own.size.width > 0 && own.size.height > 0) {
            box = box.size.width > 0 ? box.united(own) : own;
        }
        for (const engine::Node* child : node.children()) {
            if (child->isVisible()) {
                self(*child, self);
            }
        }
    };
    for (const engine::Node* child : building.children()) {
        if (child->isVisible() && dynamic_cast<const ProgressBarView*>(child)) {
            add(*child, add);
        }
    }
    return box;
}

/// The target's title: the badges across its middle that stand inside its border along the arrow's way in, as one
/// box. A label as large as its button stands there too, but says nothing of where its words stand.
std::optional<Rect> titleAcross(const ArrowPlacer::Target& target, bool across) {
    const Rect& area = target.box;
    std::optional<Rect> title;
    for (const Rect& box : target.badges) {
        const bool inside = across ? box.minX() > area.minX() + 1 && box.maxX() < area.maxX() - 1
                                   : box.minY() > area.minY() + 1 && box.maxY() < area.maxY() - 1;
        if (box.contains(area.center()) && inside) {
            title = title ? title->united(box) : box;
        }
    }
    return title;
}

}  // namespace

ArrowPlacer::ArrowPlacer(Rect screen, engine::Size picture, float sway, float inset, std::optional<float> rim)
    : screen_(screen), picture_(picture), sway_(sway), inset_(inset), rim_(rim.value_or(inset / 2)) {}

ArrowPlacer::Target ArrowPlacer::targetOf(const engine::Node& target, const Rect& box) {
    Target out{box, target.contentSize(), {}};
    for (const engine::Node* child : target.children()) {
        if (!child->isVisible()) {
            continue;
        }
        std::vector<Rect> words;
        if (const auto* text = dynamic_cast<const engine::Text*>(child); text && !text->text().empty()) {
            words.push_back(child->worldBoundingBox());
        }
        nodeAreas::collectTexts(*child, nullptr, words);
        // A small button in the target's corner, as a card's "i", is read there as a count is.
        const Rect own = child->worldBoundingBox();
        if (words.empty() && dynamic_cast<const engine::Control*>(child) && !own.contains(box.center()) &&
            nodeAreas::areaOf(own) > 0 && nodeAreas::areaOf(own) <= nodeAreas::areaOf(box) * kCornerShare) {
            out.badges.push_back(nodeAreas::drawnBoxOf(*child));
            continue;
        }
        if (words.empty()) {
            continue;
        }
        // A holder of no size of its own, as a count's layout, stands where its words and their plate do.
        Rect badge = own.size.width > 0 && own.size.height > 0 ? own : nodeAreas::drawnBoxOf(*child);
        for (const Rect& box : words) {
            badge = badge.size.width > 0 && badge.size.height > 0 ? badge.united(box) : box;
        }
        out.badges.push_back(badge);
    }
    return out;
}

ArrowPlacer::Surroundings ArrowPlacer::surroundingsOf(const engine::Node& target, const engine::Node& overlay,
                                                      const Rect& screen) {
    Surroundings out;
    const engine::Node* window = nodeAreas::windowOf(&target, screen);
    // A target that stands on the screen itself has the screen's texts beside it.
    const bool onScreen = window == &target;
    nodeAreas::collectTexts(onScreen ? *target.parent() : *window, &target, out.texts, std::nullopt, true);
    nodeAreas::collectTexts(target, nullptr, out.ownTexts);
    const engine::Scene* scene = engine::Director::instance().runningScene();
    // A bar or a menu stands among the buttons of the screen around it, which an arrow may lie over as well.
    const bool small =
        nodeAreas::areaOf(window->worldBoundingBox().intersection(screen)) < nodeAreas::areaOf(screen) * kBarShare;
    if (const engine::Node* around = onScreen || small ? scene : window) {
        collectNeighbours(*around, target, overlay, screen, out.controls);
    }
    // An arrow at the rim of a window reaches out of it, over the counters and the buttons of the screen around it:
    // what the window leaves of them in sight counts as its own texts do.
    out.windowBox = window->worldBoundingBox();
    if (!onScreen && !small && scene) {
        collectBeyond(*scene, *window, overlay, screen, out.beyond);
    }
    if (!onScreen) {
        nodeAreas::collectPictures(*window, screen, nodeAreas::areaOf(screen) * kNeighbourShare, out.pictures, &target);
        collectPanels(*window, target, screen, out.panels);
    }
    return out;
}

Point ArrowPlacer::vectorOf(TutorialArrowLocation side) {
    return side == ARROW_RIGHT || side == ARROW_LEFT ? Point{-1, 0} : Point{0, 1};
}

Point ArrowPlacer::restPoint(const Target& target, TutorialArrowLocation side, float slide, float depth) const {
    const Point rest = restPointAtInset(target, side, slide);
    if (depth == 0) {
        return rest;
    }
    // Moved along its sway, its tip at the near end at least the inset inside the border, as the picture's own rim may
    // stand inside the area that takes the touches, and no farther in than the target's middle, nor onto its title
    // or, on a button without words, its mark.
    const Rect& area = target.box;
    const bool across = side == ARROW_RIGHT || side == ARROW_LEFT;
    std::optional<Rect> title = titleAcross(target, across);
    if (target.badges.empty()) {
        title = Rect{{area.minX() + area.size.width / 4, area.minY() + area.size.height / 4},
                     {area.size.width / 2, area.size.height / 2}};
    }
    const auto bounded = [](float at, float a, float b) { return std::clamp(at, std::min(a, b), std::max(a, b)); };
    switch (side) {
    case ARROW_TOP:
        return {rest.x, bounded(rest.y - depth, std::max(area.midY(), title ? title->maxY() + kTitleAir : area.midY()),
                                area.maxY() - inset_)};
    case ARROW_LEFT:
        return {bounded(rest.x + depth, area.minX() + inset_,
                        std::min(area.midX(), title ? title->minX() - kTitleAir : area.midX())),
                rest.y};
    case ARROW_RIGHT:
        return {bounded(rest.x - depth, std::max(area.midX(), title ? title->maxX() + kTitleAir : area.midX()) + sway_,
                        area.maxX() + sway_ - inset_),
                rest.y};
    default:
        return {rest.x, bounded(rest.y + depth, area.minY() - sway_ + inset_,
                                std::min(area.midY(), title ? title->minY() - kTitleAir : area.midY()) - sway_)};
    }
}

Point ArrowPlacer::restPointAtInset(const Target& target, TutorialArrowLocation side, float slide) const {
    const Rect& area = target.box;
    const bool across = side == ARROW_RIGHT || side == ARROW_LEFT;
    // Inside the border by the inset, in the middle of the side; in the middle of a target too small for it.
    const bool roomy = area.size.width >= 2 * inset_ && area.size.height >= 2 * inset_;
    const Point border = !roomy   ? area.center()
                         : across ? Point{area.minX() + inset_, area.midY()}
                                  : Point{area.midX(), area.maxY() - inset_};
    Point point = border +
                  Point{side == ARROW_RIGHT ? target.size.width : 0, side == ARROW_BOTTOM ? -target.size.height : 0} +
                  (across ? Point{0, slide} : Point{slide, 0});
    // The target's title, across its middle: the tip comes onto the target short of it, where the title reaches
    // nearer to the border than the inset. A label as large as its button says nothing of where its words stand.
    std::optional<Rect> title = titleAcross(target, across);
    // An arrow above or on the left sways away from its target, so that its tip comes no nearer to it than where it
    // rests: there it rests on the target itself, whatever badge stands out of it.
    if (side == ARROW_TOP) {
        return title ? Point{point.x, std::min(std::max(point.y, title->maxY() + kTitleAir), area.maxY() - 1)} : point;
    }
    if (side == ARROW_LEFT) {
        return title ? Point{std::max(std::min(point.x, title->minX() - kTitleAir), area.minX() + 1), point.y} : point;
    }
    // On the right and below it sways into its target. A badge of the target's that stands out of it on this side,
    // as a count beside a button, is part of it: the arrow rests on its edge rather than hide it, as long as the tip
    // still comes inside the target's border at the nearest point of its sway.
    const float stem = picture_.width * kSwayScale / 4;
    for (const Rect& box : target.badges) {
        const bool inPath = across ? box.minY() < point.y + stem && box.maxY() > point.y - stem
                                   : box.minX() < point.x + stem && box.maxX() > point.x - stem;
        if (!inPath) {
            continue;
        }
        if (side == ARROW_BOTTOM) {
            point.y = box.minY() < area.minY() ? std::min(point.y, box.minY()) : point.y;
        } else {
            point.x = box.maxX() > area.maxX() ? std::max(point.x, box.maxX()) : point.x;
        }
    }
    // A button without words, as the placement's tick, shows its mark across the middle half of its face: the arrow
    // that sways into it comes no farther than the mark's edge.
    if (target.badges.empty() && area.size.width > 0 && area.size.height > 0) {
        title = Rect{{area.minX() + area.size.width / 4, area.minY() + area.size.height / 4},
                     {area.size.width / 2, area.size.height / 2}};
    }
    if (side == ARROW_BOTTOM) {
        const float rest = std::max(point.y, area.minY() - sway_ + inset_);
        return {point.x,
                title ? std::max(std::min(rest, title->minY() - kTitleAir - sway_), area.minY() + 1 - sway_) : rest};
    }
    const float rest = std::min(point.x, area.maxX() + sway_ - inset_);
    return {title ? std::min(std::max(rest, title->maxX() + kTitleAir + sway_), area.maxX() + sway_ - 1) : rest,
            point.y};
}

Point ArrowPlacer::buildingRestPoint(const CityBuildingView& building, const Rect& area, TutorialArrowLocation side,
                                     float bubbleInset, float length) {
    Point point = GuideHelper::arrowPointAtObject(area, vectorOf(side));
    // An arrow from above points at a building's bubble, which the lesson asks the player to tap, rather than hide it.
    if (side == ARROW_TOP) {
        const Rect bubble = building.bubbleWorldBox();
        if (bubble.size.width > 0 && bubble.size.height > 0) {
            point = building.toLocal(Point{bubble.midX(), bubble.maxY() - bubbleInset});
        } else if (const Rect bars = barsWorldBox(building); bars.size.height > 0) {
            // It stands on the building's bars, whose time it would otherwise hide.
            const Point top = building.toLocal(Point{bars.midX(), bars.maxY()});
            point.y = std::max(point.y, top.y);
        }
        // On a building taller than it is wide the tip would rest so deep in it that the whole arrow lay over it.
        if (bubble.size.height <= 0) {
            point.y = std::max(point.y, std::min(area.maxY() - length + kTailAir, area.maxY() - 1));
        }
    }
    return point;
}

Rect ArrowPlacer::swayArea(TutorialArrowLocation side, Point rest) const {
    const float length = picture_.height * kSwayScale + sway_;
    const float width = picture_.width * kSwayScale;
    switch (side) {
    case ARROW_TOP:
        return {{rest.x - width / 2, rest.y}, {width, length}};
    case ARROW_BOTTOM:
        return {{rest.x - width / 2, rest.y - length}, {width, length}};
    case ARROW_RIGHT:
        return {{rest.x, rest.y - width / 2}, {length, width}};
    default:
        return {{rest.x - length, rest.y - width / 2}, {length, width}};
    }
}

Rect ArrowPlacer::sideArea(const Target& target, TutorialArrowLocation side) const {
    // A side on which the arrow at rest would leave the screen is one that it never takes.
    const Point rest = restPoint(target, side);
    const Rect area = swayArea(side, rest);
    const float length = picture_.height;
    const Rect body = side == ARROW_TOP      ? Rect{rest, {0, length}}
                      : side == ARROW_BOTTOM ? Rect{{rest.x, rest.y - length}, {0, length}}
                      : side == ARROW_RIGHT  ? Rect{rest, {length, 0}}
                                             : Rect{{rest.x - length, rest.y}, {length, 0}};
    return screen_.contains(body.origin) && screen_.contains({body.maxX(), body.maxY()}) ? area : Rect{};
}

Rect ArrowPlacer::boxAt(TutorialArrowLocation side, Point p, bool swaying) const {
    const float length = picture_.height * (swaying ? kSwayScale : 1);
    const float width = picture_.width * (swaying ? kSwayScale : 1);
    const float into = swaying && (side == ARROW_RIGHT || side == ARROW_BOTTOM) ? sway_ : 0;
    const float out = length + (swaying && !into ? sway_ : 0);
    return side == ARROW_TOP      ? Rect{{p.x - width / 2, p.y}, {width, out}}
           : side == ARROW_BOTTOM ? Rect{{p.x - width / 2, p.y - out}, {width, out + into}}
           : side == ARROW_RIGHT  ? Rect{{p.x - into, p.y - width / 2}, {out + into, width}}
                                  : Rect{{p.x - out, p.y - width / 2}, {out, width}};
}

std::vector<Rect> ArrowPlacer::drawnAt(TutorialArrowLocation side, Point p) const {
    // At the far end of its sway the picture is at its largest; the tip nearest the target is where the head's narrow
    // end stands, and the barbs and the stem sweep the length of the sway beyond it.
    const float length = picture_.height * kSwayScale;
    const float width = picture_.width * kSwayScale;
    const Point out = side == ARROW_TOP      ? Point{0, 1}
                      : side == ARROW_BOTTOM ? Point{0, -1}
                      : side == ARROW_RIGHT  ? Point{1, 0}
                                             : Point{-1, 0};
    const bool into = side == ARROW_RIGHT || side == ARROW_BOTTOM;
    const Point nearest = into ? p - out * sway_ : p;
    const auto band = [&](float from, float to, float halfWidth) {
        const Point a = nearest + out * from;
        const Point b = nearest + out * to;
        const float half = halfWidth * width;
        return out.x == 0 ? Rect{{nearest.x - half, std::min(a.y, b.y)}, {2 * half, std::abs(b.y - a.y)}}
                          : Rect{{std::min(a.x, b.x), nearest.y - half}, {std::abs(b.x - a.x), 2 * half}};
    };
    std::vector<Rect> shape;
    // Each step of the head as wide as its upper end, where the head stands nearest; past the barbs its sway takes
    // them, and then its stem, the length of the sway farther out.
    const float barbs = kBarbsFrom * length;
    for (int step = 0; step < kHeadSteps; ++step) {
        const float from = barbs * static_cast<float>(step) / kHeadSteps;
        const float to = barbs * static_cast<float>(step + 1) / kHeadSteps;
        shape.push_back(band(from, to, std::min(kTipHalfWidth + kHeadWidening * to / length, kBarbsHalfWidth)));
    }
    shape.push_back(band(barbs, kBarbsTo * length + sway_, kBarbsHalfWidth));
    shape.push_back(band(kBarbsTo * length + sway_, kStemTo * length + sway_, kStemHalfWidth));
    return shape;
}

ArrowPlacer::Place ArrowPlacer::clearPlace(const Target& target, const Surroundings& around,
                                           TutorialArrowLocation asked) const {
    // What the arrow at that place hides; nothing where it would not be seen whole at rest.
    struct Hidden {
        long words;
        /// How much of the controls beside the target it draws over: a sliver of one at its tip's edge hides less than
        /// its barbs across the corner of another.
        float controlsUnderStem;
        long controls;
        long pictures;
        float ownWords;
        /// Words under its clear rim, as it sways: an arrow that all but touches a price seems to lie over it.
        long wordsNear;
        /// How much of the target's badges in its corners the arrow covers as it sways: the count on a button is
        /// what the player reads there.
        float badges;
        /// How much of the target's own words it draws over: a title in a layout as large as its button, whose words
        /// the tip does not know to stop short of.
        float ownWordsDrawn;
        /// How much of the window's panels beside the target it draws over, which weighs least of all: a panel's
        /// corner says nothing, but the arrow seems to lie on it.
        float panels;
    };
    std::vector<Rect> panels;
    std::copy_if(around.panels.begin(), around.panels.end(), std::back_inserter(panels), [&](const Rect& panel) {
        return nodeAreas::areaOf(panel) <= kPanelArrows * picture_.width * picture_.height;
    });
    // A count in the target's corner, not its title across its middle.
    std::vector<Rect> outerBadges;
    for (const Rect& badge : target.badges) {
        if (!badge.contains(target.box.center())) {
            outerBadges.push_back(badge);
        }
    }
    const auto hiddenAt = [&](TutorialArrowLocation side, float slide, float depth = 0) -> std::optional<Hidden> {
        const Point p = restPoint(target, side, slide, depth);
        const Rect box = boxAt(side, p, true);
        // The arrow at rest must be seen whole; the far end of its sway may leave the screen.
        const Rect body = boxAt(side, p, false);
        if (!screen_.contains(body.origin) || !screen_.contains({body.maxX(), body.maxY()})) {
            return std::nullopt;
        }
        const std::vector<Rect> drawn = drawnAt(side, p);
        return Hidden{countUnder(around.texts, drawn, target.box) + countUnder(around.beyond, drawn, around.windowBox),
                      cover(around.controls, drawn),
                      count(around.controls, box),
                      countUnder(around.pictures, drawn, target.box),
                      cover(around.ownTexts, box),
                      countUnder(around.texts, {box}, target.box),
                      cover(outerBadges, drawn),
                      cover(around.ownTexts, drawn),
                      coverBeside(panels, drawn, target.box)};
    };
    // The window's texts and what stands in sight around it first, then the controls that the arrow would seem to
    // point at, then the window's pictures, then the target's own words.
    // A side on which the tip, stopped short of the title, comes little farther onto the target than its rim, whose
    // picture may stand a little inside the area that takes the touches, only where every side does.
    const auto shallow = [&](TutorialArrowLocation side) {
        const Point p = restPoint(target, side);
        const Rect& area = target.box;
        const float in = side == ARROW_TOP     ? area.maxY() - p.y
                         : side == ARROW_LEFT  ? p.x - area.minX()
                         : side == ARROW_RIGHT ? area.maxX() - (p.x - sway_)
                                               : p.y + sway_ - area.minY();
        return in < rim_ + 1 && in < std::min(area.size.width, area.size.height) / 2;
    };
    std::optional<std::tuple<bool, long, long, long, float>> best;
    Place chosen{asked, 0};
    for (const TutorialArrowLocation side : {asked, ARROW_RIGHT, ARROW_LEFT, ARROW_BOTTOM, ARROW_TOP}) {
        if (const std::optional<Hidden> hidden = hiddenAt(side, 0)) {
            if (const std::tuple key{shallow(side), hidden->words, hidden->controls, hidden->pictures,
                                     hidden->ownWords};
                !best || key < *best) {
                best = key;
                chosen.side = side;
            }
        }
    }
    // Where every side lies over something, the arrow slides along the one that hides least, its tip on the target,
    // as far as it takes its stem off the word or the control: a slot that stands beside a button and half above it.
    // Where no slide clears the controls it lies over the least of them, as beside the bar's last button, whose
    // neighbour stands a few points off and the map's large corner button over its outer half.
    // One that hides nothing slides only as far as it takes to keep its rim off the words beside it, and off the
    // count that stands out of the target's corner, and its head off the target's own words where the tip does not
    // know where they stand, and then off the window's pictures and last off its panels beside the target, as far
    // as its tip stays on the target.
    const std::optional<Hidden> atMiddle = best ? hiddenAt(chosen.side, 0) : std::nullopt;
    if (!atMiddle ||
        (atMiddle->words == 0 && atMiddle->controls == 0 && atMiddle->wordsNear == 0 && atMiddle->badges < 1 &&
         atMiddle->ownWordsDrawn < 1 && atMiddle->pictures == 0 && atMiddle->panels < 1)) {
        return chosen;
    }
    const Rect& area = target.box;
    const bool across = chosen.side == ARROW_RIGHT || chosen.side == ARROW_LEFT;
    const float room = std::max(0.f, (across ? area.size.height : area.size.width) / 2 - inset_ / 2);
    std::optional<std::tuple<long, float, float, long, float, long, long, float, float>> bestSlid;
    for (int step = -kSlideSteps; step <= kSlideSteps; ++step) {
        const float slide = room * static_cast<float>(step) / kSlideSteps;
        if (const std::optional<Hidden> hidden = hiddenAt(chosen.side, slide)) {
            if (const std::tuple key{hidden->words, std::round(hidden->controlsUnderStem), std::round(hidden->badges),
                                     hidden->controls, hidden->ownWords, hidden->wordsNear, hidden->pictures,
                                     std::round(hidden->panels), std::abs(slide)};
                !bestSlid || key < *bestSlid) {
                bestSlid = key;
                chosen.slide = slide;
            }
        }
    }
    // Where no slide leaves the words, the controls, the target's counts and the pictures and panels beside it
    // clear, the tip comes farther in or less far, its head's barbs, which sway the length of the sway, then standing
    // clear of what stands close beside the target's border: a slot beside a button, the count of the button below,
    // the ground of a menu's description above its first button.
    if (bestSlid && std::get<0>(*bestSlid) == 0 && std::get<1>(*bestSlid) < 1 && std::get<2>(*bestSlid) < 1 &&
        std::get<6>(*bestSlid) == 0 && std::get<7>(*bestSlid) < 1) {
        return chosen;
    }
    std::optional<std::tuple<long, float, float, long, float, long, long, float, float, float>> bestMoved;
    // Less far in, as far as the whole sway, which the tip's near end keeps within the border anyway.
    const int shallower = static_cast<int>(std::ceil(sway_ * 4 / std::max(inset_, 1.f)));
    for (int deeper = -shallower; deeper <= kDepthSteps; ++deeper) {
        const float depth = inset_ * static_cast<float>(deeper) / 4;
        for (int step = -kSlideSteps; step <= kSlideSteps; ++step) {
            const float slide = room * static_cast<float>(step) / kSlideSteps;
            if (const std::optional<Hidden> hidden = hiddenAt(chosen.side, slide, depth)) {
                if (const std::tuple key{hidden->words, std::round(hidden->controlsUnderStem),
                                         std::round(hidden->badges), hidden->controls, hidden->ownWords,
                                         hidden->wordsNear, hidden->pictures, std::round(hidden->panels),
                                         std::abs(depth), std::abs(slide)};
                    !bestMoved || key < *bestMoved) {
                    bestMoved = key;
                    chosen.slide = slide;
                    chosen.depth = depth;
                }
            }
        }
    }
    return chosen;
}

ArrowPlacer::Cover ArrowPlacer::coverAt(const Target& target, const Surroundings& around, const Place& place) const {
    const Point p = restPoint(target, place.side, place.slide, place.depth);
    const Rect body = boxAt(place.side, p, false);
    if (!screen_.contains(body.origin) || !screen_.contains({body.maxX(), body.maxY()})) {
        const float all = nodeAreas::areaOf(screen_);
        return {all, all, all, all};
    }
    const Rect box = boxAt(place.side, p, true);
    const std::vector<Rect> drawn = drawnAt(place.side, p);
    // What the target or, beyond it, the window stands over is hidden already.
    const auto coverUnder = [&](const std::vector<Rect>& areas, const Rect& hidden) {
        float covered = 0;
        for (const Rect& area : areas) {
            for (const Rect& part : drawn) {
                if (const Rect common = area.intersection(part); !within(hidden, common)) {
                    covered += nodeAreas::areaOf(common);
                }
            }
        }
        return covered;
    };
    return {coverUnder(around.texts, target.box) + coverUnder(around.beyond, around.windowBox),
            cover(around.controls, drawn), cover(around.controls, box), coverUnder(around.pictures, target.box)};
}
