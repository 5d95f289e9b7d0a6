#pragma once

#include <map>
#include <vector>

#include "engine/input/Layer.h"
#include "screens/tutorial/GuideHelper.h"
#include "screens/tutorial/StatementParser.h"
#include "screens/tutorial/TutorialStep.h"

class CityBuildingView;
class CityView;
class MapLocationView;
class MapView;

/// Points animated arrows at buildings and at nodes of windows, can refuse touches outside their hint areas, and
/// records which kind of screen the player is on.
///
/// An angle is the direction from the target to its arrow, in degrees: 90 is above it, 180 to its left. There is one
/// arrow per id. It goes with its node, and 3 s after a timed arrow was added all of them go.
class GuideController : public engine::Layer {
public:
    static GuideController* sharedInstance();

    GuideController();

    /// Moves the overlay into the scene; null only takes it out, of a city or a map.
    void setCity(CityView* city);
    CityView* getCityView() const { return cityView_; }
    void setMap(MapView* map);
    MapView* getMapView() const { return mapView_; }
    void setNode(engine::Node* node) { currentLayer_ = node; }
    engine::Node* getCurrentLayer() const { return currentLayer_; }
    void setCurrentState(TutorialStep::GameState state, engine::Object* object = nullptr);
    TutorialStep::GameState getCurrentState() const { return currentState_; }
    engine::Object* getCurrentObject() const { return currentObject_; }
    /// The id of the hint area in which the last touch began: 0 for none, and -1 before the first touch.
    int& getLastTouchId() { return lastTouchId_; }
    const StatementParser& getStatParser() const { return statParser_; }

    /// See `GuideHelper::TouchRect`. The offset is in the artwork's units.
    void addArrow(double angle, engine::Node* layer, engine::Rect rect, int id, engine::Point offset, bool fixedRect,
                  bool blocking, bool timed);
    void addArrow(double angle, engine::Node* layer, engine::Point point, int id, bool timed);
    void addArrow(double angle, engine::Node* layer, engine::Point point, bool timed);
    /// Also turns the camera to the building; without `show` it does only that.
    void addArrowBuilding(double angle, CityBuildingView* building, int id, engine::Point offset, bool blocking,
                          bool show, bool timed);
    /// The same for a location of the world map.
    void addArrowMapObject(double angle, MapLocationView* location, int id, engine::Point offset, bool blocking,
                           bool show, bool timed);
    /// Arrows for every highlighting of an act: at the last building and the first camp that its query finds, and at
    /// the node that its selector names. The highlighting's id is theirs, so the later replaces the earlier.
    void addArrow(const TutorialStep::Act& act, bool timed);
    /// The same for a passing arrow that has no id and no hint area.
    void showArrowToBuilding(CityBuildingView* building);
    /// Takes away the passing arrows before they fade, for an arrow that a lesson shows: one arrow at a time.
    void removePassingArrows();

    void removeArrows();
    /// Whether an arrow points at something that is still there.
    bool hasArrows() const;
    /// Removes the layer's arrow of the lowest id.
    void removeArrowsFrom(const engine::Node* layer);

    /// Shades the hint areas.
    void debugTest();

    bool touchBegan(engine::Touch& touch) override;

private:
    void lookAt(const CityBuildingView& building) const;
    void dropOrphans();
    void erase(int id);
    void updateArrows(float seconds);
    void drawArrows();

    int lastTouchId_ = -1;
    StatementParser statParser_;
    std::map<int, GuideHelper::TouchRect> arrows_;
    engine::Weak<CityView> cityView_;
    engine::Weak<MapView> mapView_;
    engine::Weak<engine::Node> currentLayer_;
    TutorialStep::GameState currentState_ = TutorialStep::GameStateNone;
    engine::Weak<engine::Object> currentObject_;
    engine::Ref<engine::Node> debugLayer_;
    std::vector<engine::Weak<engine::Sprite>> passing_;
};
