/*
 * Declares the upgrade window, the view of one stat line, and the factory that names the window's
 * layout. The window is a managed view: its content comes as a BuildingUpgradeWindowGraphicsData,
 * and its buttons act through a BuildingUpgradeWindowController, so it holds no game rules itself.
 * The fields fall into a part for the picture, the stats and the new buildings, and a part with
 * one group of nodes for each state in the data.
 */
#pragma once

#include "logic/model/tutorial/TutorialNodeFilter.h"
#include "screens/building/upgrade/BuildingUpgradeWindowTable.h"
#include "ui/widget/window/TextureWindow.h"
#include "ui/window/AbstractWindowFactory.h"
#include "ui/window/BasicManagedView.h"
#include "ui/window/bill/PricePanel.h"
#include "ui/window/button/LabelButton.h"

namespace engine {
class NineSlice;
}

class BuildingUpgradeWindowController;

/// One stat line of the upgrade window.
class BuildingUpgradeWindowStat : public engine::Layer, public engine::LayoutOwner {
public:
    static constexpr char kLayout[] = "BuildingUpgradeWindowStat";

    // Name and value arrive as finished strings that the manager has formatted, so units,
    // percentages and durations are settled before this call.
    void render(const BuildingStatGraphicsData& stat);

private:
    void bind(engine::Binder& layout) override;

    engine::Ref<engine::SystemLabel> statNameLabel_;
    engine::Ref<engine::SystemLabel> statValueLabel_;
};

/// What the next level of a building costs and brings. It is drawn once, when it is bound.
class BuildingUpgradeWindow
    : public engine::Layer,
      public engine::LayoutOwner,
      public BasicManagedView<BuildingUpgradeWindowGraphicsData, BuildingUpgradeWindowController> {
private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void assignDataProcessing() override;
    // The base class asks for the controller to be attached through this hook; the work itself is
    // in connectViewController.
    void assignControllerProcessing() override { connectViewController(); }

    void renderStats();
    void renderNewBuildings();
    void fitStatsPanel();
    /// Narrows the window of a building without lines to its card over the panel of actions.
    void narrowToCard();
    void renderState();
    void connectViewController();
    void passNodeToSignal(TutorialNodeFilter filter, engine::Ref<engine::Node>& node);

    engine::Ref<TextureWindow> textureWindow_;
    engine::Ref<engine::Node> buildingCard_;
    engine::Ref<engine::NineSlice> buildingCardGround_;
    engine::Ref<engine::NineSlice> statsPanel_;
    engine::Ref<engine::Node> statsGroupNode_;
    engine::Ref<engine::SystemLabel> currentStatsTitleLabel_;
    engine::Ref<engine::Layer> currentStatsLayer_;
    engine::Ref<engine::SystemLabel> nextStatsTitleLabel_;
    engine::Ref<engine::Layer> nextStatsLayer_;
    engine::Ref<engine::SystemLabel> levelTitleLabel_;
    engine::Ref<engine::SystemLabel> levelCountLabel_;
    engine::Ref<engine::Layer> buildingGroupLayer_;
    engine::Ref<engine::Node> buildingCenterNode_;
    engine::Ref<engine::Layer> buildingLayer_;
    engine::Ref<engine::Layer> newBuildingsGroupLayer_;
    engine::Ref<engine::Layer> newBuildingsLayer_;

    // The groups below mirror the State enum of the graphics data, apart from NONE. Only the data
    // fields of the current state are filled, so a group must not be drawn from the data while
    // another state is set.
    engine::Ref<engine::NineSlice> statePanel_;
    engine::Ref<engine::Node> warningStateNode_;
    engine::Ref<engine::SystemLabel> warningStateLabel_;

    engine::Ref<engine::Node> capacityWarningStateNode_;
    engine::Ref<engine::SystemLabel> capacityWarningStateLabel_;
    engine::Ref<LabelButton> capacityWarningStateButton_;

    // This state has two price panels and two buttons, for the ordinary upgrade and for the
    // instant one; the slow state below has only the ordinary pair.
    engine::Ref<engine::Node> commonStateNode_;
    engine::Ref<PricePanel> commonStatePricePanel_;
    engine::Ref<engine::Sprite> commonStateTimeSprite_;
    engine::Ref<engine::SystemLabel> commonStateTimeLabel_;
    engine::Ref<LabelButton> commonStateUpgradeButton_;
    engine::Ref<PricePanel> commonStateInstantPricePanel_;
    engine::Ref<LabelButton> commonStateFastUpgradeButton_;

    engine::Ref<engine::Node> slowUpgradeStateNode_;
    engine::Ref<PricePanel> slowStatePricePanel_;
    engine::Ref<engine::Sprite> slowStateTimeSprite_;
    engine::Ref<engine::SystemLabel> slowStateTimeLabel_;
    engine::Ref<LabelButton> slowStateUpgradeButton_;

    // The price here is a plain label and not a PricePanel, because the data carries it as ready
    // text in fastPriceText.
    engine::Ref<engine::Node> fastUpgradeStateNode_;
    engine::Ref<engine::SystemLabel> fastUpgradeStateLabel_;
    engine::Ref<LabelButton> fastUpgradeStateButton_;

    // Members are destroyed in reverse order, so these two go before the node references above
    // them. Keep them last if they come to rely on those nodes.
    std::unique_ptr<BuildingUpgradeWindowTable> table_;
    std::unique_ptr<BuildingAnimationRenderer> renderer_;
};

class BuildingUpgradeWindowFactory : public AbstractWindowFactory<BuildingUpgradeWindow> {
private:
    std::string getLayoutFileName() override { return "BuildingUpgradeWindow"; }
    void registerNoWindowLoaders() override;
};
