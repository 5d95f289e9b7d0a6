/*
 * Ties the army window into the game: the two states that open it, over the city and over the map,
 * the layouts of its row cells, and the window with its manager. It has to run before any of these
 * is asked for.
 */
#include "screens/army/info/ArmyInfoScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/army/info/ArmyExpeditionCell.h"
#include "screens/army/info/ArmyInfoRows.h"
#include "screens/army/info/ArmyInfoStates.h"
#include "screens/army/info/ArmyInfoWindow.h"
#include "screens/army/info/CampCaptureCell.h"
#include "screens/city/CityStates.h"
#include "screens/map/MapStates.h"
#include "ui/window/root/WindowRegistration.h"

void registerArmyInfoScreens() {
    CityStates::add<CityStateArmyCenter>(CityStateId::ArmyCenter);
    MapStates::add<MapStateCommandCenter>(MapStateId::CommandCenter);

    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<ArmyExpeditionCell>(ArmyExpeditionCell::kLayout);
    registry.add<CampCaptureCell>(CampCaptureCell::kLayout);
    registry.add<ArmyInfoCell>(ArmyInfoCell::kLayout);
    registry.add<ArmyUnitCell>(ArmyUnitCell::kLayout);
    // The base of these three cells has no kLayout, so only the subclasses, one to a tab, are
    // registered.
    registry.add<ArmyDescriptionCell>(ArmyDescriptionCell::kLayout);
    registry.add<ExpeditionDescriptionCell>(ExpeditionDescriptionCell::kLayout);
    registry.add<CampDescriptionCell>(CampDescriptionCell::kLayout);
    registerWindow<ArmyInfoWindow, ArmyInfoWindowManager>(WindowState::ARMY, "ArmyInfoWindow",
                                                          [](ArmyInfoWindowManager& manager, const WindowState& state) {
                                                              // The id is the tab index that openArmyWindow stored
                                                              // in the state.
                                                              manager.selectTab(static_cast<int>(state.getId()));
                                                          });
}
