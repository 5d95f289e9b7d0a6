/*
 * Opens the target finder in the middle of the map screen and unhooks its close signal on leaving;
 * unlike the city state, it places the view itself and passes map handlers for shop and army.
 */
#include "screens/finder/MapStateThief.h"

#include "screens/finder/TargetFindView.h"
#include "screens/map/MapView.h"

void MapStateThief::onIn() {
    TargetFindView* view = TargetFindView::load();
    engine::Node* centre = mapView->getNodeScreenCenter();
    view->setIgnoresAnchor(false);
    view->setPosition({centre->contentSize().width / 2, centre->contentSize().height / 2});
    view->getCloseSignal().connect(this, &MapState::offInfo);
    view->setShopCallback({mapView, &MapView::onShopResClick});
    view->setArmyCallback({mapView, &MapView::onArmyClick});
    view->open(startTab_ == TargetFindView::kNone ? TargetFindView::kPlayers : startTab_);
    startTab_ = TargetFindView::kNone;
    holdWindow(view);
    centre->addChild(view);
    // Runs last, once open() has fitted the view to its page and the view hangs under centre.
    keepClearOfHud(*view);
}

void MapStateThief::onLeave() {
    if (auto* view = static_cast<TargetFindView*>(getWindow())) {
        view->getCloseSignal().disconnect(this, &MapState::offInfo);
    }
    MapWindowState::onLeave();
}
