#include "screens/tutorial/TutorialView.h"

#include "screens/city/building/CityBuildingView.h"
#include "screens/tutorial/GuideHelper.h"
#include "ui/widget/Metrics.h"

using engine::Point;
using engine::Rect;

namespace {

constexpr float kFollowSeconds = 1.f / 30;
/// The shares of a building's picture that take the touch, and that lie below that area.
constexpr float kBuildingShare = 0.6f;
constexpr float kBuildingFootShare = 0.2f;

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
    return locked_ && !getRectFromTouchRect().contains(touch.location());
}

Rect TutorialView::getRectFromTouchRect() const {
    const bool hasTarget = target_ && target_->parent();
    return locked_ && !hasTarget ? Rect()
                                 : GuideHelper::getRectFromTouchRect({.rect = interactionRect_, .layer = target_});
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
    target_ = target;
    targetIsBuilding_ = isBuilding;
    interactionRect_ = area;
    schedule(&TutorialView::updatePositionArrow, kFollowSeconds);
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
    return location_ == ARROW_RIGHT || location_ == ARROW_LEFT ? Point{-1, 0} : Point{0, 1};
}

void TutorialView::createArrow(TutorialArrowLocation location) {
    constexpr float kRotations[] = {90, -90, 0, 180};
    location_ = location;
    arrow_ = GuideHelper::createArrow(getVectorFromAngel());
    if (arrow_) {
        arrow_->setRotation(kRotations[location]);
        lastArrowPosition_ = arrow_->position();
        updatePositionArrow();
        (targetIsBuilding_ ? target_.get() : this)->addChild(arrow_, kTopZOrder);
    }
}

void TutorialView::updatePositionArrow() {
    if (!target_) {
        return;
    }
    if (!targetIsBuilding_) {
        interactionRect_ = GuideHelper::getRectFromLayer(target_);
    }
    const Point point = targetIsBuilding_
                            ? GuideHelper::arrowPointAtObject(interactionRect_, getVectorFromAngel())
                            : GuideHelper::arrowPointAtBorder(getRectFromTouchRect(), getVectorFromAngel());
    if (!arrow_ || point == lastArrowPosition_) {
        return;
    }
    lastArrowPosition_ = point;
    const engine::Size size = target_->contentSize();
    arrow_->setPosition(point +
                        Point{location_ == ARROW_RIGHT ? size.width : 0, location_ == ARROW_BOTTOM ? -size.height : 0});
}
