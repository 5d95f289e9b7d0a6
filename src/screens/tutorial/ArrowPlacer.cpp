#include "screens/tutorial/ArrowPlacer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "engine/control/Control.h"
#include "engine/control/ScrollView.h"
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
/// How far short of a target's title its tip stops: less than half a pixel, so that the tip's last row keeps off the
/// words' first while it comes as far onto the target as it can.
constexpr float kTitleAir = 0.25f;
/// Of the screen: a control at most this large is one that an arrow beside it would seem to point at.
constexpr float kNeighbourShare = 0.1f;
/// Of the screen: a panel at most this large (a bar, a menu) leaves the buttons around it in sight.
constexpr float kBarShare = 0.25f;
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

/// Words hide under the arrow's stem, not under the clear rim of its picture; what the target or, beyond it, the
/// window stands over is hidden already.
long countUnder(const std::vector<Rect>& areas, const Rect& stem, const Rect& hidden) {
    return std::count_if(areas.begin(), areas.end(), [&](const Rect& area) {
        const Rect common = area.intersection(stem);
        return common.size.width > 0 && common.size.height > 0 && !within(hidden, common);
    });
}

float cover(const std::vector<Rect>& areas, const Rect& box) {
    float covered = 0;
    for (const Rect& area : areas) {
        covered += nodeAreas::areaOf(area.intersection(box));
    }
    return covered;
}

/// The stem of an arrow whose picture, swaying, takes `box`: its middle half across, without the clear rim.
Rect stemOf(TutorialArrowLocation side, const Rect& box) {
    return side == ARROW_TOP || side == ARROW_BOTTOM
               ? Rect{{box.midX() - box.size.width / 4, box.minY()}, {box.size.width / 2, box.size.height}}
               : Rect{{box.minX(), box.midY() - box.size.height / 4}, {box.size.width, box.size.height / 2}};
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

}  // namespace

ArrowPlacer::ArrowPlacer(Rect screen, engine::Size picture, float sway, float inset)
    : screen_(screen), picture_(picture), sway_(sway), inset_(inset) {}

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
        if (words.empty()) {
            continue;
        }
        // A holder of no size of its own, as a count's layout, stands where its words do.
        Rect badge = child->worldBoundingBox();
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
    nodeAreas::collectTexts(onScreen ? *target.parent() : *window, &target, out.texts);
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
    }
    return out;
}

Point ArrowPlacer::vectorOf(TutorialArrowLocation side) {
    return side == ARROW_RIGHT || side == ARROW_LEFT ? Point{-1, 0} : Point{0, 1};
}

Point ArrowPlacer::restPoint(const Target& target, TutorialArrowLocation side, float slide) const {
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
    std::optional<Rect> title;
    for (const Rect& box : target.badges) {
        const bool inside = across ? box.minX() > area.minX() + 1 && box.maxX() < area.maxX() - 1
                                   : box.minY() > area.minY() + 1 && box.maxY() < area.maxY() - 1;
        if (box.contains(area.center()) && inside) {
            title = title ? title->united(box) : box;
        }
    }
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

ArrowPlacer::Place ArrowPlacer::clearPlace(const Target& target, const Surroundings& around,
                                           TutorialArrowLocation asked) const {
    // What the arrow at that place hides; nothing where it would not be seen whole at rest.
    struct Hidden {
        long words;
        long controlsUnderStem;
        long controls;
        long pictures;
        float ownWords;
        /// Words under its clear rim, as it sways: an arrow that all but touches a price seems to lie over it.
        long wordsNear;
        /// How much of the target's badges in its corners the arrow covers as it sways: the count on a button is
        /// what the player reads there.
        float badges;
    };
    // A count in the target's corner, not its title across its middle.
    std::vector<Rect> outerBadges;
    for (const Rect& badge : target.badges) {
        if (!badge.contains(target.box.center())) {
            outerBadges.push_back(badge);
        }
    }
    const auto hiddenAt = [&](TutorialArrowLocation side, float slide) -> std::optional<Hidden> {
        const Point p = restPoint(target, side, slide);
        const Rect box = boxAt(side, p, true);
        // The arrow at rest must be seen whole; the far end of its sway may leave the screen.
        const Rect body = boxAt(side, p, false);
        if (!screen_.contains(body.origin) || !screen_.contains({body.maxX(), body.maxY()})) {
            return std::nullopt;
        }
        const Rect stem = stemOf(side, box);
        return Hidden{countUnder(around.texts, stem, target.box) + countUnder(around.beyond, stem, around.windowBox),
                      count(around.controls, stem),
                      count(around.controls, box),
                      countUnder(around.pictures, stem, target.box),
                      cover(around.ownTexts, box),
                      countUnder(around.texts, box, target.box),
                      cover(outerBadges, box)};
    };
    // The window's texts and what stands in sight around it first, then the controls that the arrow would seem to
    // point at, then the window's pictures, then the target's own words.
    std::optional<std::tuple<long, long, long, float>> best;
    Place chosen{asked, 0};
    for (const TutorialArrowLocation side : {asked, ARROW_RIGHT, ARROW_LEFT, ARROW_BOTTOM, ARROW_TOP}) {
        if (const std::optional<Hidden> hidden = hiddenAt(side, 0)) {
            if (const std::tuple key{hidden->words, hidden->controls, hidden->pictures, hidden->ownWords};
                !best || key < *best) {
                best = key;
                chosen.side = side;
            }
        }
    }
    // Where every side lies over something, the arrow slides along the one that hides least, its tip on the target,
    // as far as it takes its stem off the word or the control: a slot that stands beside a button and half above it.
    // One that hides nothing slides only as far as it takes to keep its rim off the words beside it, and off the
    // count that stands out of the target's corner, as far as its tip stays on the target.
    const std::optional<Hidden> atMiddle = best ? hiddenAt(chosen.side, 0) : std::nullopt;
    if (!atMiddle ||
        (atMiddle->words == 0 && atMiddle->controls == 0 && atMiddle->wordsNear == 0 && atMiddle->badges < 1)) {
        return chosen;
    }
    const Rect& area = target.box;
    const bool across = chosen.side == ARROW_RIGHT || chosen.side == ARROW_LEFT;
    const float room = std::max(0.f, (across ? area.size.height : area.size.width) / 2 - inset_ / 2);
    std::optional<std::tuple<long, long, float, long, float, long, float>> bestSlid;
    for (int step = -kSlideSteps; step <= kSlideSteps; ++step) {
        const float slide = room * static_cast<float>(step) / kSlideSteps;
        if (const std::optional<Hidden> hidden = hiddenAt(chosen.side, slide)) {
            if (const std::tuple key{hidden->words, hidden->controlsUnderStem, std::round(hidden->badges),
                                     hidden->controls, hidden->ownWords, hidden->wordsNear, std::abs(slide)};
                !bestSlid || key < *bestSlid) {
                bestSlid = key;
                chosen.slide = slide;
            }
        }
    }
    return chosen;
}

ArrowPlacer::Cover ArrowPlacer::coverAt(const Target& target, const Surroundings& around, const Place& place) const {
    const Point p = restPoint(target, place.side, place.slide);
    const Rect body = boxAt(place.side, p, false);
    if (!screen_.contains(body.origin) || !screen_.contains({body.maxX(), body.maxY()})) {
        const float all = nodeAreas::areaOf(screen_);
        return {all, all, all, all};
    }
    const Rect box = boxAt(place.side, p, true);
    const Rect stem = stemOf(place.side, box);
    // What the target or, beyond it, the window stands over is hidden already.
    const auto coverUnder = [&](const std::vector<Rect>& areas, const Rect& hidden) {
        float covered = 0;
        for (const Rect& area : areas) {
            if (const Rect common = area.intersection(stem); !within(hidden, common)) {
                covered += nodeAreas::areaOf(common);
            }
        }
        return covered;
    };
    return {coverUnder(around.texts, target.box) + coverUnder(around.beyond, around.windowBox),
            cover(around.controls, stem), cover(around.controls, box), coverUnder(around.pictures, target.box)};
}
