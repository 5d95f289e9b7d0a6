#pragma once

#include "engine/base/Invocation.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

class AdvancedWindow;
class CheckBox;
class PostViewUnitCell;

/// Congratulates the player at the end of the built-in tutorial and shows its reward, three hundred swordsmen, with
/// an offer to tell friends about it. Its button closes it and asks the server for the posting prize. For as long as
/// it lives, it counts as the open confirmation window.
class EndTutorialView : public engine::Layer, public engine::LayoutOwner {
public:
    static constexpr int64_t kRewardUnit = 4993;
    static constexpr int kRewardCount = 300;

    /// Framed and filled, but without a parent: the opener places it.
    static EndTutorialView* Load();

    EndTutorialView();
    ~EndTutorialView() override;
    bool init() override { return true; }

    /// Replaces the handler that closing runs before the window goes; null leaves it without one.
    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }
    /// Runs the close handler, then leaves the parent.
    void close();

    AdvancedWindow* getWindow() const { return window_; }
    CheckBox* getShareCheckBox() const { return shareCheckBox_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void loadDetails();
    void onConfirmButtonPress();

    engine::Ref<engine::Label> newRankHead_;
    engine::Ref<engine::Label> congratLabel1_;
    engine::Ref<engine::Label> congratLabel2_;
    engine::Ref<engine::Button> confirmButton_;
    engine::Ref<engine::Layer> bgLayer_;
    engine::Ref<CheckBox> shareCheckBox_;
    engine::Ref<engine::Layer> shareLayer_;
    engine::Ref<PostViewUnitCell> unitCell_;
    engine::Ref<engine::Node> iconNode_;
    engine::Weak<AdvancedWindow> window_;
    engine::Invocation closeCallback_;
};
