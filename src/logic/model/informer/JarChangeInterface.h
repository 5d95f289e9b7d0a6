#pragma once

#include "common.pb.h"

class Building;

/// Hears of changes to the part of the world map that is loaded.
class JarChangeInterface {
public:
    virtual void onChangeLocation(const cm::Location&, cm::ActionType) {}
    virtual void onChangeProcesses(Building*) {}
    virtual void onFinishCampCounterUpdate(int /*finishedCamps*/) {}

protected:
    ~JarChangeInterface() = default;
};
