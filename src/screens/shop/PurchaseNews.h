#pragma once

#include "engine/scene/Node.h"

/// Tells, once a scene runs, of the purchases that the server delivered while the game was down, by the toasts that a
/// purchase brings as it comes. A scene holds one as its child.
class PurchaseNews : public engine::Node {
public:
    void onEnter() override;
    void onExit() override;
    /// Their notices may come while the scene already runs.
    void update(float seconds) override;
};
