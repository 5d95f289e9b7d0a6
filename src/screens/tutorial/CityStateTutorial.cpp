#include "screens/tutorial/CityStateTutorial.h"

#include "screens/city/CityHud.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "screens/hud/HudButtons.h"
#include "screens/hud/ResourcePanelView.h"
#include "screens/hud/UserPanel.h"
#include "screens/tutorial/TutorialWindow.h"

namespace {

/// Between the window's foot and the bar's buttons, as the other windows over the city keep.
constexpr float kBarGap = 4;

}  // namespace

void CityStateTutorial::onIn() {
    if (TutorialWindow* window = TutorialWindow::load()) {
        holdWindow(window);
        window->setIgnoresAnchor(false);
        window->setPosition(cityView_->getScreenCenterPoint());
        cityView_->getNodeScreenCenter()->addChild(window);
        // Nearly as tall as a short screen, the window would stand over the counters above it and the bar's buttons
        // and badges under it: there it is a little smaller, in the middle or as near to it as they leave it.
        const CityHud& hud = cityView_->getHud();
        hudClearance::keepNearMiddle(*window,
                                     {.counters = {hud.getResourcePanel(), hud.getShieldBar(), hud.getUserPanel()},
                                      .bar = hudClearance::buttonsAlongFoot(hud)},
                                     kBarGap);
    }
}

TutorialWindow* CityStateTutorial::getTutorialWindow() const {
    return dynamic_cast<TutorialWindow*>(getWindow());
}
