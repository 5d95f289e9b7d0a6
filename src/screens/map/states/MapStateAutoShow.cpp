/*
 * Polls the auto-show queue and turns a waiting drop into a visit to this state. Once activate has
 * run, checkQuene puts a kind into showType_ and makes the state current. Then onIn shows the
 * drop, takes its kind off the queue and leaves at once if it holds no window.
 */
#include "screens/map/states/MapStateAutoShow.h"

#include <algorithm>

#include "engine/base/Scheduler.h"
#include "screens/map/MapView.h"
#include "screens/notice/EpicDropNotificationView.h"
#include "screens/notice/RareDrop.h"
#include "ui/widget/window/AdvancedWindow.h"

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
    // A drop waits while the map is busy or a window or alert is open; the queue stays as it is
    // for the next check, 0.1 seconds later.
    if (queue.empty() || !mapView->isInState(MapStateId::Look) || windows.hasOpenAlert() || windows.hasOpenWindow()) {
        return;
    }
    // Finds the earliest kind that this state handles; other kinds stay queued and do not block
    // it.
    const auto next =
        std::find_if(queue.begin(), queue.end(), [this](Kind kind) { return handledTypes_.contains(kind); });
    if (next != queue.end()) {
        showType_ = *next;
        mapView->setState(*this);
    }
}

void MapStateAutoShow::onIn() {
    holdWindow(nullptr);
    // A drop is taken from the country only where it is shown, so that none is lost.
    if (showType_ == WindowManagerOld::RARE_DROP) {
        if (RareDrop* popup = RareDrop::loadNext({this, &MapState::offInfo})) {
            AdvancedWindow* frame = showFramed(popup, mapView->getNodeScreenCenter());
            frame->setIgnoresAnchor(false);
            frame->setAnchor({0.5f, 0.5f});
            popup->startRotateLight();
        }
    } else if (showType_ == WindowManagerOld::EPIC_DROP) {
        EpicDropNotificationView::showNext(mapView->getBottomScreenCenter());
    }
    WindowManagerOld& windows = WindowManagerOld::current();
    // Comes before offInfo, because onLeave resets showType_, and a kind left in the queue would
    // bring the state back at the next check.
    windows.removeAutoShowWindows(showType_);
    windows.addAlreadyShow(showType_);
    // No window is held for an epic drop, nor when no rare drop could be loaded.
    if (!getWindow()) {
        offInfo();
    }
}

void MapStateAutoShow::onLeave() {
    MapWindowState::onLeave();
    showType_ = {};
}
