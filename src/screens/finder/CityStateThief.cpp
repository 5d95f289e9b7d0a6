/*
 * Opens the target finder when the city state is entered, wiring its close, shop and army actions
 * to the city, and unhooks the close signal on leaving.
 */
#include "screens/finder/CityStateThief.h"

#include "screens/city/CityView.h"
#include "screens/finder/TargetFindView.h"

void CityStateThief::onIn() {
    TargetFindView* view = TargetFindView::load();
    view->getCloseSignal().connect(this, &CityState::clickClose);
    view->setShopCallback({cityView_, &CityView::onShopResClick});
    view->setArmyCallback({cityView_, &CityView::showArmy});
    view->open(startTab_ == TargetFindView::kNone ? TargetFindView::kPlayers : startTab_);
    startTab_ = TargetFindView::kNone;
    showCentred(view);
}

void CityStateThief::onLeave() {
    // Null when no window is held; otherwise the signal is unhooked before the base state does its
    // own leaving.
    if (auto* view = static_cast<TargetFindView*>(getWindow())) {
        view->getCloseSignal().disconnect(this, &CityState::clickClose);
    }
    CityWindowState::onLeave();
}
