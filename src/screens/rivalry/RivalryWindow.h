#pragma once

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "screens/rivalry/RivalryRatingManager.h"
#include "screens/rivalry/RivalryWindowManager.h"
#include "ui/window/ManageableView.h"
#include "ui/window/button/SkinnableButton.h"

class DropDownPanel;
class LabelButton;
class LoadingSpinner;
class WindowBasisLayer;
class WindowTabPanelManager;

namespace engine {
class Label;
}

/// The rivalry window: how valor, souls and ranks work, every rank level with its rewards and holders, and the souls
/// rating of the player's group. Each tab shows one table; changing the tab builds the content anew.
class RivalryWindow : public engine::Layer,
                      public engine::LayoutOwner,
                      public ManageableView<RivalryWindowManager>,
                      public RivalryRatingManagerObserver,
                      public SkinnableButtonObserver {
public:
    ~RivalryWindow() override;

    void bind(engine::Binder& layout) override;
    /// A visit to a holder's city replaces the scene under the window: its state goes with it.
    void onExit() override;

    void startRefreshRatingInfoProcessing() override;
    void completeRefreshInfoProcessing() override {}
    void startRefreshRatingTableProcessing() override;
    void completeRefreshRatingTableProcessing() override;
    void handleClick(SkinnableButton* button) override;

private:
    void processManagerAssignment() override;
    void processManagerDeassignment() override;
    void refreshContent();
    void clearContent();
    void clearRatingTable();
    void renderContent();
    void renderRatingPage();
    void refreshUpdatePanel();
    void refreshRatingTable();
    bool showsRatingPage() const;
    void disconnectFromManagerSignals();

    engine::Ref<WindowBasisLayer> basisLayer_;
    engine::Ref<engine::Node> rankBodyLayer_;
    engine::Ref<engine::Node> rankTableLayer_;
    engine::Ref<engine::Node> ratingBodyLayer_;
    engine::Ref<engine::Node> ratingTableLayer_;
    engine::Ref<engine::Label> requirementsLabel_;
    engine::Ref<engine::Label> ratingPositionTitleLabel_;
    engine::Ref<engine::Label> ratingPositionValueLabel_;
    engine::Ref<LabelButton> ratingRefreshButton_;
    engine::Ref<LoadingSpinner> ratingRefreshSpinner_;
    engine::Ref<DropDownPanel> dropDownMenu_;
    std::weak_ptr<RivalryRatingManager> observedRating_;
    std::weak_ptr<WindowTabPanelManager> observedTabs_;
};
