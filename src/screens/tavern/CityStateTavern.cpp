/*
 * On entry, asks the window model to replace its state with TAVERN.
 */
#include "screens/tavern/CityStateTavern.h"

#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"

void CityStateTavern::onIn() {
    Game::getModel()->getWindowModel()->replaceState(WindowState::TAVERN);
}
