/*
 * Connects the tutorial screens to the rest of the client. Registration makes the layout classes
 * and the city state known by name or id, hands the client its controller, and installs the hooks
 * through which other code reaches the tutorials.
 */
#include "screens/tutorial/TutorialScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "logic/model/Client.h"
#include "logic/ports/TutorialHooks.h"
#include "logic/rules/ControllersFacade.h"
#include "screens/city/CityStates.h"
#include "screens/tutorial/CityStateTutorial.h"
#include "screens/tutorial/EndTutorialView.h"
#include "screens/tutorial/TutorialControllerNew.h"
#include "screens/tutorial/TutorialLayer.h"
#include "screens/tutorial/TutorialPaperLayer.h"
#include "screens/tutorial/TutorialView.h"
#include "screens/tutorial/TutorialWindow.h"
#include "ui/window/TouchUtility.h"

namespace {

// Keeps no state of its own: each call goes to the shared layer, the overlay or the client's
// controller.
class ScreenTutorials : public TutorialHooks {
    void playTutorial() override { TutorialLayer::sharedController()->playTutorial(); }
    bool isEnded() const override { return TutorialLayer::sharedController()->isEnded(); }
    bool getIsPlayed() const override { return TutorialLayer::sharedController()->getIsPlayed(); }
    void enableOverlayTouches() override { TouchUtility::touchEnableRecursive(TutorialView::sharedInstance()); }

    // Both tutorials are reset, the built-in one and the chain from the static data. The layer's
    // own reset leaves its ended flag as it is.
    void reset() override {
        TutorialLayer::sharedController()->reset();
        Client::sharedInstance()->getControllersFacade()->getTutorialController()->reset();
    }
};

}  // namespace

void registerTutorial() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    // The same name that TutorialPaperLayer::Load() asks for, so the two must change together.
    registry.add<TutorialPaperLayer>("TutorialPaperLayer");
    registry.add<TutorialWindow>("TutorialWindow");
    registry.add<EndTutorialView>("EndTutorialView");
    CityStates::add<CityStateTutorial>(CityStateId::Tutorial);
    const Client* client = Client::sharedInstance();
    client->getControllersFacade()->setTutorialController(
        std::make_shared<TutorialControllerNew>(client->getModelsFacade()));
    // Comes last because the hooks' reset() uses the controller set just above.
    TutorialHooks::install<ScreenTutorials>();
}
