#pragma once

#include <memory>

class MarketWindowManager;
class Model;

/// Carries out the presses of the market window.
class MarketWindowController {
public:
    MarketWindowController(std::shared_ptr<MarketWindowManager> manager, std::shared_ptr<Model> model)
        : manager_(std::move(manager)), model_(std::move(model)) {}

    void warehouseWoodItemPanelSelect();
    void warehouseOreItemPanelSelect();
    void warehouseGoldItemPanelSelect();
    void marketWoodItemPanelSelect();
    void marketOreItemPanelSelect();
    void marketGoldItemPanelSelect();
    /// Sends the exchange of the chosen pair and points; the button is enabled only while it can be made.
    void doButtonClick();
    void closeWindow();

private:
    std::shared_ptr<MarketWindowManager> manager_;
    std::shared_ptr<Model> model_;
};
