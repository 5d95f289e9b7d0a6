#pragma once

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "screens/army/info/ArmyInfoWindowManager.h"
#include "ui/window/ManageableView.h"

class LabelButton;
class WindowBasisLayer;

namespace engine {
class Label;
}

/// The army window: the frame with its four tabs, the header of the selected tab and one table of its rows, or of
/// the rows that explain an empty tab. Every change that the manager announces builds the table anew.
class ArmyInfoWindow : public engine::Layer,
                       public engine::LayoutOwner,
                       public ObservingView<ArmyInfoWindowManager, ArmyInfoWindowManagerObserver> {
public:
    void handleTabChange() override { refreshViewDependsSelectedTab(); }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void processManagerAssignment() override;
    void clearView();
    void refreshViewDependsSelectedTab();
    void fitStrengtheningButton();
    template <class Cell, class Row>
    void showTable(const std::vector<std::shared_ptr<Row>>& rows);

    engine::Ref<WindowBasisLayer> basisLayer_;
    engine::Ref<engine::Node> tableLayer_;
    engine::Ref<engine::Node> armyHeaderLayer_;
    engine::Ref<engine::Label> armyTitleLabel_;
    engine::Ref<engine::Label> armyCountLabel_;
    engine::Ref<engine::Label> armyStrengtheningLabel_;
    engine::Ref<LabelButton> armyStrengtheningButton_;
    /// The strengthening button as the layout sets it: its size and the right edge that it keeps as it widens.
    engine::Size strengtheningButtonSize_;
    float strengtheningButtonRight_ = 0;
    engine::Ref<engine::Node> expeditionHeaderLayer_;
    engine::Ref<engine::Label> expeditionTitleLabel_;
    engine::Ref<engine::Label> expeditionCountLabel_;
    engine::Ref<engine::Node> campHeaderLayer_;
    engine::Ref<engine::Label> campBesiegementLabel_;
    engine::Ref<engine::Label> campCaptivityLabel_;
    engine::Ref<engine::Node> infoHeaderLayer_;
    engine::Ref<engine::Label> infoReserveLabel_;
    engine::Ref<engine::Label> infoDefenceLabel_;
    engine::Ref<engine::Label> infoAttackLabel_;
    engine::Ref<engine::Label> infoHireLabel_;
};
