#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "screens/map/states/MapWindowState.h"
#include "screens/post/PostView.h"

/// Keeps the mail window open over the map, on a chosen tab: the revenge book can open with a place filled in.
/// Every opening uses up what `init` prepared.
class MapStatePost : public MapWindowState {
public:
    using MapWindowState::MapWindowState;

    void init(int tab) { startTab_ = tab; }
    void init(int tab, engine::Point cell, std::string name);

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "MAP POST MODE"; }

private:
    void onReplyButtonPress(engine::Object* sender);
    void onActionButtonPress(engine::Object* sender);

    PostView* postView_ = nullptr;
    int startTab_ = PostView::kNewestTab;
    engine::Point revengePoint_;
    std::string revengeName_;
};
