/*
 * Entering this state replaces the window model's current state with the market.
 */
#include "screens/market/CityStateMarket.h"

#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"

void CityStateMarket::onIn() {
    Game::getModel()->getWindowModel()->replaceState(WindowState::MARKET);
}
