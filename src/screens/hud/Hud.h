/*
 * Declares the two views of the bar, which take their state from managers: Hud from a HudManager,
 * and each HudButton from a HudButtonManager. The bind overrides take the layout, and the
 * assignment overrides answer a manager that comes or goes.
 */
#pragma once

#include "screens/hud/HudManager.h"
#include "ui/window/button/IconButton.h"

class LabelIndicator;
struct TutorialNodeFilter;

/// A button of the bar, with a badge of each colour.
class HudButton : public SkinnableButton, public ManageableView<HudButtonManager> {
private:
    engine::Layer* getTintLayer() override { return this; }
    void bind(engine::Binder& layout) override;
    void processManagerAssignment() override;
    void processManagerDeassignment() override;

    // Null until set. The four colours match the indicators that HudButtonManager keeps.
    LabelIndicator* indicatorBlack_ = nullptr;
    LabelIndicator* indicatorGreen_ = nullptr;
    LabelIndicator* indicatorGray_ = nullptr;
    LabelIndicator* indicatorRed_ = nullptr;
};

/// The city's bar of buttons.
class Hud : public engine::Layer, public engine::LayoutOwner, public ManageableView<HudManager> {
public:
    void passNodeToTutorial(TutorialNodeFilter filter, engine::Ref<engine::Node>& node);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void processManagerAssignment() override;
    void processManagerDeassignment() override;

    // HudManager has a press handler for this button but no HudButtonManager, hence the different
    // type.
    engine::Ref<IconButton> diamondButton_;
    engine::Ref<HudButton> buildingButton_;
    engine::Ref<HudButton> armyButton_;
    engine::Ref<HudButton> inventoryButton_;
    engine::Ref<HudButton> defenceButton_;
    engine::Ref<HudButton> postButton_;
    engine::Ref<HudButton> notificationButton_;
};
