/*
 * Keeps the guide's arrows by id and holds each at its target while that moves. The various ways
 * to add an arrow end in one method, which records it, places it and starts two timers: one
 * attaches it a moment later, the other follows the target and counts down timed arrows. The same
 * records decide which touches pass. Targets may vanish at any time, so the methods that work
 * through the records with a target's layer first drop those that have lost it. Arrows that merely
 * pass over a building are kept apart and take no part in this.
 */
#include "screens/tutorial/GuideController.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/input/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "logic/core/Logger.h"
#include "logic/model/city/Building.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/map/MapView.h"
#include "screens/map/location/MapLocationView.h"
#include "screens/tutorial/GuideElementsFind.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/Metrics.h"

using engine::Point;
namespace action = engine::action;

namespace {

constexpr int kTouchPriority = kFirstTouchPriority + 30;
constexpr float kFollowSeconds = 1.f / 30;
constexpr float kAttachDelay = 0.1f;
constexpr float kFadeOutSeconds = 0.1f;
/// Fading in, and then standing.
constexpr float kPassingArrowSeconds = 3.2f;
constexpr float kLookBelowMiddle = 25;

// Nought degrees points right, {1, 0}, and 90 points up, {0, 1}.
Point directionOf(double degrees) {
    const float radians = engine::toRadians(static_cast<float>(degrees));
    return {std::cos(radians), std::sin(radians)};
}

// The arrow takes itself off its parent once faded, so callers can forget it as soon as this runs.
engine::IntervalAction* fadeAway() {
    return action::sequence({action::fadeTo(kFadeOutSeconds, 0), action::removeSelf()});
}

}  // namespace

// The static reference keeps the guide alive while it has no parent, as between two views. It is
// never destroyed, so nothing of it runs when the program exits.
GuideController* GuideController::sharedInstance() {
    [[clang::no_destroy]] static const auto guide = engine::makeRef<GuideController>();
    return guide;
}

GuideController::GuideController() {
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
}

// The guide is a child of the view it serves and has one parent at a time, so it leaves the old
// one first. The map is let go here, and the city in the counterpart below, so at most one of them
// is set. Null only detaches it.
void GuideController::setCity(CityView* city) {
    removeFromParent();
    currentLayer_.reset();
    mapView_.reset();
    cityView_ = city;
    if (city) {
        city->addChild(this);
    }
}

void GuideController::setMap(MapView* map) {
    removeFromParent();
    currentLayer_.reset();
    cityView_.reset();
    mapView_ = map;
    if (map) {
        map->addChild(this);
    }
}

void GuideController::setCurrentState(TutorialStep::GameState state, engine::Object* object) {
    currentState_ = state;
    currentObject_ = object;
}

void GuideController::addArrow(double angle, engine::Node* layer, engine::Rect rect, int id, Point offset,
                               bool fixedRect, bool blocking, bool timed) {
    // An id stands for one arrow, so a new one replaces the old. The old one goes even if the new
    // picture can't be made.
    erase(id);
    engine::Sprite* arrow = GuideHelper::createArrow(directionOf(angle));
    if (!arrow) {
        return;
    }
    // Only the offset is set here. Following moves the arrow by differences, so the offset stays
    // in its position for good.
    arrow->setPosition(offset * scaled(1));
    // The picture is unturned at 90 degrees, which gives 360 here. An angle of 0 gives 450, a
    // quarter turn, and 180 gives 270.
    arrow->setRotation(static_cast<float>(360 - (angle - 90)));
    arrows_[id] = {.rect = rect,
                   .layer = layer,
                   .arrow = arrow,
                   .angle = static_cast<int>(angle),
                   .blocking = blocking,
                   .fixedRect = fixedRect,
                   .timed = timed};
    // Places the arrow before it is attached, without using up any of its time.
    updateArrows(0);
    scheduleOnce(&GuideController::drawArrows, kAttachDelay);
    schedule(&GuideController::updateArrows, kFollowSeconds);
}

void GuideController::addArrow(double angle, engine::Node* layer, Point point, int id, bool timed) {
    addArrow(angle, layer, {point, {}}, id, {}, false, false, timed);
}

// Arrows added this way share id 0, so each replaces the one before.
void GuideController::addArrow(double angle, engine::Node* layer, Point point, bool timed) {
    addArrow(angle, layer, point, 0, timed);
}

void GuideController::addArrowBuilding(double angle, CityBuildingView* building, int id, Point offset, bool blocking,
                                       bool show, bool timed) {
    if (!cityView_) {
        LOG_ERROR("[GuideController] addArrowBuilding can't show arrow");
        return;
    }
    if (!building) {
        return;
    }
    // The city is moved to the building even when no arrow is to be shown.
    lookAt(*building);
    if (show) {
        const engine::Size size = building->getContentSize();
        // The box is in the building's own space, whose origin is at the middle of its foot: a
        // building 120 wide and 80 high gives x from -60 to 60 and y from 0 to 80. Being fixed,
        // the arrow becomes the building's child and moves with it.
        addArrow(angle, building, {{-size.width / 2, 0}, size}, id, offset, true, blocking, timed);
    }
}

void GuideController::addArrowMapObject(double angle, MapLocationView* location, int id, Point offset, bool blocking,
                                        bool show, bool timed) {
    if (!mapView_) {
        LOG_ERROR("[GuideController] addArrowMapObject can't show arrow");
        return;
    }
    if (!location) {
        return;
    }
    const engine::Size size = location->contentSize();
    mapView_->getPanZoomLayer()->correctLookTo(location->position() + Point{0, size.height / 2});
    if (show) {
        addArrow(angle, location, {{-size.width / 2, 0}, size}, id, offset, true, blocking, timed);
    }
}

// A highlighting may find a building, a camp and an element of the screen at once. They share its
// id, so the last arrow added is the one that stays. Of several buildings the last is taken, of
// several camps the first.
void GuideController::addArrow(const TutorialStep::Act& act, bool timed) {
    for (const TutorialStep::Highlighting& light : act.highlightings) {
        const std::vector<engine::Ref<Building>> buildings = statParser_.getBuildings(light.buildingQuery);
        if (!buildings.empty()) {
            addArrowBuilding(light.angle, GuideElementsFind::findBuildingView(buildings.back()), light.id, light.offset,
                             act.blocking, light.show, timed);
        }
        const std::vector<mclient::Location> camps = statParser_.getCamps(light.buildingQuery);
        // Checked here because a step may name camps while no map is open, which would otherwise
        // be logged as an error.
        if (!camps.empty() && mapView_) {
            addArrowMapObject(light.angle, GuideElementsFind::findMapObject(camps.front()), light.id, light.offset,
                              act.blocking, light.show, timed);
        }
        if (light.elementSelector.empty()) {
            continue;
        }
        engine::Node* node = GuideElementsFind::getElement(light.elementSelector);
        if (node && light.show) {
            addArrow(light.angle, node, GuideHelper::getRectFromLayer(node), light.id, light.offset, false,
                     act.blocking, timed);
        }
    }
}

// The building must not be null. This arrow isn't among the recorded ones, so it neither affects
// touches nor counts as shown by the guide, and it removes itself.
void GuideController::showArrowToBuilding(CityBuildingView* building) {
    lookAt(*building);
    if (engine::Sprite* arrow = GuideHelper::createArrow({0, 1})) {
        arrow->setPosition({0, building->getContentSize().height / 2});
        arrow->runAction(action::sequence({action::delay(kPassingArrowSeconds), fadeAway()}));
        building->addChild(arrow, kTopZOrder);
        // Arrows that have faded by themselves leave dead references behind, cleared here so that
        // the list doesn't grow.
        std::erase_if(passing_, [](const engine::Weak<engine::Sprite>& each) { return !each.lock(); });
        passing_.emplace_back(arrow);
    }
}

void GuideController::removePassingArrows() {
    for (const engine::Weak<engine::Sprite>& arrow : std::exchange(passing_, {})) {
        if (const engine::Ref<engine::Sprite> shown = arrow.lock()) {
            shown->removeFromParent();
        }
    }
}

// Aims a little below the building's middle: at a scale of 1, one 200 high is looked at 100 - 25 =
// 75 above its position. Does nothing without a city.
void GuideController::lookAt(const CityBuildingView& building) const {
    if (cityView_) {
        const Point up{0, building.getContentSize().height / 2 - scaled(kLookBelowMiddle)};
        cityView_->getZoomedLayer()->correctLookTo(building.position() + up);
    }
}

void GuideController::updateArrows(float seconds) {
    dropOrphans();
    bool expired = false;
    for (auto& [id, entry] : arrows_) {
        if (!entry.fixedRect) {
            entry.rect = GuideHelper::getRectFromLayer(entry.layer);
        }
        // A fixed arrow moves with its parent and is placed only when flagged, which clears the
        // flag. The others are placed on every tick. If the target's point goes from {100, 50} to
        // {110, 50}, the arrow moves by 10 from wherever its sway has brought it.
        if (std::exchange(entry.needsUpdate, false) || !entry.fixedRect) {
            const Point direction = directionOf(entry.angle);
            const Point point =
                entry.fixedRect ? GuideHelper::arrowPointAtObject(entry.rect, direction)
                                : GuideHelper::arrowPointAtBorder(GuideHelper::getRectFromTouchRect(entry), direction);
            // By the difference, which keeps the sway going.
            entry.arrow->setPosition(entry.arrow->position() + point - std::exchange(entry.position, point));
        }
        if (entry.timed) {
            entry.timeLeft -= seconds;
            expired = expired || entry.timeLeft <= 0;
        }
    }
    // One arrow running out takes all of them away, untimed ones too. This waits for the end of
    // the loop because it empties the map being walked.
    if (expired) {
        removeArrows();
    }
}

void GuideController::drawArrows() {
    dropOrphans();
    for (const auto& [id, entry] : arrows_) {
        // A fixed arrow's box is in its target's space, so it hangs on the target; the others hang
        // on the scene. Those that already have a parent are passed over, so one call serves all
        // arrows added since the last.
        Node* parent = entry.fixedRect ? entry.layer.get() : engine::Director::instance().runningScene();
        if (parent && !entry.arrow->parent()) {
            parent->addChild(entry.arrow, kTopZOrder);
        }
    }
}

void GuideController::removeArrows() {
    unschedule(&GuideController::updateArrows);
    // The records are emptied at once, so touches are no longer held back while the pictures still
    // fade.
    for (const auto& [id, entry] : std::exchange(arrows_, {})) {
        entry.arrow->runAction(fadeAway());
    }
}

bool GuideController::hasArrows() const {
    return std::ranges::any_of(arrows_, [](const auto& entry) { return entry.second.layer; });
}

// Takes away at most one arrow per call, even if several stand at the layer.
void GuideController::removeArrowsFrom(const engine::Node* layer) {
    const auto entry =
        std::find_if(arrows_.begin(), arrows_.end(), [&](const auto& each) { return each.second.layer == layer; });
    if (entry != arrows_.end()) {
        erase(entry->first);
    }
}

// Repeats until a pass removes nothing. With three arrows, two of them without a target, the count
// goes 3, 2, 1, and the third pass ends it. With no arrows the loop isn't entered.
void GuideController::dropOrphans() {
    for (size_t count = 0; count != arrows_.size();) {
        count = arrows_.size();
        removeArrowsFrom(nullptr);
    }
}

// An unknown id removes nothing. The following timer stops with the last arrow, so whoever adds
// one must start it after calling this, not before.
void GuideController::erase(int id) {
    if (const auto entry = arrows_.extract(id)) {
        entry.mapped().arrow->removeFromParent();
    }
    if (arrows_.empty()) {
        unschedule(&GuideController::updateArrows);
    }
}

// A touch within any arrow's area passes on to what lies there, and that arrow's id is remembered.
// Elsewhere a single blocking arrow is enough for the guide to claim the touch. So with a blocking
// arrow 1 and a plain arrow 2, a touch in the area of 2 still passes.
bool GuideController::touchBegan(engine::Touch& touch) {
    dropOrphans();
    lastTouchId_ = 0;
    bool blocked = false;
    for (const auto& [id, entry] : arrows_) {
        if (GuideHelper::getRectFromTouchRect(entry).contains(touch.location())) {
            lastTouchId_ = id;
            return false;
        }
        blocked = blocked || entry.blocking;
    }
    return blocked;
}

// Shades the areas where touches pass, as they are at the moment of the call. A further call
// replaces the shades of the one before.
void GuideController::debugTest() {
    if (debugLayer_) {
        debugLayer_->removeFromParent();
    }
    debugLayer_ = engine::create<engine::Layer>();
    engine::Director::instance().runningScene()->addChild(debugLayer_, kTopZOrder);
    for (const auto& [id, entry] : arrows_) {
        const engine::Rect area = GuideHelper::getRectFromTouchRect(entry);
        auto* shade = engine::create<engine::ColorLayer>(engine::Rgba{120, 120, 120, 100}, area.size);
        shade->setPosition(area.origin);
        debugLayer_->addChild(shade);
    }
}
