#pragma once

#include <memory>

#include "engine/base/Signal.h"

class ContextMenuState;

/// Holds the building menu that is open, if any.
class ContextMenuModel {
public:
    /// Does nothing for null, or for the state that is current.
    void setState(std::shared_ptr<ContextMenuState> state);
    void removeCurrentState();
    void replaceState(std::shared_ptr<ContextMenuState> state);

    engine::Signal<std::shared_ptr<ContextMenuState>> showSignal;
    engine::Signal<std::shared_ptr<ContextMenuState>> hideSignal;

private:
    std::shared_ptr<ContextMenuState> current_;
};
