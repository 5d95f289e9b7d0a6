#pragma once

#include "ui/widget/window/ConfirmationPopup.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

class CheckBox;
class PostViewUnitCell;

/// Congratulates the player at the end of the built-in tutorial and shows its reward, three hundred swordsmen, with
/// an offer to tell friends about it. Its button closes it and asks the server for the posting prize. For as long as
/// it lives, it counts as the open confirmation window.
class EndTutorialView : public ConfirmationPopup {
public:
    static constexpr int64_t kRewardUnit = 4993;
    static constexpr int kRewardCount = 300;

    /// Framed and filled, but without a parent: the opener places it.
    static EndTutorialView* Load();

    /// Closing runs the close handler, then leaves the parent.
    EndTutorialView() { leavesAfterCloseHandler_ = true; }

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
};
