#pragma once

#include "engine/base/Signal.h"

class Building;

/// Tells the window framework of changes to buildings.
class BuildingModelNew {
public:
    /// Emitted after each `Building::update`.
    engine::Signal<Building*> buildingChangedSignal;
};
