/*
 * Opens the coordinate window in a frame at half the visible height when the state is entered, and
 * routes its close callback to offInfo.
 */
#include "screens/map/coordinates/MapStateCoordInput.h"

#include "engine/scene/Director.h"
#include "screens/map/MapView.h"
#include "screens/map/coordinates/CoordInputView.h"
#include "ui/widget/window/AdvancedWindow.h"

void MapStateCoordInput::onIn() {
    coordView_ = CoordInputView::LOAD();
    coordView_->setCloseCallback({this, &MapState::offInfo});
    AdvancedWindow* frame = showFramed(coordView_, mapView->getBottomScreenCenter());
    frame->setIgnoresAnchor(false);
    frame->setAnchor({0.5f, 0.5f});
    frame->setPosition({0, engine::Director::instance().visibleSize().height / 2});
    keepClearOfHud(*frame);
}

void MapStateCoordInput::onLeave() {
    MapWindowState::onLeave();
    // The getter would otherwise keep handing out the old window after the state has ended.
    coordView_ = nullptr;
}
