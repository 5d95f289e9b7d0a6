#pragma once

#include "static.pb.h"

#include "logic/model/window/WindowManagerOld.h"
#include "ui/widget/window/ConfirmationPopup.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

/// Congratulates the player on a building's new level and lists its prizes. Its button, or the back key, claims them;
/// when the stores have no room for all of them it first asks, and the level waits while the player makes room. For as
/// long as it lives, it counts as the open confirmation window.
class NewBuildingLevelView : public ConfirmationPopup, public BackButtonInterface {
public:
    /// Framed, but without a parent.
    static NewBuildingLevelView* Load();
    ~NewBuildingLevelView() override;

    void keyBackClicked() override { onConfirmButtonPress(); }

    /// Once for each window.
    void setModel(const go::UpdateObject& levelUp);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void loadDetails();
    void onConfirmButtonPress();
    void onStorageAnswer(int tag);
    void claim();

    engine::Ref<engine::Button> confirmButton_;
    engine::Ref<engine::Label> levelLabel_;
    engine::Ref<engine::Layer> bgLayer_;
    engine::Ref<engine::Layer> prizeLayer_;
    engine::Ref<engine::Label> prizeHead_;

    go::UpdateObject levelUp_;
};

void registerLevelUp();
