#include "screens/tutorial/TutorialView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/tutorial/GuideHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBox.h"

using engine::Point;
using engine::Rect;

namespace {

constexpr float kFollowSeconds = 1.f / 30;
/// How far an arrow sways out from its place, and how many parents up from a target the texts that it must not hide
/// lie (a window's title, a price above a button).
constexpr float kSwayDistance = 30;
constexpr float kSwayScale = 1.1f;
constexpr int kTextSearchDepth = 4;

/// The visible texts under `node`, in the world, but those of `skip`.
void collectTexts(const engine::Node& node, const engine::Node* skip, std::vector<Rect>& boxes) {
    for (const engine::Node* child : node.children()) {
        if (child == skip || !child->isVisible()) {
            continue;
        }
        if (const auto* label = dynamic_cast<const engine::Label*>(child); label && !label->text().empty()) {
            boxes.push_back(child->worldBoundingBox());
        }
        collectTexts(*child, skip, boxes);
    }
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

void TutorialView::unlockTouchBuilding(CityBuildingView* building) {
    const engine::Size picture = building->getContentSize();
    const engine::Size area = picture * kBuildingShare;
    unlock(building, true, {{-area.width / 2, picture.height * kBuildingFootShare}, area});
}

void TutorialView::unlock(engine::Node* target, bool isBuilding, Rect area) {
    passing_ = false;
    target_ = target;
    targetIsBuilding_ = isBuilding;
    interactionRect_ = area;
    schedule(&TutorialView::updatePositionArrow, kFollowSeconds);
    keepHintClear();
}

void TutorialView::resetUnlockTouchNode() {
    target_.reset();
    unschedule(&TutorialView::updatePositionArrow);
}

void TutorialView::highlightArrow(engine::Node* node, TutorialArrowLocation location) {
    unlockTouchNode(node);
    createArrow(location);
}

void TutorialView::highlightArrowBuilding(CityBuildingView* building, TutorialArrowLocation location) {
    unlockTouchBuilding(building);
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

Point TutorialView::nodeArrowPoint(TutorialArrowLocation location) const {
    const Point point = GuideHelper::arrowPointAtBorder(getRectFromTouchRect(), vectorOf(location));
    const engine::Size size = target_->contentSize();
    return point + Point{location == ARROW_RIGHT ? size.width : 0, location == ARROW_BOTTOM ? -size.height : 0};
}

TutorialArrowLocation TutorialView::clearSide() const {
    if (!arrow_ || !target_ || !target_->parent()) {
        return location_;
    }
    const engine::Node* root = target_;
    for (int depth = 0; depth < kTextSearchDepth && root->parent(); ++depth) {
        root = root->parent();
    }
    std::vector<Rect> texts;
    collectTexts(*root, target_, texts);
    const Rect screen{{}, contentSize()};
    const float length = arrow_->contentSize().height * kSwayScale + scaled(kSwayDistance);
    const float width = arrow_->contentSize().width * kSwayScale;
    for (const TutorialArrowLocation side : {location_, ARROW_RIGHT, ARROW_LEFT, ARROW_BOTTOM, ARROW_TOP}) {
        const Point p = nodeArrowPoint(side);
        const Rect box = side == ARROW_TOP      ? Rect{{p.x - width / 2, p.y}, {width, length}}
                         : side == ARROW_BOTTOM ? Rect{{p.x - width / 2, p.y - length}, {width, length}}
                         : side == ARROW_RIGHT  ? Rect{{p.x, p.y - width / 2}, {length, width}}
                                                : Rect{{p.x - length, p.y - width / 2}, {length, width}};
        const bool onScreen = screen.contains(box.origin) && screen.contains({box.maxX(), box.maxY()});
        const bool hides = std::any_of(texts.begin(), texts.end(), [&](const Rect& text) {
            const Rect common = text.intersection(box);
            return common.size.width > 0 && common.size.height > 0;
        });
        if (onScreen && !hides) {
            return side;
        }
    }
    return location_;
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
    }
}

void TutorialView::updatePositionArrow() {
    if (!target_) {
        return;
    }
    if (!targetIsBuilding_) {
        interactionRect_ = GuideHelper::getRectFromLayer(target_);
    }
    keepHintClear();
    Point point = targetIsBuilding_ ? GuideHelper::arrowPointAtObject(interactionRect_, getVectorFromAngel())
                                    : GuideHelper::arrowPointAtBorder(getRectFromTouchRect(), getVectorFromAngel());
    // An arrow from above points at a building's bubble, which the lesson asks the player to tap, rather than hide it.
    const auto* building = targetIsBuilding_ ? dynamic_cast<const CityBuildingView*>(target_.get()) : nullptr;
    if (building && location_ == ARROW_TOP) {
        const Rect bubble = building->bubbleWorldBox();
        if (bubble.size.width > 0 && bubble.size.height > 0) {
            point = building->toLocal(Point{bubble.midX(), bubble.maxY()});
        }
    }
    if (!arrow_ || point == lastArrowPosition_) {
        return;
    }
    // The side asked for would hide a text beside the target (its window's title, its price): the arrow moves to a
    // side that hides none, as the hint does.
    if (!targetIsBuilding_) {
        if (const TutorialArrowLocation side = clearSide(); side != location_) {
            arrow_->removeFromParent();
            createArrow(side);
            return;
        }
    }
    lastArrowPosition_ = point;
    const engine::Size size = target_->contentSize();
    arrow_->setPosition(point +
                        Point{location_ == ARROW_RIGHT ? size.width : 0, location_ == ARROW_BOTTOM ? -size.height : 0});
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
    keepHintClear();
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

bool TutorialView::hintCovers(const Rect& area) const {
    const engine::Node* paper = hint_->getTextBox() ? static_cast<engine::Node*>(hint_->getTextBox()) : hint_.get();
    const Rect common = paper->worldBoundingBox().intersection(area);
    return common.size.width > 0 && common.size.height > 0;
}

void TutorialView::keepHintClear() {
    if (!hint_ || !target_ || !target_->parent()) {
        return;
    }
    for (const engine::Node* node = target_; node; node = node->parent()) {
        if (node == hint_.get()) {
            return;  // the hint's own button
        }
    }
    // The side that the lesson asks for, else the other side of the screen, else the side asked for after all.
    constexpr TutorialHintLocation kOpposite[] = {HINT_RIGHT, HINT_LEFT, HINT_BOTTOM, HINT_TOP};
    const TutorialHintLocation other =
        hintLocation_ >= HINT_LEFT && hintLocation_ <= HINT_BOTTOM ? kOpposite[hintLocation_] : HINT_TOP;
    const Rect area = getRectFromTouchRect();
    for (const TutorialHintLocation location : {hintLocation_, other, hintLocation_}) {
        placeHint(location);
        if (!hintCovers(area)) {
            return;
        }
    }
}

void TutorialView::hideHint() {
    if (const auto hint = std::exchange(hint_, nullptr)) {
        hint->removeFromParent();
    }
}
