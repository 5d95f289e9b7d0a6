/*
 * Keeps the table of offer cards at the screen's centre while this state is active and takes it
 * down on leave. In between, a change in the model's offers rebuilds the cards, or closes the
 * state once no offer is left.
 */
#include "screens/offers/CityStateContextAction.h"

#include "logic/model/Client.h"
#include "logic/model/offer/ContextActionModel.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "screens/offers/ContextActionTable.h"

namespace {

ContextActionModel& offers() {
    return *Client::sharedInstance()->getContextActionModel();
}

}  // namespace

void CityStateContextAction::onIn() {
    table_ = engine::create<ContextActionTable>();
    table_->init();
    table_->setIgnoresAnchor(false);
    table_->setPosition(cityView_->getScreenCenterPoint());
    table_->getCloseSignal().connect(this, &CityState::clickClose);
    table_->loadActions();
    offers().actionsChanged.connect(this, &CityStateContextAction::updateStateAction);
    cityView_->getNodeScreenCenter()->addChild(table_);
    hudClearance::keepClear(*table_, cityView_->getHud());
}

void CityStateContextAction::onLeave() {
    offers().actionsChanged.disconnect(this, &CityStateContextAction::updateStateAction);
    // Emptied before the table is removed, so that whatever the removal sets off finds table_
    // null; the local reference keeps the table alive until this block ends.
    if (const engine::Ref<ContextActionTable> table = std::exchange(table_, nullptr)) {
        table->getCloseSignal().disconnect(this, &CityState::clickClose);
        table->removeFromParent();
    }
}

void CityStateContextAction::updateStateAction() {
    if (offers().getActionVector().empty()) {
        clickClose();
    } else if (table_) {
        table_->loadActions();
    }
}
