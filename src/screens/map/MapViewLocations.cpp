#include "screens/map/MapView.h"

void MapView::onChangeLocation(const cm::Location& /*location*/, cm::ActionType /*action*/) {
    // TODO(map): the location's node and label; nothing while the jar waits for its background (no object layer).
}

void MapView::onClicked(LayerPanZoom* layer, engine::Point point, int taps) {
    // TODO(map): a tap on an invader opens its popup instead.
    currentState_->onClicked(layer, point, taps);
}

void MapView::updateInvaderHealth(int64_t /*invaderId*/) {
    // TODO(map): the popup's health of the invader.
}

void MapView::onAttackInvaderClick() {
    // TODO(map): the attack window for the selected invader's army.
}

void MapView::onReviewInvaderClick() {
    // TODO(map): the altar of the camp that holds the selected invader.
}

void MapView::showAttackWindowInvaderArmy(int64_t /*invaderId*/, std::shared_ptr<pb::army::Army> /*army*/) {
    // TODO(map): the army-attack state for the invader.
}

void MapView::closePopupInvader() {
    // TODO(map): disconnect the popup, and the look state.
}

void MapView::disconnectPopupInvaderSignals() {
    // TODO(map): the popup's health and countdown signals.
}
