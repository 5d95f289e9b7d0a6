#pragma once

#include "logic/ports/Port.h"

class InterfaceAction;

/// Takes the player to another scene or scene state.
class Navigation : public Port<Navigation> {
public:
    /// Runs an action link in its target scene, going there first when another scene shows.
    // TODO(startup): implement with LoadingView::switchAction(action), and install.
    virtual void switchAction(InterfaceAction* /*action*/) {}
};
