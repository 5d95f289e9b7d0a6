#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

/// Holds the node that stands for the running screen: the preloader, the city, the map or a guest city.
class MainView {
public:
    static MainView* sharedInstance();

    /// Null once that view is gone, so a view that dies late never takes its successor away.
    engine::Node* getRootView() const { return rootView_; }
    void setRootView(engine::Node* view) { rootView_ = view; }

private:
    engine::Weak<engine::Node> rootView_;
};
