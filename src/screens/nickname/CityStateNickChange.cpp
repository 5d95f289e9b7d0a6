/*
 * Registers the nickname window's layout and city state, and on entry creates the view, connects
 * its callbacks and centres its window over the city. init() has to supply the name before onIn(),
 * which copies it into the input box.
 */
#include "screens/nickname/CityStateNickChange.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/city/CityView.h"
#include "screens/nickname/NickChangeView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/widget/window/AdvancedWindow.h"

void registerNicknameScreen() {
    engine::LayoutRegistry::instance().add<NickChangeView>("NickChangeView");
    CityStates::add<CityStateNickChange>(CityStateId::NickChange);
}

void CityStateNickChange::onIn() {
    NickChangeView* view = NickChangeView::LOAD();
    view->setCloseCallback({this, &CityState::offInfo});
    view->setShopCallback({this, &CityStateNickChange::toShop});
    view->getNickTextinput()->setText(nick_);

    AdvancedWindow* window = view->getInfoWindow();
    window->setIgnoresAnchor(false);
    window->setAnchor({0.5f, 0.5f});
    cityView_->getNodeScreenCenter()->addChild(window);
    holdWindow(window);

    // The tutorial is given the view only after its window has been attached to the city's nodes.
    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateNickChange, view);
    TutorialLayer::sharedController()->playTutorial();
}

void CityStateNickChange::toShop(engine::Object* sender) {
    cityView_->onShopResClick(sender);
}
