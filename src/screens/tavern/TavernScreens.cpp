/*
 * Ties the tavern's city state, window layout and window factory to their ids, so that the tavern
 * state can produce a window.
 */
#include "screens/tavern/TavernScreens.h"

#include "screens/city/CityStates.h"
#include "screens/tavern/CityStateTavern.h"
#include "screens/tavern/TavernViewManager.h"
#include "screens/tavern/TavernWindow.h"
#include "ui/window/root/WindowRegistration.h"

void registerTavernScreens() {
    CityStates::add<CityStateTavern>(CityStateId::Tavern);
    engine::LayoutRegistry::instance().add<TavernWindow>("TavernWindow");
    // The capture is evaluated once, here, so windows opened later share one manager; Game's view
    // model has to exist already.
    setWindowRow(WindowState::TAVERN,
                 [manager = Game::getViewModel()->add<TavernViewManager>()](const std::shared_ptr<WindowState>&) {
                     TavernWindow* window = TavernWindow::load();
                     if (window) {
                         window->setViewModel(manager, GraphicsManager::getGraphicsManagerSharedInstance());
                     }
                     return window;
                 });
}
