/*
 * Relays army news to the delegates and keeps the ids for which help was requested. That list
 * works as a single flag: one entry is enough to make every army count as waiting.
 */
#include "logic/model/army/ArmyCenter.h"

#include "engine/base/Log.h"
#include "logic/model/army/Army.h"

namespace mclient {

void ArmyCenter::onArmyUpdate(Army* army) {
    engine::trace("Update army signal (armyId = %d, cityId = %d, delegates count = %zu)", army->getID(),
                  army->getCityId(), delegates_.size());
    delegates_.notify([&](ArmyCenterProtocol& delegate) {
        engine::trace("Update army delegate call");
        delegate.onArmyUpdate(army);
    });
}

void ArmyCenter::onArmyAdd(Army* army) {
    delegates_.notify(&ArmyCenterProtocol::onArmyAdd, army);
}

void ArmyCenter::onArmyRemove(Army* army) {
    // Goes first, so delegates hear that the help request is over before they hear of the removal.
    delArmyForHelp(army->getID());
    delegates_.notify(&ArmyCenterProtocol::onArmyRemove, army);
}

void ArmyCenter::addArmyForHelp(int64_t armyId) {
    armiesWaitingHelp_.push_back(armyId);
    delegates_.notify(&ArmyCenterProtocol::onArmyHelpChange);
}

void ArmyCenter::delArmyForHelp(int64_t /*armyId*/) {
    // With no request open, delegates are not troubled.
    if (!armiesWaitingHelp_.empty()) {
        armiesWaitingHelp_.clear();
        delegates_.notify(&ArmyCenterProtocol::onArmyHelpChange);
    }
}

}  // namespace mclient
