#include "screens/army/info/ArmyInfoStates.h"

#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "screens/army/info/ArmyInfoWindowManager.h"

namespace {

/// The window's tab for the tab of a caller; the armies for any other.
int windowTabOf(ArmyCenterView::ArmyCenterState tab) {
    switch (tab) {
    case ArmyCenterView::STATE_EXPEDITIONS:
        return ArmyInfoWindowManager::kExpeditionsTab;
    case ArmyCenterView::STATE_CAMPS:
        return ArmyInfoWindowManager::kCampsTab;
    case ArmyCenterView::STATE_INFO:
        return ArmyInfoWindowManager::kUnitsTab;
    default:
        return ArmyInfoWindowManager::kArmiesTab;
    }
}

/// The state's id is the tab that the window opens on.
void openArmyWindow(ArmyCenterView::ArmyCenterState tab) {
    Game::getModel()->getWindowModel()->replaceState(
        std::make_shared<WindowState>(WindowState::ARMY, windowTabOf(tab)));
}

void closeArmyWindow() {
    Game::getModel()->getWindowModel()->removeState(WindowState::ARMY);
}

}  // namespace

void CityStateArmyCenter::onIn() {
    openArmyWindow(tab_);
}

void CityStateArmyCenter::onLeave() {
    closeArmyWindow();
}

void MapStateCommandCenter::onIn() {
    openArmyWindow(tab_);
}

void MapStateCommandCenter::onLeave() {
    closeArmyWindow();
}
