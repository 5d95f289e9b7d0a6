#include "screens/tutorial/HintPlacer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/control/Control.h"
#include "engine/control/ScrollView.h"
#include "engine/scene/NodeAs.h"
#include "engine/text/Label.h"
#include "screens/city/HudClearance.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/hud/Hud.h"
#include "screens/hud/HudButtons.h"
#include "screens/hud/ResourcePanelView.h"
#include "screens/hud/UserPanel.h"
#include "screens/startup/toast/PopupMessagePanelView.h"
#include "screens/tutorial/NodeAreas.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/Metrics.h"

using engine::Point;
using engine::Rect;
using nodeAreas::areaOf;

namespace {

/// Of the screen: a node at most this large is a row or a panel.
constexpr float kPanelShare = 0.25f;
/// Covered areas below this count as none.
constexpr float kNoArea = 1;
/// Of the screen's smaller side: how far from what it speaks of a hint's paper still stands beside it.
constexpr float kReachShare = 0.2f;
/// How deep into a window its rim reaches.
constexpr float kRimWidth = 16;
/// The strip along the screen's edges that a paper keeps clear of where it can, with the air of its places beside it.
constexpr float kEdgeWidth = 4;
/// Thinner than this, the overlap of a paper and a part of the HUD is the rounding of a place flush beside it.
constexpr float kHair = 0.01f;

bool isControl(const engine::Node& node) {
    if (const auto* text = engine::nodeAs<engine::Text>(&node)) {
        return !text->text().empty();
    }
    return engine::nodeAs<engine::Control>(&node) != nullptr;
}

/// The visible texts and controls under `node`, cut to the scroll views that show them; `tables` false leaves out
/// those of scroll views.
void collectControls(const engine::Node& node, const Rect& clip, const engine::Node* skip, bool tables,
                     std::vector<Rect>& out) {
    for (const engine::Node* child : node.children()) {
        // A message that floats up and fades within seconds passes under the hint, which does not make way for it;
        // the banners make way for the hint. Nor does the town or the map under the camera: their badges and bubbles
        // take no touch while a lesson holds the screen, and stand wherever the camera has them, so that a hint that
        // made way for them would stand elsewhere after a restart, which brings the camera back to its first place.
        if (child == skip || !child->isVisible() || child->tag() == GraphicUtils::kMessageTag ||
            engine::nodeAs<PopupMessagePanelView>(child) || engine::nodeAs<LayerPanZoom>(child)) {
            continue;
        }
        Rect inside = clip;
        if (engine::nodeAs<engine::ScrollView>(child)) {
            if (!tables) {
                continue;
            }
            inside = clip.intersection(child->worldBoundingBox());
        }
        if (isControl(*child)) {
            const Rect shown = child->worldBoundingBox().intersection(inside);
            if (shown.size.width > 0 && shown.size.height > 0) {
                out.push_back(shown);
            }
        }
        collectControls(*child, inside, skip, tables, out);
    }
}

/// The rows of the lists under `node`, as far as their lists show them.
void collectRows(const engine::Node& node, const Rect& clip, std::vector<Rect>& out) {
    for (const engine::Node* child : node.children()) {
        if (!child->isVisible()) {
            continue;
        }
        if (const auto* list = engine::nodeAs<engine::ScrollView>(child)) {
            const Rect shown = clip.intersection(list->worldBoundingBox());
            for (const engine::Node* row : list->container()->children()) {
                const Rect box = row->isVisible() ? row->worldBoundingBox().intersection(shown) : Rect{};
                if (box.size.width > 0 && box.size.height > 0) {
                    out.push_back(box);
                }
            }
            continue;
        }
        collectRows(*child, clip, out);
    }
}

/// The resource counters, wherever they stand on the scene. The banners, which come and go, make way for the hint
/// rather than move it: a hint stands where it would without them, however the lesson was come to.
void collectNotices(const engine::Node& node, HintPlacer::Surroundings& around) {
    for (const engine::Node* child : node.children()) {
        if (!child->isVisible() || engine::nodeAs<PopupMessagePanelView>(child)) {
            continue;
        }
        if (engine::nodeAs<ResourcePanelView>(child)) {
            // With the pictures that stand out of the counters.
            around.add(HintPlacer::kTargetConcern, hudClearance::drawnBox(*child));
            continue;
        }
        collectNotices(*child, around);
    }
}

/// The HUD's buttons and plates, each as it shows: the player's plate, the protection plate under the counters, the bar
/// at the bottom and the buttons at its ends, the chat button among them. The columns of buttons at the screen's sides
/// are other controls. `skip` is the overlay.
void collectHud(const engine::Node& node, const engine::Node* skip, std::vector<Rect>& out) {
    for (const engine::Node* child : node.children()) {
        if (child == skip || !child->isVisible()) {
            continue;
        }
        if (engine::nodeAs<UserPanel>(child) || engine::nodeAs<Hud>(child) || engine::nodeAs<ChatButton>(child) ||
            engine::nodeAs<ActionButtonHud>(child) || engine::nodeAs<ShieldIcon>(child)) {
            out.push_back(hudClearance::drawnBox(*child));
            continue;
        }
        collectHud(*child, skip, out);
    }
}

}  // namespace

std::vector<Rect> HintPlacer::hudPlates(const engine::Node& scene, const engine::Node* skip) {
    std::vector<Rect> out;
    collectHud(scene, skip, out);
    return out;
}

namespace {

/// The strips of that width along the inside of a box's four sides.
std::array<Rect, 4> stripsAlong(const Rect& box, float width) {
    return {Rect{box.origin, {box.size.width, width}}, Rect{{box.minX(), box.maxY() - width}, {box.size.width, width}},
            Rect{box.origin, {width, box.size.height}},
            Rect{{box.maxX() - width, box.minY()}, {width, box.size.height}}};
}

/// A box with that much air about it.
Rect grownBy(const Rect& box, float air) {
    return {{box.minX() - air, box.minY() - air}, {box.size.width + 2 * air, box.size.height + 2 * air}};
}

/// The bar's row: the gaps between the HUD's buttons and plates that stand on the screen's foot, as high as the lower
/// of the two beside each. A paper there stands squeezed between the bar's buttons and the foot, as if it were one of
/// them.
std::vector<Rect> barRowOf(std::vector<Rect> onFoot, const Rect& screen) {
    std::sort(onFoot.begin(), onFoot.end(),
              [](const Rect& one, const Rect& other) { return one.minX() < other.minX(); });
    std::vector<Rect> gaps;
    for (size_t part = 1; part < onFoot.size(); ++part) {
        const Rect& left = onFoot[part - 1];
        const Rect& right = onFoot[part];
        if (right.minX() > left.maxX()) {
            gaps.push_back({{left.maxX(), screen.minY()},
                            {right.minX() - left.maxX(), std::min(left.maxY(), right.maxY()) - screen.minY()}});
        }
    }
    return gaps;
}

/// How far apart two boxes stand: nought where they touch or overlap.
float gapBetween(const Rect& one, const Rect& other) {
    const float dx = std::max({other.minX() - one.maxX(), one.minX() - other.maxX(), 0.f});
    const float dy = std::max({other.minY() - one.maxY(), one.minY() - other.maxY(), 0.f});
    return Point{dx, dy}.length();
}

bool holds(const Rect& outer, const Rect& inner) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

/// How much of `area` a place covers, as the search weighs it. Less than a square point counts as none, as the
/// rounding of a place flush against what it keeps clear of leaves; but the HUD's buttons and plates, which the
/// player keeps in sight whole, count as covered wherever a paper lies over them by more than a hair.
float coverBy(const Rect& place, const Rect& area, int concern) {
    const Rect common = place.intersection(area);
    const float covered = areaOf(common);
    return concern == HintPlacer::kHudConcern && common.size.width > kHair && common.size.height > kHair
               ? std::max(covered, kNoArea)
               : covered;
}

/// A place that stands on the strip along one of the screen's sides, moved off it by the strip's width, or, where
/// something stands nearer than twice that, midway between the side and it. Only the target's other sides, where
/// the arrow stands only once what stands beside the target changes, are no reason to stay on the strip: the place
/// may reach into them as far. `air` is what the target keeps.
Rect offTheEdge(const HintPlacer::Surroundings& around, const Rect& screen, const Rect& place, float air) {
    Rect moved = place;
    for (const Rect& strip : around.areas[HintPlacer::kEdgeConcern]) {
        if (areaOf(place.intersection(strip)) < kNoArea) {
            continue;
        }
        // Along the axis across the strip: the screen's, the place's and every area's extent, and their extent along
        // the strip.
        const bool across = strip.size.height > strip.size.width;
        const auto low = [&](const Rect& box) { return across ? box.minX() : box.minY(); };
        const auto high = [&](const Rect& box) { return across ? box.maxX() : box.maxY(); };
        const auto lowAlong = [&](const Rect& box) { return across ? box.minY() : box.minX(); };
        const auto highAlong = [&](const Rect& box) { return across ? box.maxY() : box.maxX(); };
        const float thickness = across ? strip.size.width : strip.size.height;
        // Away from the strip's side of the screen, +1 from the left or the foot, and how far the place stands off it.
        const bool fromLow = (low(strip) + high(strip)) / 2 < (low(screen) + high(screen)) / 2;
        const float offset = fromLow ? low(place) - low(screen) : high(screen) - high(place);
        // How far the place can go before it covers more of anything, the screen's other side at most.
        float room = fromLow ? high(screen) - high(place) : low(place) - low(screen);
        for (int concern = 0; concern < HintPlacer::kConcerns; ++concern) {
            if (concern == HintPlacer::kSidesConcern || concern == HintPlacer::kEdgeConcern ||
                concern == HintPlacer::kAirConcern) {
                continue;
            }
            const float margin = concern == HintPlacer::kTargetConcern ? air : 0;
            for (const Rect& area : around.areas[concern]) {
                const bool beside =
                    lowAlong(area) - margin < highAlong(place) && highAlong(area) + margin > lowAlong(place);
                // Only what reaches beyond the place's far side comes under more of it as it moves.
                if (beside && fromLow && high(area) + margin > high(place)) {
                    room = std::min(room, std::max(0.f, low(area) - margin - high(place)));
                } else if (beside && !fromLow && low(area) - margin < low(place)) {
                    room = std::min(room, std::max(0.f, low(place) - high(area) - margin));
                }
            }
        }
        if (const float shift = std::min(thickness, (offset + room) / 2) - offset; shift > 0) {
            (across ? moved.origin.x : moved.origin.y) += fromLow ? shift : -shift;
        }
    }
    return moved;
}

}  // namespace

void HintPlacer::Surroundings::add(Concern concern, const Rect& area) {
    if (area.size.width > 0 && area.size.height > 0) {
        areas[concern].push_back(area);
    }
}

HintPlacer::HintPlacer(Rect screen, float step) : screen_(screen), step_(step) {}

HintPlacer::Surroundings HintPlacer::surroundingsOf(const engine::Node& scene, const engine::Node& overlay,
                                                    const Target* target) const {
    const float screenArea = areaOf(screen_);
    Surroundings around;
    collectNotices(scene, around);
    std::optional<Rect> windowBox;
    if (target && target->node) {
        // A building's arrow shows once the town stands still under the camera: until then the building glides.
        if (!target->isBuilding || areaOf(target->arrow) > 0) {
            around.subject = target->box;
        }
        around.add(kTargetConcern, target->box);
        around.add(kTargetConcern, target->arrow);
        // The arrow changes side when the target's row changes under it (a count that shows beside a button that is
        // tapped twice): a hint kept clear of those sides from the start stays where the player reads it.
        for (const Rect& side : target->otherSides) {
            around.add(kSidesConcern, side.intersection(screen_));
        }
        if (!target->isBuilding) {
            // The row or panel that holds the target, and the window's own texts: its title, headers and prices.
            const engine::Node* panel = target->node;
            const engine::Node* window = target->node;
            bool pastPanels = false;
            for (const engine::Node* node = target->node; node && node != &scene; node = node->parent()) {
                const float area = areaOf(node->worldBoundingBox().intersection(screen_));
                // A control on a building stands on the town, whose map fills less of the screen than a screen of
                // its own where it is scrolled to its edge, but is no window.
                if (area >= screenArea * nodeAreas::kScreenShare || dynamic_cast<const CityBuildingView*>(node)) {
                    break;
                }
                if (area > 0) {
                    window = node;
                    pastPanels = pastPanels || area > screenArea * kPanelShare;
                    panel = pastPanels ? panel : node;
                }
            }
            // The row or panel itself, beyond its words, says least of the window: a paper that finds no room beside
            // the window but over the HUD lies there rather than over the bar's buttons.
            around.add(kPanelConcern, panel->worldBoundingBox().intersection(screen_));
            collectControls(*window, screen_, &overlay, false, around.areas[kStepConcern]);
            // Then the rows of its lists.
            collectControls(*window, screen_, &overlay, true, around.areas[kWindowConcern]);
            // And its pictures: the building, the unit or the wall that the window is about.
            nodeAreas::collectPictures(*window, screen_, screenArea * kPanelShare, around.areas[kWindowConcern]);
            // A hint over the empty part of a row would seem to belong to the row: it stands elsewhere where the
            // screen has room, but there rather than over the HUD.
            collectRows(*window, screen_, around.areas[kOtherConcern]);
            if (window != target->node) {
                windowBox = window->worldBoundingBox();
            }
            if (pastPanels && windowBox) {
                const Rect& box = *windowBox;
                const float rim = std::min(scaled(kRimWidth), std::min(box.size.width, box.size.height) / 2);
                for (const Rect& strip : stripsAlong(box, rim)) {
                    around.add(kRimConcern, strip.intersection(screen_));
                }
            }
            // A control on a building, as the tick of a building being placed: the building is what it is about.
            for (const engine::Node* node = target->node; node; node = node->parent()) {
                if (const auto* building = dynamic_cast<const CityBuildingView*>(node)) {
                    const engine::Size picture = building->getContentSize();
                    const Point low = building->toWorld({-picture.width / 2, 0});
                    const Point high = building->toWorld({picture.width / 2, picture.height});
                    around.add(kStepConcern, Rect{low, {high.x - low.x, high.y - low.y}}.intersection(screen_));
                    break;
                }
            }
        }
    }
    // The HUD and everything else that shows; what the target's window hides (the town's bar behind it) does not.
    // A paper keeps the air from them that it keeps from the screen's edges.
    const float edge = scaled(kEdgeWidth);
    std::vector<Rect> hud;
    collectHud(scene, &overlay, hud);
    std::vector<Rect> onFoot;
    for (const Rect& area : hud) {
        if (!windowBox || !holds(*windowBox, area)) {
            const Rect shown = area.intersection(screen_);
            around.add(kHudConcern, shown);
            around.add(kAirConcern, grownBy(shown, edge));
            if (areaOf(shown) > 0 && shown.minY() - screen_.minY() <= step_) {
                onFoot.push_back(shown);
            }
        }
    }
    for (const Rect& gap : barRowOf(std::move(onFoot), screen_)) {
        around.add(kBarConcern, gap);
    }
    std::vector<Rect> others;
    collectControls(scene, screen_, &overlay, true, others);
    for (const Rect& area : others) {
        if (!windowBox || !holds(*windowBox, area)) {
            around.add(kOtherConcern, area);
            around.add(kAirConcern, grownBy(area, edge));
        }
    }
    for (const Rect& strip : stripsAlong(screen_, edge)) {
        around.add(kEdgeConcern, strip);
    }
    return around;
}

namespace {

/// How much of a concern's areas a place covers: of the target's other side, whether it lies over it, as an arrow
/// that comes there has the hint make way however little of it the hint covers; of the rest, the area.
float weightOf(const Rect& place, int concern, const std::vector<Rect>& areas) {
    float covered = 0;
    for (const Rect& area : areas) {
        const float common = areaOf(place.intersection(area));
        covered += concern != HintPlacer::kSidesConcern ? coverBy(place, area, concern) : common < kNoArea ? 0 : 1;
    }
    return covered;
}

/// The areas of each concern, with the air that the target keeps, that reach into a column of places: the same sums
/// of covered areas as over all of them, in the same order, for less.
class Columns {
public:
    Columns(const HintPlacer::Surroundings& around, float air, float minX, float maxX) {
        for (int concern = 0; concern < HintPlacer::kConcerns; ++concern) {
            const float margin = concern == HintPlacer::kTargetConcern ? air : 0;
            for (const Rect& area : around.areas[concern]) {
                const Rect kept{{area.minX() - margin, area.minY() - margin},
                                {area.size.width + 2 * margin, area.size.height + 2 * margin}};
                if (std::min(maxX, kept.maxX()) - std::max(minX, kept.minX()) > 0) {
                    areas_[concern].push_back(kept);
                }
            }
        }
    }

    float coverOf(const Rect& place, int concern) const { return weightOf(place, concern, areas_[concern]); }

private:
    std::vector<Rect> areas_[HintPlacer::kConcerns];
};

}  // namespace

namespace {

/// What `collectNotices` and `collectControls` with its tables find under `node`, in one walk that asks each node's
/// class once: `notices` and `controls` say which of the two still looks below it. The counters go to the target's
/// concern and the texts and controls to the other ones, each in the order in which its own walk finds them.
void glanceUnder(const engine::Node& node, const Rect& clip, const engine::Node* skip, bool notices, bool controls,
                 HintPlacer::Surroundings& around) {
    enum : unsigned { kBanner = 1, kTown = 2, kList = 4, kCounters = 8, kText = 16, kControl = 32 };
    for (const engine::Node* child : node.children()) {
        if (!child->isVisible()) {
            continue;
        }
        const unsigned kinds = engine::nodeKinds<PopupMessagePanelView, LayerPanZoom, engine::ScrollView,
                                                 ResourcePanelView, engine::Text, engine::Control>(child);
        if (kinds & kBanner) {
            continue;
        }
        bool noticesBelow = notices;
        if (notices && (kinds & kCounters)) {
            around.add(HintPlacer::kTargetConcern, hudClearance::drawnBox(*child));
            noticesBelow = false;
        }
        const bool controlsHere =
            controls && child != skip && child->tag() != GraphicUtils::kMessageTag && !(kinds & kTown);
        Rect inside = clip;
        if (controlsHere) {
            if (kinds & kList) {
                inside = clip.intersection(child->worldBoundingBox());
            }
            const bool isShownControl =
                (kinds & kText) ? !engine::nodeAs<engine::Text>(child)->text().empty() : (kinds & kControl) != 0;
            if (isShownControl) {
                const Rect shown = child->worldBoundingBox().intersection(inside);
                if (shown.size.width > 0 && shown.size.height > 0) {
                    around.areas[HintPlacer::kOtherConcern].push_back(shown);
                }
            }
        }
        if (noticesBelow || controlsHere) {
            glanceUnder(*child, inside, skip, noticesBelow, controlsHere, around);
        }
    }
}

}  // namespace

HintPlacer::Surroundings HintPlacer::glance(const engine::Node& scene, const engine::Node& overlay) const {
    Surroundings around;
    glanceUnder(scene, screen_, &overlay, true, true, around);
    return around;
}

Rect HintPlacer::place(const Surroundings& around, const Rect& asked, const Papers& papers,
                       std::optional<Rect> current) const {
    // What the hint must never cover a new place keeps some air from, so that what moves by a point or two, as a
    // counter whose figures change, does not come under it before it is placed again.
    const float air = step_ / 4;
    const auto coverOf = [&](const Rect& place, int concern, bool aired = true) {
        const float margin = aired && concern == kTargetConcern ? air : 0;
        std::vector<Rect> kept;
        for (const Rect& area : around.areas[concern]) {
            kept.push_back({{area.minX() - margin, area.minY() - margin},
                            {area.size.width + 2 * margin, area.size.height + 2 * margin}});
        }
        return weightOf(place, concern, kept);
    };
    // What is weighed, the most important first: the concerns, with the paper's shape among them.
    constexpr int kCramped = kConcerns;
    constexpr int kLonger = kConcerns + 1;
    constexpr int kFar = kConcerns + 2;
    constexpr int kWeighed = kConcerns + 3;
    // A paper beyond its reach from what it speaks of seems to speak of something else: beside it, over the part of
    // the window that says least or in a line more, it reads better than clear but farther off.
    // A paper squeezed into the bar's row reads as one of its buttons: it stands beside what it speaks of elsewhere,
    // over the part of the window that says least or in a line more, where it can.
    constexpr int kOrder[kWeighed] = {kTargetConcern, kStepConcern,  kWindowConcern, kCramped,   kHudConcern,
                                      kRimConcern,    kSidesConcern, kOtherConcern,  kFar,       kBarConcern,
                                      kPanelConcern,  kLonger,       kEdgeConcern,   kAirConcern};
    const float reach = std::min(screen_.size.width, screen_.size.height) * kReachShare;
    const Rect subject = around.subject.value_or(asked);
    // A paper beyond its reach by however little weighs as far: the area below which the concerns count as none is no
    // measure of a distance.
    const auto farOf = [&](const Rect& place) {
        const float beyond = gapBetween(place, subject) - reach;
        return beyond > 0 ? beyond + kNoArea : 0.f;
    };
    const int layoutLines = papers.lines.empty() ? 0 : papers.lines.front();
    struct Score {
        float weighed[kWeighed];
        size_t paper;
        float distance;
    };
    // Criterion by criterion, none before some and less before more; then the paper tried first, then the nearest.
    const auto compare = [](float a, float b) {
        const bool none = a < kNoArea;
        const bool otherNone = b < kNoArea;
        if (none != otherNone) {
            return none ? -1 : 1;
        }
        return none || a == b ? 0 : a < b ? -1 : 1;
    };
    const auto isClear = [](const Score& score) {
        return std::all_of(score.weighed, score.weighed + kOtherConcern, [](float area) { return area < kNoArea; }) &&
               std::all_of(score.weighed + kBarConcern, score.weighed + kConcerns,
                           [](float area) { return area < kNoArea; }) &&
               score.weighed[kLonger] < kNoArea && score.weighed[kFar] < kNoArea;
    };
    std::optional<Score> best;
    Rect bestPlace = asked;
    for (size_t paper = 0; paper < papers.sizes.size(); ++paper) {
        // Papers cut to their text only where the layout's own would hide something of the target's window, of the
        // target's other sides or of the HUD, would hold the text in more lines than the layout's first paper, or
        // would stand in the bar's row or without air against the screen's edges, the HUD or other controls.
        if (paper == papers.layoutPapers && best && isClear(*best)) {
            break;
        }
        const engine::Size size = papers.sizes[paper];
        const int lines = paper < papers.lines.size() ? papers.lines[paper] : layoutLines;
        const float longer = static_cast<float>(std::max(0, lines - layoutLines));
        const float cramped = static_cast<float>(std::max(0, lines - std::max(2 * layoutLines, kFewLines)));
        // Every step across the screen, and just beside the target, the counters, the window's rim, the HUD and the
        // target's other sides, with the air kept, so that a paper that just fits between them is found.
        const auto placesAlong = [&](bool across) {
            const float last =
                std::max(0.f, across ? screen_.size.width - size.width : screen_.size.height - size.height);
            std::vector<float> places;
            for (float at = 0; at < last; at += step_) {
                places.push_back(at);
            }
            places.push_back(last);
            for (const int concern : {kTargetConcern, kRimConcern, kHudConcern, kSidesConcern, kEdgeConcern}) {
                // The target's other sides keep no air: nothing stands there yet.
                const float kept = concern == kSidesConcern ? 0 : air;
                for (const Rect& area : around.areas[concern]) {
                    for (const float at : {(across ? area.maxX() : area.maxY()) + kept,
                                           (across ? area.minX() - size.width : area.minY() - size.height) - kept}) {
                        if (at >= 0 && at <= last) {
                            places.push_back(at);
                        }
                    }
                }
            }
            std::sort(places.begin(), places.end());
            places.erase(std::unique(places.begin(), places.end()), places.end());
            return places;
        };
        const std::vector<float> columns = placesAlong(true);
        const std::vector<float> rows = placesAlong(false);
        for (const float x : columns) {
            // Of each concern, the areas that reach into this column: the others add nothing to any place in it.
            const Columns column(around, air, x, x + size.width);
            for (const float y : rows) {
                const Rect place{{x, y}, size};
                Score score{{}, paper, Point{place.midX() - asked.midX(), place.midY() - asked.midY()}.length()};
                score.weighed[kCramped] = cramped;
                score.weighed[kLonger] = longer;
                score.weighed[kFar] = farOf(place);
                // Weighed no further than it takes to see that it is worse than the best so far.
                int order = best ? 0 : -1;
                for (int rank = 0; rank < kWeighed && order <= 0; ++rank) {
                    const int criterion = kOrder[rank];
                    if (criterion < kConcerns) {
                        score.weighed[criterion] = column.coverOf(place, criterion);
                    }
                    order = order == 0 ? compare(score.weighed[criterion], best->weighed[criterion]) : order;
                }
                if (order == 0) {
                    order = paper != best->paper ? (paper < best->paper ? -1 : 1)
                                                 : (score.distance < best->distance ? -1 : 1);
                }
                if (order < 0) {
                    best = score;
                    bestPlace = place;
                }
            }
        }
    }
    // A hint stays where it is while it leaves what the step is about as clear as the best place would, so that it
    // neither hops after every text that moves nor slides away under the reader's finger when something that it kept
    // clear of goes away. The HUD, which stays where it is, and other controls of the screen do not move it once it is
    // read. But it moves to stand beside what it speaks of where that has come to stand elsewhere, as the row of a
    // window that opened under it.
    // It keeps its paper as well, unless that is no longer one that it may take (a button came under its words).
    const auto isPaper = [&](const engine::Size& size) {
        return std::any_of(papers.sizes.begin(), papers.sizes.end(), [&](const engine::Size& paper) {
            return std::abs(paper.width - size.width) < 1 && std::abs(paper.height - size.height) < 1;
        });
    };
    // The search tries places a step apart and flush beside what stands, with air: a paper that it leaves on the
    // screen's edge, with less room than that between the edge and a window or the target's other side, moves off it.
    if (best && best->weighed[kEdgeConcern] >= kNoArea) {
        if (const Rect off = offTheEdge(around, screen_, bestPlace, air); off != bestPlace) {
            bestPlace = off;
            for (int concern = 0; concern < kConcerns; ++concern) {
                best->weighed[concern] = coverOf(off, concern);
            }
            best->distance = Point{off.midX() - asked.midX(), off.midY() - asked.midY()}.length();
            best->weighed[kFar] = farOf(off);
        }
    }
    if (current && best && isPaper(current->size)) {
        bool stays = farOf(*current) <= best->weighed[kFar] + kNoArea;
        for (int concern = 0; concern < kOtherConcern && stays; ++concern) {
            stays = concern == kHudConcern || coverOf(*current, concern, false) <=
                                                  best->weighed[concern] + (concern == kSidesConcern ? 0 : kNoArea);
        }
        if (stays) {
            bestPlace = *current;
        }
    }
    return bestPlace;
}

bool HintPlacer::standsNear(const Surroundings& around, const Rect& place) const {
    return !around.subject ||
           gapBetween(place, *around.subject) <= std::min(screen_.size.width, screen_.size.height) * kReachShare;
}

bool HintPlacer::standsInTheBarsRow(const Surroundings& around, const Rect& place) const {
    return weightOf(place, kBarConcern, around.areas[kBarConcern]) >= kNoArea;
}

bool HintPlacer::leavesClear(const Surroundings& around, const Rect& place, const Papers& papers, bool others) const {
    const int layoutLines = papers.lines.empty() ? 0 : papers.lines.front();
    for (size_t paper = 0; paper < papers.sizes.size(); ++paper) {
        const engine::Size& size = papers.sizes[paper];
        if (std::abs(size.width - place.size.width) < 1 && std::abs(size.height - place.size.height) < 1) {
            const int lines = paper < papers.lines.size() ? papers.lines[paper] : layoutLines;
            if (lines > std::max(2 * layoutLines, kFewLines)) {
                return false;
            }
            break;
        }
    }
    for (const int concern : {kTargetConcern, kStepConcern, kWindowConcern, kHudConcern, kRimConcern, kOtherConcern}) {
        if (concern == kOtherConcern && !others) {
            continue;
        }
        for (const Rect& area : around.areas[concern]) {
            if (coverBy(place, area, concern) >= kNoArea) {
                return false;
            }
        }
    }
    return true;
}
