/*
 * Registers the city state under its id, and the window's factory and manager under
 * WindowState::TEMPLE, which that state requests.
 */
#include "screens/temple/TempleScreens.h"

#include "screens/city/CityStates.h"
#include "screens/temple/CityStateTemple.h"
#include "screens/temple/TempleWindow.h"
#include "screens/temple/TempleWindowManager.h"
#include "ui/window/root/WindowRegistration.h"

void registerTempleScreens() {
    CityStates::add<CityStateTemple>(CityStateId::Temple);
    registerFactoryWindow<TempleWindowFactory, TempleWindowManager>(WindowState::TEMPLE);
}
