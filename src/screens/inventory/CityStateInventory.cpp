/*
 * Pushes the inventory window state when the city enters this state and removes it again when the
 * city leaves.
 */
#include "screens/inventory/CityStateInventory.h"

#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"

void CityStateInventory::onIn() {
    Game::getModel()->getWindowModel()->pushState(WindowState::INVENTORY);
}

void CityStateInventory::onLeave() {
    Game::getModel()->getWindowModel()->removeState(WindowState::INVENTORY);
}
