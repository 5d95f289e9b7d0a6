/*
 * Entering this city state replaces the window model's current state with WindowState::TEMPLE.
 */
#include "screens/temple/CityStateTemple.h"

#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"

void CityStateTemple::onIn() {
    Game::getModel()->getWindowModel()->replaceState(WindowState::TEMPLE);
}
