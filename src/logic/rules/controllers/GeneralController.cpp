/*
 * Keeps a list of dead generals, rebuilt when GeneralModel announces new data, and on each timer
 * tick revives those whose time has come. Hiring goes through the app store or through a diamond
 * command, after which the model's hire flag is raised. The timer runs from construction until it
 * is stopped.
 */
#include "logic/rules/controllers/GeneralController.h"

#include "static.pb.h"

#include "logic/command/CityCommands.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/shop/AppStoreConnector.h"
#include "logic/model/shop/ResourceShopItem.h"
#include "logic/rules/models/BankModel.h"
#include "logic/rules/models/GeneralModel.h"

GeneralController::GeneralController(const std::shared_ptr<GeneralModel>& generals,
                                     const std::shared_ptr<BankModel>& bank)
    : generals_(generals), bank_(bank) {
    generals_->generalsUpdatedSignal.connect(this, &GeneralController::updateDeadGenerals);
    timer_.tickSignal.connect(this, &GeneralController::checkGeneralsRecovery);
    startServerTimeHandling();
}

// The model is shared and may outlive the controller, so its signal must let go of `this`; the
// timer is a member and goes with it.
GeneralController::~GeneralController() {
    generals_->generalsUpdatedSignal.disconnectAll(this);
}

void GeneralController::updateDeadGenerals() {
    dead_.clear();
    for (const int64_t id : generals_->collectGeneralDynamicIds()) {
        const auto general = generals_->findDynamicDataGeneral(id);
        // A dead general without a cooldown end is left out, so the timer does not revive it.
        if (general->is_dead() && general->cooldown_till() > 0) {
            dead_.push_back({id, general->cooldown_till()});
        }
    }
}

void GeneralController::checkGeneralsRecovery() {
    const int64_t now = ProcessCenter::now();
    // Walks a reversed copy, because recoveryGeneral emits a signal, and a listener that leads
    // back to updateDeadGenerals would change `dead_` in mid-loop.
    for (const DeadGeneral& general : std::vector(dead_.rbegin(), dead_.rend())) {
        if (general.recoveryTimeMs <= now) {
            generals_->recoveryGeneral(general.id);
        }
    }
}

void GeneralController::hireGeneral(int64_t generalId) {
    if (bank_->hasBankItem(cm::OT_GENERAL, generalId)) {
        hireGeneralForPremium(generalId);
    } else {
        hireGeneralForDiamonds(generalId);
    }
    generals_->updateHireInProgress(true);
}

void GeneralController::hireGeneralForDiamonds(int64_t generalId) {
    const int price = generals_->calculateGeneralDiamondPrice();
    gameCommand::HireGeneralCommand::createHireGeneralCommand(generalId, price)->execute(false);
}

void GeneralController::hireGeneralForPremium(int64_t generalId) {
    const auto* item = GeneralModel::findShopItem(generalId);
    if (item) {
        AppStoreConnector::prePayRequestWithPaymentInfo(item->id, false, item->priceMicrosText, item->currency);
    }
}
