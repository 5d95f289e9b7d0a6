/*
 * Entering this state puts an upgrade window state for the stored building into the window model,
 * then tells the tutorial that this window is shown.
 */
#include "screens/building/CityStateBuildingInfo.h"

#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/model/window/WindowModel.h"

void CityStateBuildingInfo::onIn() {
    Game::getModel()->getWindowModel()->replaceState(
        std::make_shared<WindowState>(WindowState::BUILDING_UPGRADE, buildingId_));
    TutorialStream::post(
        TutorialEvent::create(TutorialEventType::WINDOW_SHOWN)->setWindowName(tutorialWindow::kBuildingUpgrade));
}
