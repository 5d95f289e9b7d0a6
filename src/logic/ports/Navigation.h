#pragma once

#include "logic/ports/Port.h"

class InterfaceAction;

/// Takes the player to another scene or scene state.
class Navigation : public Port<Navigation> {
public:
    /// Runs an action link in its target scene, going there first when another scene shows.
    virtual void switchAction(InterfaceAction* /*action*/) {}
    /// Opens the world map at a cell.
    virtual void showMapAt(int /*x*/, int /*y*/) {}
};
