#include "screens/tutorial/CityStateTutorial.h"

#include "screens/city/CityView.h"
#include "screens/tutorial/TutorialWindow.h"

void CityStateTutorial::onIn() {
    if (TutorialWindow* window = TutorialWindow::load()) {
        holdWindow(window);
        window->setIgnoresAnchor(false);
        window->setPosition(cityView_->getScreenCenterPoint());
        cityView_->getNodeScreenCenter()->addChild(window);
    }
}

TutorialWindow* CityStateTutorial::getTutorialWindow() const {
    return dynamic_cast<TutorialWindow*>(getWindow());
}
