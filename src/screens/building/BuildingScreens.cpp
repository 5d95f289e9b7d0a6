/*
 * Ties the building screens to the registries that open them: city states by id, layouts by name,
 * the menu's controller in the view model, and two windows by window state. Both windows share one
 * manager type and learn their building through the same chooser.
 */
#include "screens/building/BuildingScreens.h"

#include "screens/building/CityStateBuildingIn.h"
#include "screens/building/CityStateBuildingInfo.h"
#include "screens/building/menu/ContextMenuController.h"
#include "screens/building/upgrade/BuildingInfoWindow.h"
#include "screens/building/upgrade/BuildingUpgradeWindow.h"
#include "screens/city/CityStates.h"
#include "ui/window/root/WindowRegistration.h"

namespace {

// The cast tells a preview state from a plain one, for which the manager gets the id with a null
// preview.
void chooseBuilding(BuildingUpgradeWindowManager& manager, const WindowState& state) {
    const auto* preview = dynamic_cast<const BuildingPreviewWindowState*>(&state);
    manager.setBuildingId(state.getId(), preview ? preview->getPreview() : nullptr);
}

}  // namespace

void registerBuildingScreens() {
    CityStates::add<CityStateBuildingIn>(CityStateId::BuildingIn);
    CityStates::add<CityStateBuildingInfo>(CityStateId::BuildingInfo);

    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<BuildingContextMenu>(BuildingContextMenu::kLayout);
    registry.add<BuildingStatCell>(BuildingStatCell::kLayout);
    Game::getViewModel()->add<ContextMenuController>();

    // This window comes from a factory class, the next one from its own class and a layout name.
    registerFactoryWindow<BuildingUpgradeWindowFactory, BuildingUpgradeWindowManager>(WindowState::BUILDING_UPGRADE,
                                                                                      chooseBuilding);
    registerWindow<BuildingInfoWindow, BuildingUpgradeWindowManager>(WindowState::BUILDING_INFO, "BuildingInfoWindow",
                                                                     chooseBuilding);
}
