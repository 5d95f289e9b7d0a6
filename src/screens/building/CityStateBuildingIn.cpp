#include "screens/building/CityStateBuildingIn.h"

#include <optional>

#include "logic/command/MapCommands.h"
#include "logic/core/Logger.h"
#include "logic/model/city/Building.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/ContextMenuModel.h"
#include "logic/platform/SoundMgr.h"
#include "screens/building/menu/BuildingContextMenuState.h"
#include "screens/city/CityView.h"
#include "screens/map/teleport/TeleportTerms.h"
#include "ui/widget/alert/AlertBoxView.h"

namespace {

constexpr int kTeleportRefusedTag = 100;

/// The refusals that have a question of their own; the others are told by the teleport's terms.
std::optional<AlertPreset> teleportQuestion(cm::ErrorCodes code) {
    switch (code) {
    case cm::UNDER_ATTACK:
        return AlertPreset::TeleportPlaceTaken;
    case cm::ARMY_ON_THE_WAY:
        return AlertPreset::TeleportArmiesAway;
    case cm::WRONG_TARGET_LOCATION:
        return AlertPreset::TeleportFailed;
    default:
        return std::nullopt;
    }
}

}  // namespace

CityStateBuildingIn::CityStateBuildingIn(CityView* cityView) : CityState(cityView) {
    Router::sharedInstance()->addListener(this);
    setMessageFilter(true);
    setSelector(proto::RandomTeleport, &CityStateBuildingIn::onRandomTeleport);
}

void CityStateBuildingIn::onIn() {
    WindowManagerOld::current().registerWindow(this);
}

void CityStateBuildingIn::onLeave() {
    Game::getModel()->getContextMenuModel()->removeCurrentState();
    releaseTouch();
    WindowManagerOld::current().unregisterWindow(this);
}

void CityStateBuildingIn::onSelectBuilding(CityBuildingView* view) {
    if (!view) {
        return;
    }
    try {
        Game::getModel()->getContextMenuModel()->replaceState(std::make_shared<BuildingContextMenuState>(view));
    } catch (const std::runtime_error& error) {
        LOG_ERROR("Could not create context menu for object with type %ld. Reason: '%s'",
                  static_cast<long>(view->getObjectType()), error.what());
    }
    selected_ = view;
    cityView_->setTouchEnabled(true);
    SoundMgr::sharedInstance()->onIn(view->getObjectType());
}

void CityStateBuildingIn::gotoWarehouse() {
    cityView_->setState(CityStateId::Warehouse);
}

void CityStateBuildingIn::touchesBegan(const engine::TouchList& touches) {
    if (!selected_ || !selected_->getModel()->getBuildingType().couldbemoved()) {
        return;
    }
    for (const auto& touch : touches) {
        if (!captured_ && selected_->isTouchInside(*touch)) {
            cityView_->getZoomedLayer()->setTouchEnabled(false);
            captured_ = touch;
        }
    }
}

void CityStateBuildingIn::touchesEnded(const engine::TouchList& touches) {
    // The finger has not moved, so this is a tap, and one that the camera cannot report.
    if (holdsCapturedTouch(touches)) {
        offInfo();
    }
}

void CityStateBuildingIn::touchesCancelled(const engine::TouchList& touches) {
    if (holdsCapturedTouch(touches)) {
        releaseTouch();
    }
}

bool CityStateBuildingIn::holdsCapturedTouch(const engine::TouchList& touches) const {
    return captured_ && std::any_of(touches.begin(), touches.end(),
                                    [&](const auto& touch) { return touch->finger() == captured_->finger(); });
}

void CityStateBuildingIn::releaseTouch() {
    if (captured_) {
        captured_ = nullptr;
        cityView_->getZoomedLayer()->setTouchEnabled(true);
    }
}

bool CityStateBuildingIn::isSelected(const Building& building) const {
    return selected_ && selected_->getID() == building.getID();
}

void CityStateBuildingIn::onBuildingUpdate(Building* building) {
    if (isSelected(*building)) {
        onLeave();
        onIn();
        onSelectBuilding(selected_);
    }
}

void CityStateBuildingIn::onBuildingRemove(Building* building) {
    if (isSelected(*building)) {
        offInfo();
    }
}

void CityStateBuildingIn::onRandomTeleport(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::RandomTeleport_out>();
    if (!reply || envelope.requestNumber <= 0) {
        return;
    }
    if (reply->code() == cm::OK) {
        cityView_->showMap();
        return;
    }
    const std::optional<AlertPreset> question = teleportQuestion(reply->code());
    // Mends "No free place was found for your city. Try again?" told of every refusal: each has words of its own.
    if (!question) {
        // The city goes back to its look before the shop opens over it, which the look would close.
        const auto toShop = [this] {
            alertHandler();
            cityView_->onShopResClick(nullptr);
        };
        const int64_t itemId = reply->indata().has_itemid() ? reply->indata().itemid() : -1;
        AlertBox* alert = teleportTerms::tellRefusal(reply->code(), itemId, toShop);
        if (alert && !teleportTerms::refusedForDiamonds(reply->code())) {
            alert->buttonPressed.connect(this, &CityStateBuildingIn::alertHandler);
        }
        return;
    }
    if (reply->code() == cm::UNDER_ATTACK) {
        teleportTerms::askToStayAndDefend([this] { defendHandler(); });
        return;
    }
    AlertBox* alert = AlertBoxView::showAlertDefault(*question, {}, kTeleportRefusedTag);
    if (!alert) {
        return;
    }
    if (*question == AlertPreset::TeleportFailed) {
        // Mends a Yes that only closed the question "Try again?": it asks for the same teleport once more.
        alert->buttonPressed.connect([this, asked = reply->indata()] {
            alertHandler();
            // Mends a Yes that sent what the diamonds cannot pay, for the server to refuse: the shop comes first.
            const bool paidInDiamonds = !asked.has_itemid() || asked.itemid() < 0;
            if (paidInDiamonds && cityView_->noMoneyNoHoney(teleportTerms::randomTeleportPrice())) {
                return;
            }
            gameCommand::teleportAgain(asked);
        });
    } else {
        alert->buttonPressed.connect(this, &CityStateBuildingIn::alertHandler);
    }
}

void CityStateBuildingIn::defendHandler() {
    keyBackClicked();
    cityView_->showDefence();
}
