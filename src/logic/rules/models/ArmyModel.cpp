/*
 * Keeps the latest army reported for each invader in a map, with signals for updates and
 * deletions, and answers from the current city's own armies whether a general leads one.
 */
#include "logic/rules/models/ArmyModel.h"

#include <algorithm>

#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"

namespace {

bool isLedBy(const mclient::Army* army, int64_t generalId) {
    return army && army->hasGeneralId() && army->getGeneralId() == generalId;
}

}  // namespace

// A new object replaces the old one, so a pointer handed out earlier still shows the old army. The
// map changes before the signal, so listeners already find the new one.
void ArmyModel::updateInvaderArmy(int64_t invaderId, const pb::army::Army& army) {
    invaderArmies_[invaderId] = std::make_shared<pb::army::Army>(army);
    invaderArmyUpdatedSignal.emit(invaderId, getArmyForInvader(invaderId));
}

std::shared_ptr<pb::army::Army> ArmyModel::getArmyForInvader(int64_t invaderId) const {
    const auto found = invaderArmies_.find(invaderId);
    return found == invaderArmies_.end() ? nullptr : found->second;
}

// The signal goes out even when no army was stored.
void ArmyModel::deleteArmyForInvader(int64_t invaderId) {
    invaderArmies_.erase(invaderId);
    invaderArmyDeletedSignal.emit(invaderId);
}

bool ArmyModel::isGeneralInArmyAttack(int64_t generalId) const {
    const auto armies = Client::sharedInstance()->getCurCity()->getArmyAttack();
    return std::any_of(armies.begin(), armies.end(), [&](const auto* army) { return isLedBy(army, generalId); });
}

bool ArmyModel::isGeneralInArmyDefence(int64_t generalId) const {
    return isLedBy(Client::sharedInstance()->getCurCity()->getArmyById(mclient::Army::kDefenceId), generalId);
}
