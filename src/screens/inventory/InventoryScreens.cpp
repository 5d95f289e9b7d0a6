#include "screens/inventory/InventoryScreens.h"

#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "screens/city/CityStates.h"
#include "screens/inventory/CityStateInventory.h"
#include "screens/inventory/InventoryEditWindow.h"
#include "screens/inventory/InventoryInfoWindow.h"
#include "screens/inventory/InventoryItemCell.h"
#include "screens/inventory/InventoryWindow.h"
#include "screens/inventory/TeleportCoordinatesWindow.h"
#include "ui/window/root/WindowRegistration.h"

namespace {

void chooseEdit(InventoryEditWindowManager& manager, const WindowState& state) {
    manager.setInventoryItemId(state.getId());
    if (const auto* edit = dynamic_cast<const InventoryEditWindowState*>(&state)) {
        manager.setInventoryEditType(edit->getEditType());
    }
}

/// An item that is gone by the time its window would open closes that window at once.
void registerInfoWindow() {
    engine::LayoutRegistry::instance().add<InventoryInfoWindow>("InventoryInfoWindow");
    setWindowRow(WindowState::INVENTORY_INFO,
                 [manager = Game::getViewModel()->add<InventoryInfoWindowManager>()](
                     const std::shared_ptr<WindowState>& state) -> engine::Layer* {
                     if (!manager->setInventoryItemId(state->getId())) {
                         Game::getModel()->getWindowModel()->removeState(state);
                         return nullptr;
                     }
                     return bindWindow(loadLayout<InventoryInfoWindow>("InventoryInfoWindow"), manager);
                 });
}

}  // namespace

void registerInventoryScreens() {
    CityStates::add<CityStateInventory>(CityStateId::Inventory);
    // TODO(map): MapStates::add<MapStateInventory>(MapStateId::Inventory), once the map scene has its states.

    engine::LayoutRegistry::instance().add<InventoryItemCell>(InventoryItemCell::kLayout);
    registerWindow<InventoryWindow, InventoryWindowManager>(WindowState::INVENTORY, "InventoryWindow");
    registerInfoWindow();
    registerWindow<InventoryEditWindow, InventoryEditWindowManager>(WindowState::INVENTORY_EDIT, "InventoryEditWindow",
                                                                    chooseEdit);
    registerWindow<TeleportCoordinatesWindow, TeleportCoordinatesWindowManager>(WindowState::TELEPORT,
                                                                                "TeleportCoordinatesWindow");
}
