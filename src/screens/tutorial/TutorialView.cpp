#include "screens/tutorial/TutorialView.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/control/Button.h"
#include "engine/control/Control.h"
#include "engine/control/ScrollView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/hud/ResourcePanelView.h"
#include "screens/startup/toast/PopupMessagePanelView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/GuideHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBox.h"
#include "ui/widget/progress/ProgressBarView.h"

using engine::Point;
using engine::Rect;

namespace {

constexpr float kFollowSeconds = 1.f / 30;
/// Of the follows: how often the side of an arrow whose target stays put is checked again.
constexpr int kSideCheckFollows = 15;
/// How far an arrow sways out from its place.
constexpr float kSwayDistance = 30;
constexpr float kSwayScale = 1.1f;
/// How far inside its target's border an arrow's tip rests.
constexpr float kBorderInset = 8;
/// How many places on each side of a side's middle an arrow may slide to, evenly, up to half that inset from its end.
constexpr int kSlideSteps = 8;
/// How far inside a bubble's top the tip of an arrow from above rests, as it rests inside a node's border: it sways
/// up from there, so that it reaches into the bubble it points at.
constexpr float kBubbleInset = 8;
/// Of the screen: a node at least this large is a screen of its own.
constexpr float kScreenShare = 0.95f;
/// Of the screen: a control at most this large is one that an arrow beside it would seem to point at.
constexpr float kNeighbourShare = 0.1f;
/// Of the screen: a panel at most this large (a bar, a menu) leaves the buttons around it in sight.
constexpr float kBarShare = 0.25f;

float areaOf(const Rect& rect) {
    return rect.size.width * rect.size.height;
}

/// The largest node that holds `node` and is smaller than the screen: its window, menu or panel.
const engine::Node* windowOf(const engine::Node* node, const Rect& screen) {
    const engine::Node* window = node;
    for (; node && node->parent(); node = node->parent()) {
        const float area = areaOf(node->worldBoundingBox().intersection(screen));
        if (area >= areaOf(screen) * kScreenShare) {
            break;
        }
        window = area > 0 ? node : window;
    }
    return window;
}

/// The visible texts under `node`, in the world, but those of `skip`: of a text in a list only what the list shows.
void collectTexts(const engine::Node& node, const engine::Node* skip, std::vector<Rect>& boxes,
                  std::optional<Rect> shown = std::nullopt) {
    for (const engine::Node* child : node.children()) {
        if (child == skip || !child->isVisible()) {
            continue;
        }
        if (const auto* text = dynamic_cast<const engine::Text*>(child); text && !text->text().empty()) {
            const Rect box = shown ? child->worldBoundingBox().intersection(*shown) : child->worldBoundingBox();
            if (box.size.width > 0 && box.size.height > 0) {
                boxes.push_back(box);
            }
        }
        std::optional<Rect> inner = shown;
        if (const auto* list = dynamic_cast<const engine::ScrollView*>(child); list && list->clips()) {
            inner = shown ? shown->intersection(list->worldBoundingBox()) : list->worldBoundingBox();
        }
        collectTexts(*child, skip, boxes, inner);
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

/// The shares of a building's picture that take the touch, and that lie below that area.
constexpr float kBuildingShare = 0.6f;
constexpr float kBuildingFootShare = 0.2f;

/// Alerts stand on the running scene itself.
bool isAlertOpen() {
    const engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene) {
        return false;
    }
    for (const engine::Node* child : scene->children()) {
        if (child->isVisible() && dynamic_cast<const AlertBox*>(child)) {
            return true;
        }
    }
    return false;
}

}  // namespace

TutorialView* TutorialView::sharedInstance() {
    [[clang::no_destroy]] static const auto view = engine::makeRef<TutorialView>();
    return view;
}

TutorialView::TutorialView() {
    Layer::init();
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kFirstTouchPriority);
    setTouchEnabled(true);
}

bool TutorialView::touchBegan(engine::Touch& touch) {
    // A lesson's own target can raise an alert (too little gold for it, say), which must take its taps.
    return locked_ && !passing_ && !getRectFromTouchRect().contains(touch.location()) && !isOnTargetBubble(touch) &&
           !isAlertOpen();
}

bool TutorialView::isOnTargetBubble(const engine::Touch& touch) const {
    const auto* building = targetIsBuilding_ ? dynamic_cast<const CityBuildingView*>(target_.get()) : nullptr;
    return building && building->parent() && building->isTouchOnBubble(touch);
}

Rect TutorialView::getRectFromTouchRect() const {
    const bool hasTarget = target_ && target_->parent();
    if (!hasTarget) {
        return locked_ ? Rect() : GuideHelper::getRectFromTouchRect({});
    }
    // Through the parent, so that the area scales with the city's zoom and with scaled windows, as the target does.
    // A building takes its taps on its ground, so its area reaches down to its foot.
    Rect area = interactionRect_;
    if (targetIsBuilding_) {
        area.size.height += area.origin.y;
        area.origin.y = 0;
    }
    const engine::Node& parent = *target_->parent();
    const Point origin = target_->position() + area.origin;
    const Point low = parent.toWorld(origin);
    const Point high = parent.toWorld(origin + Point{area.size.width, area.size.height});
    return {{std::min(low.x, high.x), std::min(low.y, high.y)}, {std::abs(high.x - low.x), std::abs(high.y - low.y)}};
}

void TutorialView::unlockTouchNode(engine::Node* node) {
    unlock(node, false, GuideHelper::getRectFromLayer(node));
}

void TutorialView::unlockTouchBuilding(CityBuildingView* building, BuildingTap tap) {
    const engine::Size picture = building->getContentSize();
    const engine::Size area = picture * kBuildingShare;
    unlock(building, true, {{-area.width / 2, picture.height * kBuildingFootShare}, area});
    // A lesson that points at a building for its menu wants the menu: a bubble that came back while the player read,
    // or while the game was away, would take the tap for a collection instead.
    if (Building* model = building->getModel()) {
        model->updateServerTime(Client::sharedInstance()->getProcessCenter()->getServerTime());
    }
    if (tap == BuildingTap::Menu || !building->isCanCollect()) {
        building->setBubbleHeld(true);
        heldBubble_ = building;
    }
}

void TutorialView::releaseBubble() {
    if (CityBuildingView* building = std::exchange(heldBubble_, nullptr).get()) {
        building->setBubbleHeld(false);
    }
}

void TutorialView::unlock(engine::Node* target, bool isBuilding, Rect area) {
    releaseBubble();
    passing_ = false;
    target_ = target;
    targetIsBuilding_ = isBuilding;
    interactionRect_ = area;
    schedule(&TutorialView::updatePositionArrow, kFollowSeconds);
    followHint();
}

void TutorialView::resetUnlockTouchNode() {
    releaseBubble();
    target_.reset();
    unschedule(&TutorialView::updatePositionArrow);
}

void TutorialView::highlightArrow(engine::Node* node, TutorialArrowLocation location) {
    GuideController::sharedInstance()->removePassingArrows();
    unlockTouchNode(node);
    slide_ = 0;
    createArrow(location);
}

void TutorialView::highlightArrowBuilding(CityBuildingView* building, TutorialArrowLocation location, BuildingTap tap) {
    GuideController::sharedInstance()->removePassingArrows();
    unlockTouchBuilding(building, tap);
    createArrow(location);
}

void TutorialView::hideArrow() {
    if (const auto arrow = std::exchange(arrow_, nullptr)) {
        arrow->removeFromParent();
    }
    resetUnlockTouchNode();
}

Point TutorialView::getVectorFromAngel() const {
    return vectorOf(location_);
}

Point TutorialView::vectorOf(TutorialArrowLocation location) {
    return location == ARROW_RIGHT || location == ARROW_LEFT ? Point{-1, 0} : Point{0, 1};
}

Point TutorialView::nodeArrowPoint(TutorialArrowLocation location, float slide) const {
    const Rect area = getRectFromTouchRect();
    const engine::Size size = target_->contentSize();
    const bool across = location == ARROW_RIGHT || location == ARROW_LEFT;
    Point point = GuideHelper::arrowPointAtBorder(area, vectorOf(location)) +
                  Point{location == ARROW_RIGHT ? size.width : 0, location == ARROW_BOTTOM ? -size.height : 0} +
                  (across ? Point{0, slide} : Point{slide, 0});
    // A badge of the target's that stands out of it on this side, as the count above a button, is part of it: the
    // arrow stands on its edge rather than hide it, as it stands on a building's bars.
    const float stem = arrow_ ? arrow_->contentSize().width * kSwayScale / 4 : 0;
    for (const engine::Node* child : target_->children()) {
        if (!child->isVisible()) {
            continue;
        }
        std::vector<Rect> words;
        if (const auto* text = dynamic_cast<const engine::Text*>(child); text && !text->text().empty()) {
            words.push_back(child->worldBoundingBox());
        }
        collectTexts(*child, nullptr, words);
        const Rect box = child->worldBoundingBox();
        const bool inPath = across ? box.minY() < point.y + stem && box.maxY() > point.y - stem
                                   : box.minX() < point.x + stem && box.maxX() > point.x - stem;
        if (words.empty() || !inPath) {
            continue;
        }
        switch (location) {
        case ARROW_TOP:
            point.y = box.maxY() > area.maxY() ? std::max(point.y, box.maxY()) : point.y;
            break;
        case ARROW_BOTTOM:
            point.y = box.minY() < area.minY() ? std::min(point.y, box.minY()) : point.y;
            break;
        case ARROW_RIGHT:
            point.x = box.maxX() > area.maxX() ? std::max(point.x, box.maxX()) : point.x;
            break;
        default:
            point.x = box.minX() < area.minX() ? std::min(point.x, box.minX()) : point.x;
        }
    }
    return point;
}

TutorialView::ArrowPlace TutorialView::clearPlace() const {
    if (!arrow_ || !target_ || !target_->parent()) {
        return {location_, slide_};
    }
    // What the arrow must leave clear: the texts of the target's own window (its title, a price above a button), the
    // target's own words, and the controls beside it, which an arrow lying over them seems to point at.
    const Rect screen{{}, contentSize()};
    std::vector<Rect> texts;
    const engine::Node* window = windowOf(target_, screen);
    // A target that stands on the screen itself has the screen's texts beside it.
    const bool onScreen = window == target_;
    collectTexts(onScreen ? *target_->parent() : *window, target_, texts);
    std::vector<Rect> ownTexts;
    collectTexts(*target_, nullptr, ownTexts);
    std::vector<Rect> controls;
    const engine::Scene* scene = engine::Director::instance().runningScene();
    // A bar or a menu stands among the buttons of the screen around it, which an arrow may lie over as well.
    const bool small = areaOf(window->worldBoundingBox().intersection(screen)) < areaOf(screen) * kBarShare;
    if (const engine::Node* around = onScreen || small ? scene : window) {
        collectNeighbours(*around, screen, controls);
    }
    // An arrow at the rim of a window reaches out of it, over the counters and the buttons of the screen around it:
    // what the window leaves of them in sight counts as its own texts do.
    std::vector<Rect> beyond;
    const Rect windowBox = window->worldBoundingBox();
    if (!onScreen && !small && scene) {
        collectBeyond(*scene, *window, screen, beyond);
    }
    const engine::Size picture = arrow_->contentSize();
    const float sway = scaled(kSwayDistance);
    // From the tip outwards, with the sway, which for arrows on the right and below goes into the target.
    const auto boxAt = [&](TutorialArrowLocation side, Point p, bool swaying) {
        const float length = picture.height * (swaying ? kSwayScale : 1);
        const float width = picture.width * (swaying ? kSwayScale : 1);
        const float into = swaying && (side == ARROW_RIGHT || side == ARROW_BOTTOM) ? sway : 0;
        const float out = length + (swaying && !into ? sway : 0);
        return side == ARROW_TOP      ? Rect{{p.x - width / 2, p.y}, {width, out}}
               : side == ARROW_BOTTOM ? Rect{{p.x - width / 2, p.y - out}, {width, out + into}}
               : side == ARROW_RIGHT  ? Rect{{p.x - into, p.y - width / 2}, {out + into, width}}
                                      : Rect{{p.x - out, p.y - width / 2}, {out, width}};
    };
    const auto count = [](const std::vector<Rect>& areas, const Rect& box) {
        return std::count_if(areas.begin(), areas.end(), [&](const Rect& area) {
            const Rect common = area.intersection(box);
            return common.size.width > 0 && common.size.height > 0;
        });
    };
    const auto within = [](const Rect& outer, const Rect& inner) {
        return outer.contains(inner.origin) && outer.contains({inner.maxX(), inner.maxY()});
    };
    // Words hide under the arrow's stem, not under the clear rim of its picture; what the target or, beyond it, the
    // window stands over is hidden already.
    const Rect targetBox = getRectFromTouchRect();
    const auto countUnder = [&](const std::vector<Rect>& areas, const Rect& stem, const Rect& hidden) {
        return std::count_if(areas.begin(), areas.end(), [&](const Rect& area) {
            const Rect common = area.intersection(stem);
            return common.size.width > 0 && common.size.height > 0 && !within(hidden, common);
        });
    };
    const auto cover = [](const std::vector<Rect>& areas, const Rect& box) {
        float covered = 0;
        for (const Rect& area : areas) {
            covered += areaOf(area.intersection(box));
        }
        return covered;
    };
    // What the arrow at that place hides; nothing where it would not be seen whole at rest.
    struct Hidden {
        long words;
        long controlsUnderStem;
        long controls;
        float ownWords;
    };
    const auto hiddenAt = [&](TutorialArrowLocation side, float slide) -> std::optional<Hidden> {
        const Point p = nodeArrowPoint(side, slide);
        const Rect box = boxAt(side, p, true);
        // The arrow at rest must be seen whole; the far end of its sway may leave the screen.
        const Rect body = boxAt(side, p, false);
        if (!screen.contains(body.origin) || !screen.contains({body.maxX(), body.maxY()})) {
            return std::nullopt;
        }
        const Rect stem =
            side == ARROW_TOP || side == ARROW_BOTTOM
                ? Rect{{box.midX() - box.size.width / 4, box.minY()}, {box.size.width / 2, box.size.height}}
                : Rect{{box.minX(), box.midY() - box.size.height / 4}, {box.size.width, box.size.height / 2}};
        return Hidden{countUnder(texts, stem, targetBox) + countUnder(beyond, stem, windowBox), count(controls, stem),
                      count(controls, box), cover(ownTexts, box)};
    };
    // The window's texts and what stands in sight around it first, then the controls that the arrow would seem to
    // point at, then the target's own words.
    std::optional<std::tuple<long, long, float>> best;
    ArrowPlace chosen{location_, 0};
    for (const TutorialArrowLocation side : {location_, ARROW_RIGHT, ARROW_LEFT, ARROW_BOTTOM, ARROW_TOP}) {
        if (const std::optional<Hidden> hidden = hiddenAt(side, 0)) {
            if (const std::tuple key{hidden->words, hidden->controls, hidden->ownWords}; !best || key < *best) {
                best = key;
                chosen.side = side;
            }
        }
    }
    // Where every side lies over something, the arrow slides along the one that hides least, its tip on the target,
    // as far as it takes its stem off the word or the control: a slot that stands beside a button and half above it.
    if (!best || (std::get<0>(*best) == 0 && std::get<1>(*best) == 0)) {
        return chosen;
    }
    const Rect area = getRectFromTouchRect();
    const bool across = chosen.side == ARROW_RIGHT || chosen.side == ARROW_LEFT;
    const float room = std::max(0.f, (across ? area.size.height : area.size.width) / 2 - scaled(kBorderInset) / 2);
    std::optional<std::tuple<long, long, long, float, float>> bestSlid;
    for (int step = -kSlideSteps; step <= kSlideSteps; ++step) {
        const float slide = room * static_cast<float>(step) / kSlideSteps;
        if (const std::optional<Hidden> hidden = hiddenAt(chosen.side, slide)) {
            if (const std::tuple key{hidden->words, hidden->controlsUnderStem, hidden->controls, hidden->ownWords,
                                     std::abs(slide)};
                !bestSlid || key < *bestSlid) {
                bestSlid = key;
                chosen.slide = slide;
            }
        }
    }
    return chosen;
}

void TutorialView::collectNeighbours(const engine::Node& node, const Rect& screen, std::vector<Rect>& out) const {
    for (const engine::Node* child : node.children()) {
        if (child == this || child == target_.get() || !child->isVisible()) {
            continue;
        }
        bool holdsTarget = false;
        for (const engine::Node* each = target_; each && !holdsTarget; each = each->parent()) {
            holdsTarget = each == child;
        }
        const Rect box = child->worldBoundingBox().intersection(screen);
        const bool small = areaOf(box) > 0 && areaOf(box) < areaOf(screen) * kNeighbourShare;
        if (!holdsTarget && small && dynamic_cast<const engine::Control*>(child) &&
            !dynamic_cast<const engine::ScrollView*>(child)) {
            out.push_back(box);
            continue;
        }
        collectNeighbours(*child, screen, out);
    }
}

void TutorialView::collectBeyond(const engine::Node& node, const engine::Node& window, const Rect& screen,
                                 std::vector<Rect>& out) const {
    for (const engine::Node* child : node.children()) {
        // Banners and floating messages pass by; the arrow does not make way for them.
        if (child == this || child == &window || !child->isVisible() || child->tag() == GraphicUtils::kMessageTag ||
            dynamic_cast<const PopupMessagePanelView*>(child)) {
            continue;
        }
        const Rect box = child->worldBoundingBox().intersection(screen);
        const bool small = areaOf(box) > 0 && areaOf(box) < areaOf(screen) * kNeighbourShare;
        const auto* text = dynamic_cast<const engine::Text*>(child);
        if (small && ((text && !text->text().empty()) || (dynamic_cast<const engine::Control*>(child) &&
                                                          !dynamic_cast<const engine::ScrollView*>(child)))) {
            out.push_back(box);
            continue;
        }
        collectBeyond(*child, window, screen, out);
    }
}

void TutorialView::createArrow(TutorialArrowLocation location) {
    constexpr float kRotations[] = {90, -90, 0, 180};
    location_ = location;
    arrow_ = GuideHelper::createArrow(getVectorFromAngel());
    if (arrow_) {
        arrow_->setRotation(kRotations[location]);
        lastArrowPosition_ = arrow_->position();
        // Added before it is placed: placing it can replace it by an arrow from another side, which adds itself.
        (targetIsBuilding_ ? target_.get() : this)->addChild(arrow_, kTopZOrder);
        updatePositionArrow();
        followHint();
    }
}

void TutorialView::updatePositionArrow() {
    if (!target_) {
        return;
    }
    if (!targetIsBuilding_) {
        interactionRect_ = GuideHelper::getRectFromLayer(target_);
    }
    const engine::Size size = target_->contentSize();
    const Point sideOffset{location_ == ARROW_RIGHT ? size.width : 0, location_ == ARROW_BOTTOM ? -size.height : 0};
    Point point = targetIsBuilding_ ? GuideHelper::arrowPointAtObject(interactionRect_, getVectorFromAngel())
                                    : nodeArrowPoint(location_, slide_) - sideOffset;
    // An arrow from above points at a building's bubble, which the lesson asks the player to tap, rather than hide it.
    const auto* building = targetIsBuilding_ ? dynamic_cast<const CityBuildingView*>(target_.get()) : nullptr;
    if (building && location_ == ARROW_TOP) {
        const Rect bubble = building->bubbleWorldBox();
        if (bubble.size.width > 0 && bubble.size.height > 0) {
            point = building->toLocal(Point{bubble.midX(), bubble.maxY() - scaled(kBubbleInset)});
        } else if (const Rect bars = barsWorldBox(*building); bars.size.height > 0) {
            // It stands on the building's bars, whose time it would otherwise hide.
            const Point top = building->toLocal(Point{bars.midX(), bars.maxY()});
            point.y = std::max(point.y, top.y);
        }
    }
    if (!arrow_) {
        return;
    }
    // The side asked for would hide a text beside the target (its window's title, its price), or lie over another
    // control: the arrow moves to a side that hides none, as the hint does. What stands beside the target can come
    // after the arrow (a screen that is still being filled in when a lesson begins), so the side is checked now and
    // then while the target stays put as well.
    bool moved = point != lastArrowPosition_;
    sideCheckDue_ = moved ? 0 : sideCheckDue_ - 1;
    if (!targetIsBuilding_ && sideCheckDue_ <= 0) {
        sideCheckDue_ = kSideCheckFollows;
        const ArrowPlace place = clearPlace();
        if (place.side != location_) {
            slide_ = place.slide;
            arrow_->removeFromParent();
            createArrow(place.side);
            return;
        }
        if (place.slide != slide_) {
            slide_ = place.slide;
            point = nodeArrowPoint(location_, slide_) - sideOffset;
            moved = point != lastArrowPosition_;
        }
    }
    if (!moved) {
        return;
    }
    lastArrowPosition_ = point;
    arrow_->setPosition(point + sideOffset);
    // A target that moves (a window that opens, a list that scrolls) takes its arrow with it.
    GuideHelper::sway(*arrow_, getVectorFromAngel());
}

void TutorialView::showHint(TextId textId, TutorialHintLocation location) {
    hint_ = TutorialPaperLayer::Load();
    if (!hint_) {
        return;
    }
    hint_->setLocId(textId);
    hint_->setVisibleButton(false);
    hint_->setIgnoresAnchor(false);
    hintLocation_ = location;
    placeHint(location);
    addChild(hint_);
    hintSurroundings_.clear();
    hintPlaced_ = false;
    followHint();
    schedule(&TutorialView::followHint, kFollowSeconds);
}

void TutorialView::placeHint(TutorialHintLocation location) {
    const engine::Size size = contentSize();
    hint_->setPosition(size.center());
    switch (location) {
    case HINT_LEFT:
        hint_->setPositionX(0);
        hint_->setAnchor({0, 0.5f});
        break;
    case HINT_RIGHT:
        hint_->setPositionX(size.width);
        hint_->setAnchor({1, 0.5f});
        break;
    case HINT_TOP:
        hint_->setPositionY(size.height);
        hint_->setAnchor({0.5f, 1});
        break;
    case HINT_BOTTOM:
        hint_->setPositionY(0);
        hint_->setAnchor({0.5f, 0});
        break;
    default:
        hint_->setAnchor({0.5f, 0.5f});
    }
}

Rect TutorialView::arrowArea() const {
    if (!arrow_ || !arrow_->parent() || !target_) {
        return {};
    }
    // Where it rests, not where its sway has it now, so that the hint does not follow the sway.
    const engine::Size size = target_->contentSize();
    const Point rest =
        arrow_->parent()->toWorld(lastArrowPosition_ + Point{location_ == ARROW_RIGHT ? size.width : 0,
                                                             location_ == ARROW_BOTTOM ? -size.height : 0});
    return swayArea(location_, rest);
}

Rect TutorialView::sideArea(TutorialArrowLocation side) const {
    if (!arrow_ || !target_ || !target_->parent() || targetIsBuilding_) {
        return {};
    }
    // A side on which the arrow at rest would leave the screen is one that it never takes.
    const Point rest = nodeArrowPoint(side);
    const Rect area = swayArea(side, rest);
    const float length = arrow_->contentSize().height;
    const Rect body = side == ARROW_TOP      ? Rect{rest, {0, length}}
                      : side == ARROW_BOTTOM ? Rect{{rest.x, rest.y - length}, {0, length}}
                      : side == ARROW_RIGHT  ? Rect{rest, {length, 0}}
                                             : Rect{{rest.x - length, rest.y}, {length, 0}};
    const Rect screen{{}, contentSize()};
    return screen.contains(body.origin) && screen.contains({body.maxX(), body.maxY()}) ? area : Rect{};
}

Rect TutorialView::swayArea(TutorialArrowLocation side, Point rest) const {
    const float length = arrow_->contentSize().height * kSwayScale + scaled(kSwayDistance);
    const float width = arrow_->contentSize().width * kSwayScale;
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

namespace {

/// What a hint must leave clear, the most important first: the target, its arrow, the resource counters and the
/// banners; the target's row or panel and its window's own texts; the rest of its window, the rows of its tables that
/// the player chooses from; the window's rim, which a hint stands inside or beside rather than half over; the other
/// sides of the target, where its arrow goes when what stands beside the target changes; any other text or control
/// that shows.
enum Concern { kTargetConcern, kStepConcern, kWindowConcern, kRimConcern, kSidesConcern, kOtherConcern, kConcerns };

struct Surroundings {
    std::vector<Rect> areas[kConcerns];

    void add(Concern concern, const Rect& area) {
        if (area.size.width > 0 && area.size.height > 0) {
            areas[concern].push_back(area);
        }
    }
};

/// Of the screen: a node at most this large is a row or a panel.
constexpr float kPanelShare = 0.25f;
/// The narrower papers that a hint may take at the height of its layout, as shares of its full width.
constexpr float kPaperShares[] = {1, 0.8f, 0.6f};
/// Papers cut to their text, wider and shorter or narrower and taller, for screens that a window fills.
constexpr float kSnugShares[] = {1.5f, 1.25f, 1, 0.8f, 0.6f, 0.45f, 0.35f};
/// How finely places are tried.
constexpr float kPlaceStep = 16;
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

/// The pictures under `node` that are no larger than `largest`: what a window shows, not its frames and grounds. Those
/// of scroll views count where they show.
void collectPictures(const engine::Node& node, const Rect& clip, float largest, std::vector<Rect>& out) {
    for (const engine::Node* child : node.children()) {
        if (!child->isVisible()) {
            continue;
        }
        const Rect inside =
            dynamic_cast<const engine::ScrollView*>(child) ? clip.intersection(child->worldBoundingBox()) : clip;
        if (dynamic_cast<const engine::Sprite*>(child)) {
            const Rect shown = child->worldBoundingBox().intersection(inside);
            if (areaOf(shown) > 0 && areaOf(shown) <= largest) {
                out.push_back(shown);
            }
        }
        collectPictures(*child, inside, largest, out);
    }
}

/// The resource counters and the banners, wherever they stand on the scene.
void collectNotices(const engine::Node& node, Surroundings& around) {
    for (const engine::Node* child : node.children()) {
        if (!child->isVisible()) {
            continue;
        }
        if (dynamic_cast<const ResourcePanelView*>(child)) {
            around.add(kTargetConcern, child->worldBoundingBox());
            continue;
        }
        if (dynamic_cast<const PopupMessagePanelView*>(child)) {
            for (const engine::Node* row : child->children()) {
                if (row->isVisible()) {
                    around.add(kTargetConcern, row->worldBoundingBox());
                }
            }
            continue;
        }
        collectNotices(*child, around);
    }
}

bool holds(const Rect& outer, const Rect& inner) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

}  // namespace

void TutorialView::keepHintClear() {
    const engine::Scene* scene = engine::Director::instance().runningScene();
    if (!hint_ || !hint_->getTextBox() || !scene) {
        return;
    }
    const Rect screen{{}, contentSize()};
    const float screenArea = areaOf(screen);
    Surroundings around;
    collectNotices(*scene, around);

    bool ownButton = false;
    for (const engine::Node* node = target_; node; node = node->parent()) {
        ownButton = ownButton || node == hint_.get();
    }
    std::optional<Rect> windowBox;
    if (target_ && target_->parent() && !ownButton) {
        around.add(kTargetConcern, getRectFromTouchRect());
        around.add(kTargetConcern, arrowArea());
        // The arrow changes side when the target's row changes under it (a count that shows beside a button that is
        // tapped twice): a hint kept clear of those sides from the start stays where the player reads it.
        if (arrow_ && !targetIsBuilding_) {
            for (const TutorialArrowLocation side : {ARROW_RIGHT, ARROW_LEFT, ARROW_TOP, ARROW_BOTTOM}) {
                if (side != location_) {
                    around.add(kSidesConcern, sideArea(side).intersection(screen));
                }
            }
        }
        if (!targetIsBuilding_) {
            // The row or panel that holds the target, and the window's own texts: its title, headers and prices.
            const engine::Node* panel = target_;
            const engine::Node* window = target_;
            bool pastPanels = false;
            for (const engine::Node* node = target_; node && node != scene; node = node->parent()) {
                const float area = areaOf(node->worldBoundingBox().intersection(screen));
                if (area >= screenArea * kScreenShare) {
                    break;
                }
                if (area > 0) {
                    window = node;
                    pastPanels = pastPanels || area > screenArea * kPanelShare;
                    panel = pastPanels ? panel : node;
                }
            }
            around.add(kStepConcern, panel->worldBoundingBox().intersection(screen));
            collectControls(*window, screen, this, false, around.areas[kStepConcern]);
            // Then the rows of its lists.
            collectControls(*window, screen, this, true, around.areas[kWindowConcern]);
            // And its pictures: the building, the unit or the wall that the window is about.
            collectPictures(*window, screen, screenArea * kPanelShare, around.areas[kWindowConcern]);
            if (window != target_) {
                windowBox = window->worldBoundingBox();
            }
            if (pastPanels && windowBox) {
                const Rect& box = *windowBox;
                const float rim = std::min(scaled(kRimWidth), std::min(box.size.width, box.size.height) / 2);
                for (const Rect& strip : {Rect{box.origin, {box.size.width, rim}},
                                          Rect{{box.minX(), box.maxY() - rim}, {box.size.width, rim}},
                                          Rect{box.origin, {rim, box.size.height}},
                                          Rect{{box.maxX() - rim, box.minY()}, {rim, box.size.height}}}) {
                    around.add(kRimConcern, strip.intersection(screen));
                }
            }
            // A control on a building, as the tick of a building being placed: the building is what it is about.
            for (const engine::Node* node = target_; node; node = node->parent()) {
                if (const auto* building = dynamic_cast<const CityBuildingView*>(node)) {
                    const engine::Size picture = building->getContentSize();
                    const Point low = building->toWorld({-picture.width / 2, 0});
                    const Point high = building->toWorld({picture.width / 2, picture.height});
                    around.add(kStepConcern, Rect{low, {high.x - low.x, high.y - low.y}}.intersection(screen));
                    break;
                }
            }
        }
    }
    // Everything else that shows; what the target's window hides (the town's bar behind it) does not.
    std::vector<Rect> others;
    collectControls(*scene, screen, this, true, others);
    for (const Rect& area : others) {
        if (!windowBox || !holds(*windowBox, area)) {
            around.add(kOtherConcern, area);
        }
    }

    const auto coverOf = [&](const Rect& place, int concern) {
        float covered = 0;
        for (const Rect& area : around.areas[concern]) {
            covered += areaOf(place.intersection(area));
        }
        return covered;
    };
    const std::optional<Rect> current =
        hintPlaced_ ? std::optional(hint_->getTextBox()->worldBoundingBox()) : std::nullopt;

    // The place that the lesson asks for, with the paper of the layout.
    hint_->setBoxSize(hint_->getFullSize());
    placeHint(hintLocation_);
    const Rect asked = hint_->getTextBox()->worldBoundingBox();
    const engine::Size full = asked.size;

    // The papers to try, the layout's own first: narrower ones while the text fits them, then papers cut to the text.
    std::vector<engine::Size> papers;
    for (size_t share = 0; share < std::size(kPaperShares); ++share) {
        hint_->setBoxWidth(full.width * kPaperShares[share]);
        if (share > 0 && !hint_->textFits()) {
            break;
        }
        papers.push_back({full.width * kPaperShares[share], full.height});
    }
    const size_t layoutPapers = papers.size();
    if (!hint_->getButton() || !hint_->getButton()->parent()->isVisible()) {
        for (const float share : kSnugShares) {
            const float width = std::min(full.width * share, screen.size.width);
            hint_->setBoxWidth(width);
            if (const float height = hint_->snugHeight(); height <= screen.size.height) {
                papers.push_back({width, height});
            }
        }
    }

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
    const float step = scaled(kPlaceStep);
    for (size_t paper = 0; paper < papers.size(); ++paper) {
        // Papers cut to their text only where the layout's own would hide something of the target's window.
        if (paper == layoutPapers && best &&
            std::all_of(best->covered, best->covered + kSidesConcern, [](float area) { return area < kNoArea; })) {
            break;
        }
        const engine::Size size = papers[paper];
        for (float x = 0;; x = std::min(x + step, screen.size.width - size.width)) {
            for (float y = 0;; y = std::min(y + step, screen.size.height - size.height)) {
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
                if (y >= screen.size.height - size.height) {
                    break;
                }
            }
            if (x >= screen.size.width - size.width) {
                break;
            }
        }
    }
    // A hint stays where it is while it leaves what the step is about as clear as the best place would, so that it
    // neither hops after every text that moves nor slides away under the reader's finger when something that it kept
    // clear of goes away. Other controls of the screen do not move it once it is read.
    if (current && best) {
        bool stays = true;
        for (int concern = 0; concern < kOtherConcern && stays; ++concern) {
            stays = coverOf(*current, concern) <= best->covered[concern] + kNoArea;
        }
        if (stays) {
            bestPlace = *current;
        }
    }
    hint_->setBoxSize(bestPlace.size);
    hint_->setAnchor({0, 0});
    hint_->setPosition(toLocal(bestPlace.origin));
    hintPlaced_ = true;
}

void TutorialView::followHint() {
    if (!hint_) {
        return;
    }
    // What the hint must leave clear, roughly: a place is chosen again only when it has moved or changed.
    std::vector<int> now{hint_->getButton() && hint_->getButton()->parent()->isVisible()};
    const auto add = [&](const Rect& area) {
        for (const float value : {area.origin.x, area.origin.y, area.size.width, area.size.height}) {
            now.push_back(static_cast<int>(std::lround(value / 4)));
        }
    };
    if (target_ && target_->parent()) {
        add(getRectFromTouchRect());
        add(arrowArea());
    }
    if (const engine::Scene* scene = engine::Director::instance().runningScene()) {
        Surroundings around;
        collectNotices(*scene, around);
        collectControls(*scene, Rect{{}, contentSize()}, this, true, around.areas[kOtherConcern]);
        for (const auto& areas : around.areas) {
            for (const Rect& area : areas) {
                add(area);
            }
        }
    }
    if (now != hintSurroundings_) {
        hintSurroundings_ = std::move(now);
        keepHintClear();
    }
}

void TutorialView::hideHint() {
    unschedule(&TutorialView::followHint);
    if (const auto hint = std::exchange(hint_, nullptr)) {
        hint->removeFromParent();
    }
}
