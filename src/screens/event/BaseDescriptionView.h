#pragma once

#include "engine/base/Invocation.h"
#include "engine/base/Ref.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class NineSlice;
}  // namespace engine
class AdvancedWindow;
class BaseDescriptionTable;
class RatingTopList;
class TargetFindView;

/// Explains a seasonal event: what it is, the target finder as help, and the top of the event's rating, one tab each.
/// It opens itself as a window over the running scene.
class BaseDescriptionView : public engine::Layer, public engine::LayoutOwner {
public:
    /// The layout gives the size.
    bool init() override { return true; }
    enum Tabs { TAB_DESCRIPTION = 0, TAB_THIEF = 1, TAB_TOP = 2 };
    enum DescriptionType { DESCRIPTION_SNOW = 0 };

    static BaseDescriptionView* Load();

    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }
    /// Any type but the first leaves the window empty.
    void loadDetails(int type);
    void onTabButtonPress(int tab);
    void onCloseButtonPress();

    AdvancedWindow* getWindow() const { return window_.get(); }
    RatingTopList* getTopList() const { return topList_; }

private:
    void bind(engine::Binder& layout) override;
    void onTabPress(engine::Object* sender);

    /// The window holds this view; a strong hold back would keep both alive.
    engine::Weak<AdvancedWindow> window_;
    engine::Invocation closeCallback_;

    TargetFindView* descriptionTableObjects_ = nullptr;
    BaseDescriptionTable* descriptionTableAdventures_ = nullptr;
    engine::NineSlice* tabLine_ = nullptr;
    engine::Layer* scrollObjects_ = nullptr;
    engine::Layer* scrollAdventures_ = nullptr;
    RatingTopList* topList_ = nullptr;
};
