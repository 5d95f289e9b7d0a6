#pragma once

#include <cstdint>
#include <limits>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/army/ArmyCenterProtocol.h"

class MapView;
class TimeLayer;

namespace engine {
class Sprite;
class SpriteBatch;
}  // namespace engine

/// The countdown that slides along one march line.
class ArmyMarch : public engine::Layer, public engine::LayoutOwner {
public:
    /// Which ends of a drawn segment lie in the jar.
    enum MarchType { kNeither = 0, kBoth = 1, kStartOnly = 2, kFinishOnly = 3 };

    static ArmyMarch* load();

    /// `startTime` and `endTime` are the server times of the segment's ends. A segment with one end clipped at the
    /// jar's border is passed at its middle.
    void setData(bool attack, int64_t startTime, int64_t endTime, engine::Point from, engine::Point to, MarchType kind);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    /// Slides from the share `ahead` of the way still to go, arriving 2 s before the army.
    void moveAlong(engine::Point from, engine::Point to, double ahead, double seconds);

    engine::Layer* layerHolder_ = nullptr;
    TimeLayer* timeLayerAttack_ = nullptr;
    engine::Layer* layerAttack_ = nullptr;
    TimeLayer* timeLayerReturn_ = nullptr;
    engine::Layer* layerReturn_ = nullptr;
};

/// The player's armies that are away, as lines of arrows from the city to the target and back, with circles at their
/// ends and crossed swords where they fight. Only the shown jar's cells are drawn; a line that leaves them is cut at a
/// box around the jar. Every change of the army centre draws it all again, and actions carry the motion meanwhile.
class MapArmyMarch : public engine::Layer, public mclient::ArmyCenterProtocol {
public:
    static constexpr int kNoOrigin = std::numeric_limits<int>::min();

    static MapArmyMarch* create();

    MapArmyMarch();
    ~MapArmyMarch() override;

    bool init() override;

    void onArmyUpdate(mclient::Army* army) override;
    void onArmyAdd(mclient::Army* army) override;
    void onArmyRemove(mclient::Army* army) override;

    /// Not held.
    MapView* getMapView() const { return mapView_; }
    void setMapView(MapView* view) { mapView_ = view; }
    /// The background's size in its own pixels.
    engine::Size getOriginSize() const { return originSize_; }
    void setOriginSize(engine::Size size) { originSize_ = size; }

    /// The jar's first cell; draws.
    void setCoordinates(int x, int y);
    bool isCurrentArea(int x, int y) const;
    /// The layer point of a cell. When the cell is outside the jar and `toward` inside, the line between them is cut
    /// at the box around the jar first. (-1, -1) as `toward` cuts nothing.
    engine::Point convertCoordinates(int x, int y, int towardX, int towardY) const;

    void updateView();
    void showArmy(const mclient::Army& army);
    void showPath(bool attack, engine::Point from, engine::Point to, int64_t startTime, int64_t blockTime,
                  int64_t endTime, ArmyMarch::MarchType kind);
    void showTarget(engine::Sprite* sprite, engine::Point point);
    engine::Sprite* createSwordsAnimation(engine::Point point);

    engine::Node* getTargetsLayer() const { return targetsLayer_; }
    engine::Node* getPathsLayer() const { return pathsLayer_; }
    engine::SpriteBatch* getSwordsBatch() const { return swordsBatch_; }
    engine::Node* getInfoLayer() const { return infoLayer_; }

private:
    /// A circle of that picture at the cell, or nothing when the picture is missing.
    void showCircle(const char* picture, int x, int y);

    int originX_ = kNoOrigin;
    int originY_ = kNoOrigin;
    engine::Layer* targetsLayer_ = nullptr;
    engine::Layer* pathsLayer_ = nullptr;
    engine::SpriteBatch* swordsBatch_ = nullptr;
    engine::Layer* infoLayer_ = nullptr;
    MapView* mapView_ = nullptr;
    engine::Size originSize_;
};
