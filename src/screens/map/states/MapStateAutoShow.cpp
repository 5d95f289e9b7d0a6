#include "screens/map/states/MapStateAutoShow.h"

#include <algorithm>

#include "engine/base/Scheduler.h"
#include "screens/map/MapView.h"

MapStateAutoShow::MapStateAutoShow(MapView* mapView) : MapWindowState(mapView) {}

MapStateAutoShow::~MapStateAutoShow() {
    disactivate();
}

void MapStateAutoShow::activate() {
    engine::Scheduler::instance().schedule(this, &MapStateAutoShow::checkQuene, kCheckSeconds);
}

void MapStateAutoShow::disactivate() {
    engine::Scheduler::instance().unschedule(this, &MapStateAutoShow::checkQuene);
}

void MapStateAutoShow::checkQuene(float) {
    const WindowManagerOld& windows = WindowManagerOld::current();
    const auto& queue = windows.getAutoShowQueue();
    if (queue.empty() || !mapView->isInState(MapStateId::Look) || windows.hasOpenAlert() || windows.hasOpenWindow()) {
        return;
    }
    const auto next =
        std::find_if(queue.begin(), queue.end(), [this](Kind kind) { return handledTypes_.contains(kind); });
    if (next != queue.end()) {
        showType_ = *next;
        mapView->setState(*this);
    }
}

void MapStateAutoShow::onIn() {
    holdWindow(nullptr);
    // TODO(notice): take a drop from the country only where it is shown, so that none is lost. RARE_DROP: with
    // Country::getNextRareDropData, RareDrop::Load() with offInfo as its close callback and setDropData(drop), framed
    // by showFramed in the map's screen-centre node with its anchor (0.5, 0.5) counted, then startRotateLight().
    // EPIC_DROP, from hall level 4: with Country::getNextEpicDropEvent, EpicDropNotificationView::load(event) in the
    // map's bottom-centre node at (half its width, 0.7 of the visible height). It is not held, and its close changes
    // no state: by then the player may have opened something else.
    WindowManagerOld& windows = WindowManagerOld::current();
    windows.removeAutoShowWindows(showType_);
    windows.addAlreadyShow(showType_);
    if (!getWindow()) {
        offInfo();
    }
}

void MapStateAutoShow::onLeave() {
    MapWindowState::onLeave();
    showType_ = {};
}
