/*
 * Ties the bag window to the map state: entering pushes the INVENTORY window state, and leaving
 * removes it.
 */
#include "screens/inventory/MapStateInventory.h"

#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"

void MapStateInventory::onIn() {
    Game::getModel()->getWindowModel()->pushState(WindowState::INVENTORY);
}

void MapStateInventory::onLeave() {
    Game::getModel()->getWindowModel()->removeState(WindowState::INVENTORY);
}
