#include "screens/tutorial/TutorialView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "screens/city/HudClearance.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/GuideHelper.h"
#include "screens/tutorial/HintPlaces.h"
#include "screens/tutorial/NodeAreas.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBox.h"

using engine::Point;
using engine::Rect;

namespace {

constexpr float kFollowSeconds = 1.f / 30;
/// Of the follows: how often the side of an arrow whose target stays put is checked again.
constexpr int kSideCheckFollows = 15;
/// How far an arrow sways out from its place.
constexpr float kSwayDistance = 30;
/// How far inside its target's border an arrow's tip rests.
constexpr float kBorderInset = 8;
/// How far inside a bubble's top the tip of an arrow from above rests, as it rests inside a node's border: it sways
/// up from there, so that it reaches into the bubble it points at.
constexpr float kBubbleInset = 8;
/// The narrower papers that a hint may take at the height of its layout, as shares of its full width.
constexpr float kPaperShares[] = {1, 0.8f, 0.6f};
/// Papers cut to their text, wider and shorter or narrower and taller, for screens that a window fills: of each
/// number of lines the narrowest, between these shares of the layout's width.
constexpr float kWidestSnugShare = 1.6f;
constexpr float kNarrowestSnugShare = 0.25f;
/// How finely places for a hint are tried.
constexpr float kPlaceStep = 16;
/// Of the follows: how long a hint that has just shown is not yet read, half a second.
constexpr int kUnreadFollows = 15;
/// Of the screen: a node at least this large is a window, which moves aside to make room for a hint that finds none.
constexpr float kRoomShare = 0.25f;
/// How many steps of twice the places tried a window moves aside at most, either way.
constexpr int kRoomSteps = 8;
/// The sizes that a window takes to make room, of its own.
constexpr float kRoomScales[] = {1, 0.85f, 0.7f};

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

void TutorialView::onEnter() {
    Layer::onEnter();
    // A town that is shown anew, as after a restart in the middle of a lesson, gathers goods that wait as well.
    holdTownBubbles();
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
    if (tap == BuildingTap::Menu || !building->offersCollect()) {
        holdBubble(*building);
        return;
    }
    // The lesson asks for the collection: the goods show to be taken.
    collecting_ = building;
    building->setBubbleHeld(false);
    std::erase_if(heldBubbles_, [&](const auto& each) { return each.get() == building; });
}

void TutorialView::holdBubble(CityBuildingView& building) {
    building.setBubbleHeld(true);
    if (std::ranges::find(heldBubbles_, &building, [](const auto& each) { return each.get(); }) == heldBubbles_.end()) {
        heldBubbles_.emplace_back(&building);
    }
}

void TutorialView::holdTownBubbles() {
    const City* city = locked_ && !passing_ ? Client::sharedInstance()->getCurCity() : nullptr;
    for (const Building* building : city ? city->getBuildings() : BuildingList()) {
        CityBuildingView* view = building ? building->getBuildingView() : nullptr;
        if (view && view != collecting_.get()) {
            holdBubble(*view);
        }
    }
}

void TutorialView::releaseBubbles() {
    for (const auto& building : std::exchange(heldBubbles_, {})) {
        if (building) {
            building->setBubbleHeld(false);
        }
    }
}

void TutorialView::unlock(engine::Node* target, bool isBuilding, Rect area) {
    // The building's menu and windows that the lesson goes on to are still about the building, and its work after
    // them: its ore, which the locked town would not let the player collect, waits as long as the lessons keep the
    // town, whatever they point at next.
    passing_ = false;
    collecting_.reset();
    holdTownBubbles();
    target_ = target;
    targetIsBuilding_ = isBuilding;
    interactionRect_ = area;
    targetSinceHint_ = hint_ != nullptr;
    schedule(&TutorialView::updatePositionArrow, kFollowSeconds);
    followHint();
}

void TutorialView::resetUnlockTouchNode() {
    if (!locked_) {
        releaseBubbles();
    }
    forgetTarget();
}

void TutorialView::forgetTarget() {
    // The player has read the window of the target that goes, all the while the step pointed into it.
    if (target_ && !targetIsBuilding_ && target_->parent()) {
        const engine::Node* window = nodeAreas::windowOf(target_, screen());
        if (window && window != target_.get() && !wasRead(window)) {
            std::erase_if(readWindows_, [](const auto& each) { return !each; });
            readWindows_.emplace_back(const_cast<engine::Node*>(window));
        }
    }
    target_.reset();
    unschedule(&TutorialView::updatePositionArrow);
}

void TutorialView::highlightArrow(engine::Node* node, TutorialArrowLocation location) {
    GuideController::sharedInstance()->removePassingArrows();
    unlockTouchNode(node);
    slide_ = 0;
    depth_ = 0;
    createArrow(location);
}

void TutorialView::highlightArrowBuilding(CityBuildingView* building, TutorialArrowLocation location, BuildingTap tap) {
    GuideController::sharedInstance()->removePassingArrows();
    unlockTouchBuilding(building, tap);
    createArrow(location);
}

void TutorialView::hideArrow() {
    takeArrowAway();
    if (!locked_) {
        releaseBubbles();
    }
}

void TutorialView::takeArrowAway() {
    if (const auto arrow = std::exchange(arrow_, nullptr)) {
        arrow->removeFromParent();
    }
    forgetTarget();
}

void TutorialView::createArrow(TutorialArrowLocation location) {
    constexpr float kRotations[] = {90, -90, 0, 180};
    location_ = location;
    arrow_ = GuideHelper::createArrow(ArrowPlacer::vectorOf(location));
    swayCentre_.reset();
    buildingOnScreen_.reset();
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
    const ArrowPlacer placer = arrowPlacer();
    Point point;
    if (targetIsBuilding_) {
        const auto& building = static_cast<const CityBuildingView&>(*target_);
        const float length = arrow_ ? arrow_->contentSize().height * GuideHelper::kSwayShrink * arrowSize() : 0;
        point = ArrowPlacer::buildingRestPoint(building, interactionRect_, location_, scaled(kBubbleInset), length);
    } else {
        point = placer.restPoint(arrowTarget(), location_, slide_, depth_) - sideOffset;
    }
    if (!arrow_) {
        return;
    }
    // The town glides under the camera to the building that a step points at, carrying the arrow across the HUD's
    // plates and counters: the arrow shows once the building stands still.
    if (targetIsBuilding_) {
        const Point onScreen = target_->toWorld({});
        arrow_->setVisible(buildingOnScreen_ == onScreen);
        buildingOnScreen_ = onScreen;
    }
    // The side asked for would hide a text beside the target (its window's title, its price), or lie over another
    // control: the arrow moves to a side that hides none, as the hint does. What stands beside the target can come
    // after the arrow (a screen that is still being filled in when a lesson begins), so the side is checked now and
    // then while the target stays put as well.
    bool moved = point != lastArrowPosition_ || swaySize_ != arrowSize();
    sideCheckDue_ = moved ? 0 : sideCheckDue_ - 1;
    if (!targetIsBuilding_ && sideCheckDue_ <= 0) {
        sideCheckDue_ = kSideCheckFollows;
        const ArrowPlacer::Place place =
            target_->parent() ? clearArrowPlace(placer, location_) : ArrowPlacer::Place{location_, slide_, depth_};
        if (place.side != location_) {
            slide_ = place.slide;
            depth_ = place.depth;
            arrow_->removeFromParent();
            createArrow(place.side);
            return;
        }
        if (place.slide != slide_ || place.depth != depth_) {
            slide_ = place.slide;
            depth_ = place.depth;
            point = placer.restPoint(arrowTarget(), location_, slide_, depth_) - sideOffset;
            moved = point != lastArrowPosition_ || swaySize_ != arrowSize();
        }
    }
    if (!moved) {
        return;
    }
    lastArrowPosition_ = point;
    const Point rest = point + sideOffset;
    // A target that moves (a window that opens, a list that scrolls, the town under a gliding camera) takes its arrow
    // with it in the middle of its sway, which goes on from there: started again at every move, it would never reach
    // the target while the move lasts.
    if (const std::optional<Point> centre = std::exchange(swayCentre_, rest); centre && swaySize_ == arrowSize()) {
        arrow_->setPosition(arrow_->position() + (rest - *centre));
        return;
    }
    arrow_->setPosition(rest);
    swaySize_ = arrowSize();
    GuideHelper::sway(*arrow_, ArrowPlacer::vectorOf(location_), swaySize_);
}

void TutorialView::showHint(TextId textId, TutorialHintLocation location) {
    holdTownBubbles();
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
    hintFollows_ = 0;
    hintSettled_ = false;
    targetSinceHint_ = false;
    roomDue_ = false;
    followHint();
    schedule(&TutorialView::followHintLater, kFollowSeconds);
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
    // A building's arrow shows once the town stands still under the camera.
    if (!arrow_ || !arrow_->parent() || !arrow_->isVisible() || !target_) {
        return {};
    }
    // Where it rests, not where its sway has it now, so that the hint does not follow the sway.
    const engine::Size size = target_->contentSize();
    const Point rest =
        arrow_->parent()->toWorld(lastArrowPosition_ + Point{location_ == ARROW_RIGHT ? size.width : 0,
                                                             location_ == ARROW_BOTTOM ? -size.height : 0});
    return arrowPlacer().swayArea(location_, rest);
}

ArrowPlacer TutorialView::arrowPlacer() const {
    const float size = arrowSize();
    // A target's rim keeps its width for a smaller arrow.
    return {screen(), arrow_ ? arrow_->contentSize() * size : engine::Size{}, scaled(kSwayDistance) * size,
            scaled(kBorderInset) * size, scaled(kBorderInset) / 2};
}

float TutorialView::arrowSize() const {
    // A window drawn smaller than its own size, to fit a low screen or to make room for a hint, takes the arrow into
    // it down with it, so that the arrow stands clear of the target's neighbours as it does in the window at its own
    // size.
    if (!target_ || targetIsBuilding_) {
        return 1;
    }
    const engine::Node* window = nodeAreas::windowOf(target_, screen());
    return window && window != target_ ? std::clamp(window->scale(), 0.1f, 1.f) : 1;
}

ArrowPlacer::Target TutorialView::arrowTarget() const {
    return ArrowPlacer::targetOf(*target_, getRectFromTouchRect());
}

ArrowPlacer::Place TutorialView::clearArrowPlace(const ArrowPlacer& placer, TutorialArrowLocation asked) {
    ArrowPlacer::Target target = arrowTarget();
    ArrowPlacer::Surroundings around = ArrowPlacer::surroundingsOf(*target_, *this, screen());
    if (const std::optional<ClearArrowPlace>& known = clearArrowPlace_;
        known && known->asked == asked && known->placer == placer && known->target == target &&
        known->around == around) {
        return known->place;
    }
    const ArrowPlacer::Place place = placer.clearPlace(target, around, asked);
    clearArrowPlace_ = ClearArrowPlace{placer, std::move(target), std::move(around), asked, place};
    return place;
}

Rect TutorialView::screen() const {
    return {{}, contentSize()};
}

void TutorialView::keepHintClear() {
    const engine::Scene* scene = engine::Director::instance().runningScene();
    if (!hint_ || !hint_->getTextBox() || !scene) {
        return;
    }
    const HintPlacer placer(screen(), scaled(kPlaceStep));
    // The hint makes way for the arrow where it stands for what stands around its target now, not where it stood
    // before the screen filled in: otherwise where the hint first stands would depend on when the arrow last looked.
    refreshArrow();
    const std::optional<HintPlacer::Target> target = hintTarget();
    const HintPlacer::Surroundings around = placer.surroundingsOf(*scene, *this, target ? &*target : nullptr);
    // Nobody reads a hint in its first moments: until then it takes the best place afresh, so that a scene that is
    // still being laid out (a town that has just loaded, whose HUD comes a few frames after the hint) places it as the
    // settled scene would.
    const std::optional<Rect> current = hintPlaced_ && hintFollows_ > kUnreadFollows
                                            ? std::optional(hint_->getTextBox()->worldBoundingBox())
                                            : std::nullopt;

    // The place that the lesson asks for, with the first paper that the hint may take.
    const HintPlacer::Papers papers = hintPapers(hint_->getFullSize());
    hint_->setBoxSize(papers.sizes.empty() ? hint_->getFullSize() : papers.sizes.front());
    placeHint(hintLocation_);
    const Rect onSide = hint_->getTextBox()->worldBoundingBox();
    const Rect asked = besideTarget(onSide, target ? &*target : nullptr);
    Rect place = HintPlaces::shared().place(screen(), scaled(kPlaceStep), around, asked, papers, current);
    // A window makes room for a hint that finds none, before it is read or where it has to move all the same.
    // Where the step's arrow is still to come, the window makes room once it has, for both. It makes room as well for
    // a hint whose best place covers only other controls, as the columns of buttons at the screen's sides, but only
    // where that leaves them clear too; and for one whose clear places all stand far from its target or in the bar's
    // row, by moving aside where that leaves one beside the target and out of that row.
    const bool clear = placer.leavesClear(around, place, papers);
    const bool clearOfOthers = clear && placer.leavesClear(around, place, papers, true);
    const bool aside = clearOfOthers && (!placer.standsNear(around, place) || placer.standsInTheBarsRow(around, place));
    // Mends a hint's paper that first stood elsewhere and then jumped when the read window made room a frame late: a
    // window that the player has read and that must make room all the same does so as the hint shows, once the hint's
    // own step has put its target there, so that neither the window nor the paper moves once they have stood.
    const bool read = target && wasRead(nodeAreas::windowOf(target->node, screen()));
    if ((!current || place != *current || roomDue_) && (hintSettled_ || (read && targetSinceHint_)) && target &&
        !target->isBuilding && (!clearOfOthers || aside)) {
        roomDue_ = !arrow_ || !arrow_->parent();
        if (!roomDue_) {
            place = makeRoom(placer, *scene, *target, onSide, papers, clear && !aside, aside).value_or(place);
        }
    }
    hint_->setBoxSize(place.size);
    hint_->setAnchor({0, 0});
    hint_->setPosition(toLocal(place.origin));
    hintPlaced_ = true;
}

void TutorialView::refreshArrow() {
    if (target_ && target_->parent() && arrow_ && arrow_->parent() && !targetIsBuilding_) {
        sideCheckDue_ = 0;
        updatePositionArrow();
    }
}

std::optional<HintPlacer::Target> TutorialView::hintTarget() const {
    for (const engine::Node* node = target_; node; node = node->parent()) {
        if (node == hint_.get()) {
            return std::nullopt;
        }
    }
    if (!target_ || !target_->parent()) {
        return std::nullopt;
    }
    HintPlacer::Target target{target_, targetIsBuilding_, getRectFromTouchRect(), arrowArea(), {}};
    // Where something comes to stand beside the target on the arrow's side (a count beside a button that is tapped
    // twice), the arrow goes to the side across from it.
    if (arrow_ && !targetIsBuilding_) {
        constexpr TutorialArrowLocation kAcross[] = {ARROW_LEFT, ARROW_RIGHT, ARROW_BOTTOM, ARROW_TOP};
        target.otherSides.push_back(arrowPlacer().sideArea(arrowTarget(), kAcross[location_]));
    }
    return target;
}

ArrowPlacer::Cover TutorialView::arrowCover() const {
    return arrowPlacer().coverAt(arrowTarget(), ArrowPlacer::surroundingsOf(*target_, *this, screen()),
                                 {location_, slide_, depth_});
}

Rect TutorialView::besideTarget(const Rect& onSide, const HintPlacer::Target* target) const {
    // On the side of its target that the lesson names for it, rather than at that side of the screen: a hint stands
    // beside the menu, the window, the button of the HUD or the building that it speaks of. A building glides under
    // the camera until its arrow shows: till then its hint is asked for where the lesson asks, so that it does not
    // follow the glide.
    if (!target || (target->isBuilding && nodeAreas::areaOf(target->arrow) <= 0)) {
        return onSide;
    }
    const Rect& box = target->box;
    const engine::Size size = onSide.size;
    const float gap = scaled(kPlaceStep);
    Point origin = onSide.origin;
    switch (hintLocation_) {
    case HINT_TOP:
        origin = {box.midX() - size.width / 2, box.maxY() + gap};
        break;
    case HINT_BOTTOM:
        origin = {box.midX() - size.width / 2, box.minY() - gap - size.height};
        break;
    case HINT_LEFT:
        origin = {box.minX() - gap - size.width, box.midY() - size.height / 2};
        break;
    case HINT_RIGHT:
        origin = {box.maxX() + gap, box.midY() - size.height / 2};
        break;
    default:
        return onSide;
    }
    const Rect area = screen();
    origin.x = std::clamp(origin.x, area.minX(), std::max(area.minX(), area.maxX() - size.width));
    origin.y = std::clamp(origin.y, area.minY(), std::max(area.minY(), area.maxY() - size.height));
    return {origin, size};
}

std::optional<Rect> TutorialView::makeRoom(const HintPlacer& placer, const engine::Scene& scene,
                                           const HintPlacer::Target& target, const Rect& onSide,
                                           const HintPlacer::Papers& papers, bool columnsOnly, bool nearOnly) {
    // Only a window makes room, never the screen, a bar or a menu; and it tries once for each hint, once its arrow
    // stands, which it must leave as clear as it was.
    const Rect screenBox = screen();
    auto* window = const_cast<engine::Node*>(nodeAreas::windowOf(target.node, screenBox));
    engine::Node* parent = window ? window->parent() : nullptr;
    const Rect box = window ? window->worldBoundingBox() : Rect{};
    // Mends a read window that jumped under the reader's eyes for a later hint: it keeps its place for a hint that
    // finds a clear place around it, if farther off or over the columns at the screen's sides.
    if (!parent || window == target.node || !arrow_ || !arrow_->parent() ||
        (wasRead(window) && (columnsOnly || nearOnly)) ||
        nodeAreas::areaOf(box.intersection(screenBox)) < nodeAreas::areaOf(screenBox) * kRoomShare ||
        (roomTried_.first == hint_.get() && roomTried_.second == window)) {
        return std::nullopt;
    }
    roomTried_ = {hint_.get(), window};
    const std::vector<Rect> plates = HintPlacer::hudPlates(scene, this);
    const auto meets = [&](const Rect& at) {
        return std::count_if(plates.begin(), plates.end(), [&](const Rect& plate) { return at.intersects(plate); });
    };
    const long metBefore = meets(box);
    const ArrowPlacer::Cover arrowBefore = arrowCover();
    const Point start = window->position();
    const float startScale = window->scale();
    const Point centre = box.center();
    const float step = 2 * scaled(kPlaceStep);
    const bool wasMaking = std::exchange(makingRoom_, true);
    // Where the window would stand.
    const auto moved = [&](const Rect& area, float factor, Point shift) {
        const Point middle = centre + (area.center() - centre) * factor + shift;
        return Rect{{middle.x - area.size.width * factor / 2, middle.y - area.size.height * factor / 2},
                    {area.size.width * factor, area.size.height * factor}};
    };
    // First a place clear of the HUD's side columns as well, then one that leaves them alone to cover, as little
    // moved and shrunk as that takes: across first, within the band that the window stands in, and then smaller. At
    // each, the arrow takes its place beside the target as it would at rest there, and the hint is placed as it then
    // would be: where the window brings its own words or slots under the arrow, it tries on. A clear place within
    // reach of the target and out of the bar's row comes before the first clear one farther off or in it.
    std::optional<Rect> found;
    struct Placed {
        Point at;
        float scale;
        Rect place;
    };
    std::optional<Placed> farther;
    for (const bool columns : {true, false}) {
        if (!columns && columnsOnly) {
            break;
        }
        for (const float factor : kRoomScales) {
            // A window shrinks only for a hint that would cover what it must leave clear.
            if (nearOnly && factor != 1) {
                break;
            }
            for (int steps = 0; steps <= kRoomSteps && !found; ++steps) {
                for (const float way : {-1.f, 1.f}) {
                    const Point shift{way * step * static_cast<float>(steps), 0};
                    const Rect there = moved(box, factor, shift);
                    if ((factor == 1 && steps == 0) || (steps == 0 && way > 0) || there.minX() < screenBox.minX() ||
                        there.maxX() > screenBox.maxX() || meets(there) > metBefore) {
                        continue;
                    }
                    const Point at = parent->toLocal(parent->toWorld(start) + shift +
                                                     (centre - parent->toWorld(start)) * (1 - factor));
                    hudClearance::setPlace(*window, at, startScale * factor);
                    refreshArrow();
                    const std::optional<HintPlacer::Target> after = hintTarget();
                    if (!after || !arrow_ || !arrow_->parent() || !arrowCover().noMoreThan(arrowBefore)) {
                        continue;
                    }
                    const HintPlacer::Surroundings around = placer.surroundingsOf(scene, *this, &*after);
                    if (const Rect place = placer.place(around, besideTarget(onSide, &*after), papers, std::nullopt);
                        placer.leavesClear(around, place, papers, columns)) {
                        if (placer.standsNear(around, place) && !placer.standsInTheBarsRow(around, place)) {
                            found = place;
                            break;
                        }
                        if (!nearOnly && !farther) {
                            farther = Placed{at, startScale * factor, place};
                        }
                    }
                }
            }
            if (found) {
                break;
            }
        }
        if (found) {
            break;
        }
    }
    if (!found && farther) {
        hudClearance::setPlace(*window, farther->at, farther->scale);
        refreshArrow();
        found = farther->place;
    }
    if (!found) {
        hudClearance::setPlace(*window, start, startScale);
        refreshArrow();
    }
    makingRoom_ = wasMaking;
    return found;
}

bool TutorialView::wasRead(const engine::Node* window) const {
    return std::ranges::any_of(readWindows_, [&](const auto& each) { return each.get() == window; });
}

HintPlacer::Papers TutorialView::hintPapers(engine::Size full) {
    const bool button = hint_->getButton() && hint_->getButton()->parent()->isVisible();
    if (const std::optional<MeasuredPapers>& known = measuredPapers_;
        known && known->hint == hint_.get() && known->text == hint_->getLocId() && known->full == full &&
        known->button == button && known->screen == screen().size) {
        return known->papers;
    }
    // The layout's own first: narrower ones while the text fits them, then papers cut to the text.
    HintPlacer::Papers papers;
    for (size_t share = 0; share < std::size(kPaperShares); ++share) {
        const float width = full.width * kPaperShares[share];
        hint_->setBoxWidth(width);
        if (hint_->textFits()) {
            // Without a button the paper is no larger than its words need: a short hint on a short paper.
            papers.sizes.push_back(
                button ? engine::Size{width, full.height}
                       : engine::Size{std::min(width, hint_->snugWidth()), std::min(full.height, hint_->snugHeight())});
        } else if (share == 0) {
            // A text too long for the layout's paper makes it taller, as far as that takes.
            papers.sizes.push_back({full.width, button ? full.height : std::max(full.height, hint_->snugHeight())});
        } else {
            break;
        }
        papers.lines.push_back(hint_->lineCount());
    }
    papers.layoutPapers = papers.sizes.size();
    if (!button) {
        // Wider papers hold the text in fewer lines: of each number of lines, the narrowest paper that holds it in so
        // many, down to the narrowest share or to the first that would break a word.
        const float screenHeight = screen().size.height;
        const float narrowest = full.width * kNarrowestSnugShare;
        const auto heightAt = [&](float width) {
            hint_->setBoxWidth(width);
            return hint_->linesFit() ? hint_->snugHeight() : std::numeric_limits<float>::max();
        };
        for (float wide = std::min(full.width * kWidestSnugShare, screen().size.width); wide >= narrowest;) {
            const float height = heightAt(wide);
            if (height > screenHeight) {
                break;
            }
            float low = narrowest;
            float high = wide;
            if (heightAt(low) <= height) {
                high = low;
            }
            while (high - low > 1) {
                const float middle = (low + high) / 2;
                (heightAt(middle) <= height ? high : low) = middle;
            }
            papers.sizes.push_back({high, height});
            hint_->setBoxWidth(high);
            papers.lines.push_back(hint_->lineCount());
            wide = high - 1;
        }
    }
    measuredPapers_ = MeasuredPapers{hint_.get(), hint_->getLocId(), full, button, screen().size, papers};
    return papers;
}

void TutorialView::followHint() {
    if (!hint_) {
        return;
    }
    // Moving a window aside to make room for the hint places it itself.
    if (makingRoom_) {
        return;
    }
    ++hintFollows_;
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
        const HintPlacer::Surroundings around = HintPlacer(screen(), scaled(kPlaceStep)).glance(*scene, *this);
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

void TutorialView::followHintLater() {
    // The first time, the hint is placed again whatever has moved: a window may make room for it now.
    if (!std::exchange(hintSettled_, true)) {
        hintSurroundings_.clear();
    }
    followHint();
}

void TutorialView::hideHint() {
    unschedule(&TutorialView::followHintLater);
    if (const auto hint = std::exchange(hint_, nullptr)) {
        hint->removeFromParent();
    }
}
