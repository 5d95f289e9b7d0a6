#include "screens/tutorial/HintPlacer.h"

#include <algorithm>

#include "engine/control/Control.h"
#include "engine/control/ScrollView.h"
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
#include "ui/widget/Metrics.h"

using engine::Point;
using engine::Rect;
using nodeAreas::areaOf;

namespace {

/// Of the screen: a node at most this large is a row or a panel.
constexpr float kPanelShare = 0.25f;
/// Covered areas below this count as none.
constexpr float kNoArea = 1;
/// How deep into a window its rim reaches.
constexpr float kRimWidth = 16;

bool isControl(const engine::Node& node) {
    if (const auto* text = dynamic_cast<const engine::Text*>(&node)) {
        return !text->text().empty();
    }
    return dynamic_cast<const engine::Control*>(&node) != nullptr;
}

/// The visible texts and controls under `node`, cut to the scroll views that show them; `tables` false leaves out
/// those of scroll views.
void collectControls(const engine::Node& node, const Rect& clip, const engine::Node* skip, bool tables,
                     std::vector<Rect>& out) {
    for (const engine::Node* child : node.children()) {
        // A message that floats up and fades within seconds passes under the hint, which does not make way for it.
        if (child == skip || !child->isVisible() || child->tag() == GraphicUtils::kMessageTag) {
            continue;
        }
        Rect inside = clip;
        if (dynamic_cast<const engine::ScrollView*>(child)) {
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

/// The resource counters and the banners, wherever they stand on the scene.
void collectNotices(const engine::Node& node, HintPlacer::Surroundings& around) {
    for (const engine::Node* child : node.children()) {
        if (!child->isVisible()) {
            continue;
        }
        if (dynamic_cast<const ResourcePanelView*>(child)) {
            // With the pictures that stand out of the counters.
            around.add(HintPlacer::kTargetConcern, hudClearance::drawnBox(*child));
            continue;
        }
        if (dynamic_cast<const PopupMessagePanelView*>(child)) {
            for (const engine::Node* row : child->children()) {
                if (row->isVisible()) {
                    around.add(HintPlacer::kTargetConcern, row->worldBoundingBox());
                }
            }
            continue;
        }
        collectNotices(*child, around);
    }
}

/// The HUD's buttons and plates, each as it shows: the player's plate, the bar at the bottom and the buttons at its
/// ends, the chat button among them. The columns of buttons at the screen's sides are other controls. `skip` is the
/// overlay.
void collectHud(const engine::Node& node, const engine::Node* skip, std::vector<Rect>& out) {
    for (const engine::Node* child : node.children()) {
        if (child == skip || !child->isVisible()) {
            continue;
        }
        if (dynamic_cast<const UserPanel*>(child) || dynamic_cast<const Hud*>(child) ||
            dynamic_cast<const ChatButton*>(child) || dynamic_cast<const ActionButtonHud*>(child)) {
            out.push_back(hudClearance::drawnBox(*child));
            continue;
        }
        collectHud(*child, skip, out);
    }
}

bool holds(const Rect& outer, const Rect& inner) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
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
                if (area >= screenArea * nodeAreas::kScreenShare) {
                    break;
                }
                if (area > 0) {
                    window = node;
                    pastPanels = pastPanels || area > screenArea * kPanelShare;
                    panel = pastPanels ? panel : node;
                }
            }
            around.add(kStepConcern, panel->worldBoundingBox().intersection(screen_));
            collectControls(*window, screen_, &overlay, false, around.areas[kStepConcern]);
            // Then the rows of its lists.
            collectControls(*window, screen_, &overlay, true, around.areas[kWindowConcern]);
            // And its pictures: the building, the unit or the wall that the window is about.
            nodeAreas::collectPictures(*window, screen_, screenArea * kPanelShare, around.areas[kWindowConcern]);
            if (window != target->node) {
                windowBox = window->worldBoundingBox();
            }
            if (pastPanels && windowBox) {
                const Rect& box = *windowBox;
                const float rim = std::min(scaled(kRimWidth), std::min(box.size.width, box.size.height) / 2);
                for (const Rect& strip : {Rect{box.origin, {box.size.width, rim}},
                                          Rect{{box.minX(), box.maxY() - rim}, {box.size.width, rim}},
                                          Rect{box.origin, {rim, box.size.height}},
                                          Rect{{box.maxX() - rim, box.minY()}, {rim, box.size.height}}}) {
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
    std::vector<Rect> hud;
    collectHud(scene, &overlay, hud);
    for (const Rect& area : hud) {
        if (!windowBox || !holds(*windowBox, area)) {
            around.add(kHudConcern, area.intersection(screen_));
        }
    }
    std::vector<Rect> others;
    collectControls(scene, screen_, &overlay, true, others);
    for (const Rect& area : others) {
        if (!windowBox || !holds(*windowBox, area)) {
            around.add(kOtherConcern, area);
        }
    }
    return around;
}

HintPlacer::Surroundings HintPlacer::glance(const engine::Node& scene, const engine::Node& overlay) const {
    Surroundings around;
    collectNotices(scene, around);
    collectControls(scene, screen_, &overlay, true, around.areas[kOtherConcern]);
    return around;
}

Rect HintPlacer::place(const Surroundings& around, const Rect& asked, const Papers& papers,
                       std::optional<Rect> current) const {
    const auto coverOf = [&](const Rect& place, int concern) {
        float covered = 0;
        for (const Rect& area : around.areas[concern]) {
            covered += areaOf(place.intersection(area));
        }
        return covered;
    };
    struct Score {
        float covered[kConcerns];
        size_t paper;
        float distance;
    };
    // Concern by concern, none before some and less before more; then the paper tried first, then the nearest.
    const auto compare = [](float a, float b) {
        const bool none = a < kNoArea;
        const bool otherNone = b < kNoArea;
        if (none != otherNone) {
            return none ? -1 : 1;
        }
        return none || a == b ? 0 : a < b ? -1 : 1;
    };
    std::optional<Score> best;
    Rect bestPlace = asked;
    for (size_t paper = 0; paper < papers.sizes.size(); ++paper) {
        // Papers cut to their text only where the layout's own would hide something of the target's window, of the
        // target's other sides or of the HUD.
        if (paper == papers.layoutPapers && best &&
            std::all_of(best->covered, best->covered + kOtherConcern, [](float area) { return area < kNoArea; })) {
            break;
        }
        const engine::Size size = papers.sizes[paper];
        for (float x = 0;; x = std::min(x + step_, screen_.size.width - size.width)) {
            for (float y = 0;; y = std::min(y + step_, screen_.size.height - size.height)) {
                const Rect place{{x, y}, size};
                Score score{{}, paper, Point{place.midX() - asked.midX(), place.midY() - asked.midY()}.length()};
                // Weighed no further than it takes to see that it is worse than the best so far.
                int order = best ? 0 : -1;
                for (int concern = 0; concern < kConcerns && order <= 0; ++concern) {
                    score.covered[concern] = coverOf(place, concern);
                    order = order == 0 ? compare(score.covered[concern], best->covered[concern]) : order;
                }
                if (order == 0) {
                    order = paper != best->paper ? (paper < best->paper ? -1 : 1)
                                                 : (score.distance < best->distance ? -1 : 1);
                }
                if (order < 0) {
                    best = score;
                    bestPlace = place;
                }
                if (y >= screen_.size.height - size.height) {
                    break;
                }
            }
            if (x >= screen_.size.width - size.width) {
                break;
            }
        }
    }
    // A hint stays where it is while it leaves what the step is about as clear as the best place would, so that it
    // neither hops after every text that moves nor slides away under the reader's finger when something that it kept
    // clear of goes away. The HUD, which stays where it is, and other controls of the screen do not move it once it is
    // read.
    if (current && best) {
        bool stays = true;
        for (int concern = 0; concern < kOtherConcern && stays; ++concern) {
            stays = concern == kHudConcern || coverOf(*current, concern) <= best->covered[concern] + kNoArea;
        }
        if (stays) {
            bestPlace = *current;
        }
    }
    return bestPlace;
}
