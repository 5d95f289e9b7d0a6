/*
 * Drives the invader model from a repeating timer and answers lookups of camp types and picture
 * names. Each tick hands the current time to the model, and a rise in an invader's level drops the
 * army that ArmyModel holds for it. The lookups rest on a scan of the static camp types by invader
 * type.
 */
#include "logic/rules/controllers/InvaderController.h"

#include "logic/core/Logger.h"
#include "logic/core/StringUtils.h"
#include "logic/model/ProcessCenter.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/ArmyModel.h"
#include "logic/rules/models/InvaderModel.h"

InvaderController::InvaderController(const std::shared_ptr<ModelsFacade>& models) : models_(models) {
    createUpdateJarInvadersTimer();
    models_->getInvaderModel()->invaderLevelIncreasedSignal.connect(this, &InvaderController::clearCachedInvaderArmy);
}

InvaderController::~InvaderController() {
    // If the timer was already removed by hand, this call only logs an error.
    removeUpdateJarInvadersTimer();
    models_->getInvaderModel()->invaderLevelIncreasedSignal.disconnectAll(this);
}

void InvaderController::createUpdateJarInvadersTimer() {
    // Overwriting a live timer would lose the reference needed to stop and disconnect it.
    if (timer_) {
        LOG_ERROR("Can't create timer. Timer already exist.");
        return;
    }
    timer_ = TimerAs3::createTimerAs3(1.0f);
    timer_->tickSignal.connect(this, &InvaderController::updateJarInvaders);
    timer_->start();
}

void InvaderController::removeUpdateJarInvadersTimer() {
    if (!timer_) {
        LOG_ERROR("Can't remove timer. Timer must be instantiated.");
        return;
    }
    timer_->stop();
    timer_->tickSignal.disconnectAll(this);
    timer_ = nullptr;
}

void InvaderController::updateJarInvaders() {
    models_->getInvaderModel()->updateJarInvaders(ProcessCenter::now());
}

void InvaderController::clearCachedInvaderArmy(int64_t invaderId) {
    models_->getArmyModel()->deleteArmyForInvader(invaderId);
}

// The map is not keyed by invader type, hence the scan; the first match wins, and the result
// points at the map's entry.
const go::TowerType* InvaderController::getTowerType(int64_t invaderTypeId) const {
    for (const auto& [id, type] : StaticData::current().getCampTypeMap()) {
        if (type.invader_type_id() == invaderTypeId) {
            return &type;
        }
    }
    return nullptr;
}

const go::TowerType* InvaderController::getTowerTypeById(int64_t invaderId) const {
    const auto invader = models_->getInvaderModel()->findJarData(invaderId);
    return invader ? getTowerType(invader->type_id()) : nullptr;
}

// Base name "camp" and atlas index 3 give "camp_03.png"; without a camp type only "_03.png" is
// left.
std::string InvaderController::getBaseResourceNameInvader(int64_t invaderTypeId, int level) const {
    const go::TowerType* type = getTowerType(invaderTypeId);
    return stringFormat("%s_%02d.png", type ? type->baseresourcename().c_str() : "",
                        models_->getInvaderModel()->getAtlasIndexInvader(invaderTypeId, level));
}

// Without a camp type this is ".png", so callers can't detect that case by testing for an empty
// string.
std::string InvaderController::getClaimedResourceNameInvader(int64_t invaderTypeId) const {
    const go::TowerType* type = getTowerType(invaderTypeId);
    return (type ? type->emptyresourcename() : "") + ".png";
}
