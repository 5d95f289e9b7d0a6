#pragma once

#include "engine/scene/Node.h"

/// Puts nodes of the window framework into the current `RootView`.
class AdapterViewHelper {
public:
    static engine::Point getScreenCenter();
    /// For windows, which stack in the order of their arrival.
    static void addNodeCenterChild(engine::Node* node);
    /// For the building context menu.
    static void addSceneChild(engine::Node* node);
};
