/*
 * Ties the barracks row, its unit button and the window to the names and the window state that
 * they are created from; the window's callback passes the state's id to the manager as the
 * building id.
 */
#include "screens/barracks/BarracksScreens.h"

#include "screens/barracks/BarracksCell.h"
#include "screens/barracks/BarracksWindow.h"
#include "ui/window/root/WindowRegistration.h"

void registerBarracksScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<BarracksCell>(BarracksCell::kLayout);
    registry.add<BarracksUnitButton>("BarracksUnitButton");
    registerWindow<BarracksWindow, BarracksWindowManager>(
        WindowState::BARRACKS, "BarracksWindow",
        [](BarracksWindowManager& manager, const WindowState& state) { manager.setBuildingId(state.getId()); });
}
