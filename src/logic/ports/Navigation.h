#pragma once

#include "logic/ports/Port.h"

class InterfaceAction;

/// Takes the player to another scene or scene state.
class Navigation : public Port<Navigation> {
public:
    /// Runs an action link in its target scene, going there first when another scene shows.
    // TODO(startup): implement with LoadingView::switchAction(action), and install.
    virtual void switchAction(InterfaceAction* /*action*/) {}
    /// Opens the world map at a cell.
    // TODO(map): implement with LoadingView::showLoading to the map scene (next scene 2, state 0), with the command
    // gameCommand::GetJarData::create(x / 10, y / 10, no listener), the point (x, y) and the resource argument 1.
    virtual void showMapAt(int /*x*/, int /*y*/) {}
};
