/*
 * Passes what happens around the city screen to whoever must react. Touches, layer gestures and
 * building events go to currentState_, so the state that is active decides what they mean. Changes
 * in the model are handed to that state, to the HUD or to both, and replies to building requests
 * refresh the HUD alone. Both currentState_ and hud_ are used without a null check, so they have
 * to be set before the first event arrives.
 */
#include "engine/base/Log.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/window/WindowManagerOld.h"
#include "screens/city/CityHud.h"
#include "screens/city/CityView.h"
#include "screens/city/TutorialStatus.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/alert/AlertBoxView.h"

void CityView::touchesBegan(const engine::TouchList& touches) {
    currentState_->touchesBegan(touches);
}

void CityView::touchesMoved(const engine::TouchList& touches) {
    currentState_->touchesMoved(touches);
}

void CityView::touchesEnded(const engine::TouchList& touches) {
    currentState_->touchesEnded(touches);
}

void CityView::touchesCancelled(const engine::TouchList& touches) {
    currentState_->touchesCancelled(touches);
}

void CityView::backKeyPressed() {
    // The key closes one window per press. The quit question comes when there was nothing to
    // close, and its answer reaches alertHandler with the tag kQuit.
    if (!WindowManagerOld::current().closeCurrentWindow()) {
        AlertBoxView::showAlertDefault(AlertPreset::QuitGame, {this, &CityView::alertHandler}, kQuit);
    }
}

void CityView::onClicked(LayerPanZoom* layer, engine::Point point, int tapCount) {
    // The order gives a walker under the finger precedence over a finished craft, and both over
    // the state. The short circuit lets a tap be used once: after a successful collection neither
    // the craft nor the state hears of it.
    if (!collectFromWalkerAt(point) && !openFinishedCraftAt(point)) {
        currentState_->onClicked(layer, point, tapCount);
    }
}

void CityView::onMoved(LayerPanZoom* layer, engine::Point point) {
    currentState_->onMoved(layer, point);
}

void CityView::onTouchBegan(LayerPanZoom* layer, engine::Point point) {
    currentState_->onTouchBegan(layer, point);
}

void CityView::onMoveEnd(LayerPanZoom* layer, engine::Point point) {
    currentState_->onMoveEnd(layer, point);
}

void CityView::onSelectBuilding(CityBuildingView* view) {
    currentState_->onSelectBuilding(view);
}

void CityView::onSetBuilding(CityBuildingView* view) {
    currentState_->onSetBuilding(view);
}

void CityView::onMoveBuilding(CityBuildingView* view) {
    currentState_->onMoveBuilding(view);
}

// The defence army is refreshed here but not when an army is added or removed. The traces stand
// between the steps, so the last one in the log tells how far an update got.
void CityView::onArmyUpdate(mclient::Army* army) {
    engine::trace("Will city view update army");
    currentState_->onArmyUpdate(army);
    engine::trace("Update state");
    hud_->onUpdateArmyIndicator();
    engine::trace("Update army indicator");
    updateDefenceArmy();
    engine::trace("Did city view update army");
}

void CityView::onArmyAdd(mclient::Army* army) {
    currentState_->onArmyAdd(army);
    hud_->onUpdateArmyIndicator();
}

void CityView::onArmyRemove(mclient::Army* army) {
    currentState_->onArmyRemove(army);
    hud_->onUpdateArmyIndicator();
}

void CityView::onLogined() {
    // The city is asked from the client at each login, so the view is registered with the city
    // that is current then.
    Client::sharedInstance()->getCurCity()->setCityView(this);
}

void CityView::onAchievementUpdate(go::AchievementCounter counter) {
    currentState_->onAchievementUpdate(std::move(counter));
}

void CityView::updateByServerTime(int64_t serverTimeMs) {
    // The state and the HUD get the same timestamp.
    currentState_->updateByServerTime(serverTimeMs);
    hud_->updateByServerTime(serverTimeMs);
    // Decided anew with every time update, so the key starts to work at the first update after the
    // tutorials are completed.
    setBackKeyEnabled(TutorialStatus::areAllCompleted());
}

void CityView::onResAmountChange(cm::Resource resource, int64_t amount) {
    currentState_->onResAmountChange(resource, amount);
}

void CityView::onMaxResAmountChange(cm::Resource resource, int64_t maximum) {
    currentState_->onResMaxAmountChange(resource, maximum);
}

void CityView::onWorkerCountChange(int) {
    hud_->updateBuildingButton();
}

void CityView::onGarrisonCountChange(int cityId, int camps) {
    currentState_->onGarrisonCountChange(cityId, camps);
}

void CityView::onFinishCampCounterUpdate(int) {
    hud_->onUpdateArmyIndicator();
}

void CityView::onRequestCBPlace(const proto::CBPlaceBuilding_in&, cm::ErrorCodes) {
    // The error code is ignored here and in the handlers below: the stats are drawn again after a
    // refusal as well as after a success.
    hud_->updateUserStats();
}

void CityView::onRequestCBPlace(int, int) {
    hud_->updateUserStats();
}

void CityView::onRequestCBSpeedUp(int, int, cm::ErrorCodes) {
    hud_->updateUserStats();
}

void CityView::onRequestCBRemove(int, int, cm::ErrorCodes) {
    hud_->updateUserStats();
}

void CityView::onExchange(int cityId, cm::Resource resource, int64_t count, cm::ErrorCodes code) {
    currentState_->onExchange(cityId, resource, count, code);
}

void CityView::onFightEnd(const proto::FightEnd_ntfc_task&) {
    Client::sharedInstance()->getMyGuild()->addClanChestNotification();
}

void CityView::onFakeServerCollision(Router::FakeServerMessage code) {
    // There is no default case, so a code not listed shows nothing.
    switch (code) {
    case Router::LIGHT_SYNC:
        GraphicUtils::showMessage(nodeScreenCenter_, {}, "light synchronization", {130, 255, 39});
        break;
    case Router::HARD_SYNC:
    case Router::PREDICTED_COMMAND_DROPPED:
        GraphicUtils::showMessage(nodeScreenCenter_, {}, "hard synchronization(relogin?)", {255, 0, 0});
        break;
    case Router::COMMAND_DROPPED:
        GraphicUtils::showMessage(nodeScreenCenter_, {}, "not ready: try later", {0, 0, 255});
        break;
    }
}
