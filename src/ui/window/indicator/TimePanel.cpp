#include "ui/window/indicator/TimePanel.h"

#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/game/Model.h"

namespace {

constexpr int kUnitsShown = 2;

}  // namespace

void TimePanelManager::refresh() {
    const int64_t now = model_->getTimeModel()->getServerTime();
    // Both times come from the server, and can lie anywhere.
    const int64_t left = targetMs_ > now ? saturatedDifference(targetMs_, now) : 0;
    timeString_ = GraphicUtils::makeTimeFormatString(left, true, kUnitsShown, false);
}

void TimePanelManager::activate() {
    model_->getTimeModel()->addObserver(weak_from_this());
}

void TimePanelManager::processServerTimeUpdating(int64_t) {
    refresh();
    notifyObservers(&TimePanelManagerObserver::processTimeStringUpdating);
}

void TimePanel::bind(engine::Binder& layout) {
    layout.member("label", label_);
    layout.member("sprite", sprite_);
}

void TimePanel::processManagerAssignment() {
    observeManager();
    // A reused table cell must not show its previous row's time until the next tick.
    processTimeStringUpdating();
}
