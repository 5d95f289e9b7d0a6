/*
 * Declares the market window and the factory that builds it from its layout. The window gets its
 * data object and its controller in two separate steps, each of which connects its own signals.
 * Changes in the data come in through refresh, while presses go out from the widgets to the
 * controller, so the window itself decides nothing about an exchange.
 */
#pragma once

#include <string>

#include "screens/market/MarketWindowManager.h"
#include "ui/window/AbstractWindowFactory.h"
#include "ui/window/BasicManagedView.h"

class LabelButton;
class MarketResourceItemPanel;
class MarketSelectedResourceItemPanel;
class MarketWindowController;
class SliderBar;
class TextureWindow;

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// The market: the warehouse's wood, ore and gold on one side, the market's stock on the other, the rate of the
/// chosen pair, the points on a slider and the exchange button.
class MarketWindow : public engine::Layer,
                     public engine::LayoutOwner,
                     public BasicManagedView<MarketWindowDataObject, MarketWindowController> {
public:
    ~MarketWindow() override;

    void bind(engine::Binder& layout) override;

private:
    void assignDataProcessing() override;
    // Only the presses need the controller; what is drawn comes from assignDataProcessing.
    void assignControllerProcessing() override { connectViewController(); }

    void refresh();
    void renderPricePanelData();
    void renderExchangePreparationData();
    void renderExchangeAvailableData();
    void connectViewDataSignal();
    void disconnectViewDataSignal();
    void connectViewController();
    void disconnectViewController();

    engine::Ref<TextureWindow> textureWindow_;
    engine::Ref<engine::Label> descriptionLabel_;
    engine::Ref<engine::Label> warehouseTitleLabel_;
    engine::Ref<engine::Label> marketTitleLabel_;
    engine::Ref<engine::Label> warningLabel_;
    engine::Ref<MarketResourceItemPanel> warehouseWoodItemPanel_;
    engine::Ref<MarketResourceItemPanel> warehouseOreItemPanel_;
    engine::Ref<MarketResourceItemPanel> warehouseGoldItemPanel_;
    engine::Ref<MarketResourceItemPanel> marketWoodItemPanel_;
    engine::Ref<MarketResourceItemPanel> marketOreItemPanel_;
    engine::Ref<MarketResourceItemPanel> marketGoldItemPanel_;
    engine::Ref<engine::Sprite> priceIcon_;
    engine::Ref<engine::Label> priceRewardLabel_;
    engine::Ref<engine::Label> priceSpentLabel_;
    engine::Ref<MarketSelectedResourceItemPanel> warehouseSelectedResourcePanel_;
    engine::Ref<MarketSelectedResourceItemPanel> marketSelectedResourcePanel_;
    engine::Ref<SliderBar> choiceSliderBar_;
    engine::Ref<LabelButton> doButton_;
};

class MarketWindowFactory : public AbstractWindowFactory<MarketWindow> {
private:
    // The layout named here has to offer the members that MarketWindow::bind asks for.
    std::string getLayoutFileName() override { return "MarketWindow"; }
    void registerNoWindowLoaders() override;
};
