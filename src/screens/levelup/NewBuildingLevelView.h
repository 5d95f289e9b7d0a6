#pragma once

#include "static.pb.h"

#include "engine/base/Invocation.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

/// Congratulates the player on a building's new level and lists its prizes. Only its button closes it, which claims
/// them. For as long as it lives, it counts as the open confirmation window.
class NewBuildingLevelView : public engine::Layer, public engine::LayoutOwner {
public:
    bool init() override { return true; }
    /// Framed, but without a parent.
    static NewBuildingLevelView* Load();

    ~NewBuildingLevelView() override;

    /// Once for each window.
    void setModel(const go::UpdateObject& levelUp);
    /// With a callback, removing the window is left to its target.
    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }
    void close();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void loadDetails();
    void onConfirmButtonPress();

    engine::Ref<engine::Button> confirmButton_;
    engine::Ref<engine::Label> levelLabel_;
    engine::Ref<engine::Layer> bgLayer_;
    engine::Ref<engine::Layer> prizeLayer_;
    engine::Ref<engine::Label> prizeHead_;

    go::UpdateObject levelUp_;
    engine::Invocation closeCallback_;
    bool opened_ = false;
};

void registerLevelUp();
