#pragma once

#include "engine/scene/Node.h"
#include "logic/model/window/MainView.h"

/// What the window framework needs of the node that `MainView` holds. The preloader, the city, the map and a guest
/// city derive from it.
class RootView {
public:
    virtual ~RootView() = default;

    /// Null without a root view, and for one that takes no windows.
    static RootView* current() { return dynamic_cast<RootView*>(MainView::sharedInstance()->getRootView()); }

    /// The parent of windows. Its origin is the middle of the screen.
    virtual engine::Node* getNodeScreenCenter() const = 0;
    /// Where a window that does not centre itself is put.
    virtual engine::Point getScreenCenterPoint() const { return {}; }
    /// The parent of the building context menu, which only the player's city has.
    virtual engine::Node* getContextMenuParent() { return nullptr; }
    /// Moves a window that has just been put up clear of what the screen shows around it.
    virtual void placeWindow(engine::Node& /*window*/) {}
    /// Leaves the state that opened a window. The city and the map call `setState(getStateLook())`.
    virtual void returnToLookState() {}
};
