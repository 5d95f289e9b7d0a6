/*
 * Forwards calls from the window framework to the city, army, bank, shop and static data code of
 * the client. It keeps no state: each call looks its target up again, so answers follow the
 * current city and the current static data.
 */
#include "logic/model/game/AdapterModel.h"

#include "logic/command/CityCommands.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "logic/model/shop/AppStoreConnector.h"
#include "logic/model/window/RootView.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/ArmyModel.h"
#include "logic/rules/models/BankModel.h"

namespace {

// The army of the current city whose price getDefencePrice reports.
constexpr int kDefenceArmyId = 0;

}  // namespace

void AdapterModel::setStateLook() {
    // Without a current root view there is no scene to reset, and the call does nothing.
    if (RootView* root = RootView::current()) {
        root->returnToLookState();
    }
}

std::string AdapterModel::getString(TextId id) const {
    return locString(id);
}

bool AdapterModel::isGeneralInArmyDefence(int64_t generalId) const {
    return Client::sharedInstance()->getModelsFacade()->getArmyModel()->isGeneralInArmyDefence(generalId);
}

pb::army::DefencePrice AdapterModel::getDefencePrice() const {
    const mclient::Army* army = Client::sharedInstance()->getCurCity()->getArmyById(kDefenceArmyId);
    // A city without this army yields a default message, so callers get a value and need no null
    // check.
    return army ? army->getDefencePrice() : pb::army::DefencePrice();
}

mclient::Army* AdapterModel::getArmyWithGeneral(int64_t generalId) const {
    for (mclient::Army* army : Client::sharedInstance()->getCurCity()->getArmyAttack()) {
        // The presence check comes first, so an army without a general is skipped before any id is
        // compared.
        if (army->hasGeneralId() && army->getGeneralId() == generalId) {
            return army;
        }
    }
    return nullptr;
}

bool AdapterModel::hasGeneralPremiumPrice(int64_t generalId) const {
    return Client::sharedInstance()->getModelsFacade()->getBankModel()->hasBankItem(cm::OT_GENERAL, generalId);
}

void AdapterModel::hireGeneralForDiamonds(int64_t generalId, int diamonds) {
    gameCommand::HireGeneralCommand::createHireGeneralCommand(generalId, diamonds)->execute();
}

// Starts the payment for the first shop item linked to this general and stops there, so one call
// never starts two payments. If no item matches, it returns without telling the caller.
void AdapterModel::hireGeneralForPremium(int64_t generalId) {
    for (const auto& [id, item] : StaticData::current().getResourceShopItems()) {
        // Both parts are needed, because spec is only compared as a general's id when the link is
        // of the general type.
        if (item.linked.type() == cm::OT_GENERAL && item.linked.spec() == generalId) {
            AppStoreConnector::prePayRequestWithPaymentInfo(item.id, false, item.priceMicrosText, item.currency);
            return;
        }
    }
}

bool AdapterModel::canSpeedupPvpArmy(int64_t startMs, int64_t finishMs) {
    return StaticData::current().canSpeedupPvpArmy(startMs, finishMs);
}

double AdapterModel::getGlobalDoubleByKey(int key) {
    return StaticData::current().getGlobalDoubleByKey(key);
}
