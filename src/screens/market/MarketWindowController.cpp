/*
 * Turns presses in the market window into calls on the manager, a game command or a change of the
 * window model. Warehouse panels set the source and market panels the target; the manager then
 * works out price and points.
 */
#include "screens/market/MarketWindowController.h"

#include "logic/command/MarketCommands.h"
#include "logic/core/Logger.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "screens/market/MarketWindowManager.h"

void MarketWindowController::warehouseWoodItemPanelSelect() {
    LOG_INFO("Select wood as source resource on market");
    manager_->setSelectedWarehouseResourceItem(cm::WOOD);
}

void MarketWindowController::warehouseOreItemPanelSelect() {
    LOG_INFO("Select ore as source resource on market");
    manager_->setSelectedWarehouseResourceItem(cm::ORE);
}

void MarketWindowController::warehouseGoldItemPanelSelect() {
    LOG_INFO("Select gold as source resource on market");
    manager_->setSelectedWarehouseResourceItem(cm::GOLD);
}

void MarketWindowController::marketWoodItemPanelSelect() {
    LOG_INFO("Select wood as result resource on market");
    manager_->setSelectedMarketResourceItem(cm::WOOD);
}

void MarketWindowController::marketOreItemPanelSelect() {
    LOG_INFO("Select ore as result resource on market");
    manager_->setSelectedMarketResourceItem(cm::ORE);
}

void MarketWindowController::marketGoldItemPanelSelect() {
    LOG_INFO("Select gold as result resource on market");
    manager_->setSelectedMarketResourceItem(cm::GOLD);
}

// The command carries only a price id and points. At a rate of 300 for 100, 2 points mean 600
// spent and 200 gained.
void MarketWindowController::doButtonClick() {
    LOG_INFO("Exchange button is pressed");
    gameCommand::MarketExchangeCommand::createMarketCommand(manager_->getCurrentPriceId(), manager_->getCurrentPoints())
        ->execute(false);
}

// Removes only the window's state; the chosen pair stays in the manager.
void MarketWindowController::closeWindow() {
    model_->getWindowModel()->removeState(WindowState::MARKET);
}
