/*
 * Keeps two maps of shared invader instances and plays the jar's ones forward in time, with
 * maxima, rates and delays looked up in the level steps of each invader's type. The server's lists
 * fill or trim the maps; updateJarInvaders(nowMs) then goes through the jar, raising levels first
 * and healing second. Healing covers the span since lastJarUpdateTimeMs_, so that time moves on
 * only after the whole jar is done. The instances are shared with callers, so a change made here
 * shows through the pointers they hold.
 */
#include "logic/rules/models/InvaderModel.h"

#include <algorithm>
#include <cmath>

#include "logic/core/Numbers.h"

namespace {

constexpr double kMsPerHour = 3'600'000;

}  // namespace

pb::statvalue::StatValue InvaderModel::getStat(pb::statvalue::StatName name, int64_t typeId, int level) const {
    return findStat(name, findStaticData(typeId).level_steps(), level);
}

// The stat is the value over its divider, cut to a whole number: 255 with a divider of 2 gives
// 127. It is 0 when no step of that level has the stat.
int InvaderModel::getMaxHealthInvader(int64_t typeId, int level) const {
    return truncatedTo<int>(calculateStat(pb::statvalue::INVADER_HITPOINTS, typeId, level));
}

int InvaderModel::getInvaderHealthRegeneration(int64_t typeId, int level) const {
    return truncatedTo<int>(calculateStat(pb::statvalue::INVADER_REGENERATION_HP_PER_HOUR, typeId, level));
}

int InvaderModel::getAtlasIndexInvader(int64_t typeId, int level) const {
    for (const auto& step : findStaticData(typeId).level_steps()) {
        if (step.level() == level) {
            return step.atlasindex();
        }
    }
    return 0;
}

// Steps are searched in list order, so the first match wins even if a later step has a lower
// level.
int InvaderModel::getAggresivePhaseLevel(int64_t typeId) const {
    for (const auto& step : findStaticData(typeId).level_steps()) {
        for (const auto& stat : step.stats()) {
            if (stat.statname() == pb::statvalue::INVADER_PHASE && static_cast<int>(stat.value()) == kAggressivePhase) {
                return step.level();
            }
        }
    }
    return 0;
}

// Looks in the jar alone: an invader known only as a danger also gets kGonePhase.
int InvaderModel::getInvaderPhase(int64_t id) const {
    const auto invader = findJarData(id);
    return invader ? truncatedTo<int>(calculateStat(pb::statvalue::INVADER_PHASE, invader->type_id(), invader->level()))
                   : kGonePhase;
}

std::shared_ptr<InvaderModel::Instance> InvaderModel::find(const Instances& instances, int64_t id) {
    const auto found = instances.find(id);
    return found == instances.end() ? nullptr : found->second;
}

void InvaderModel::addMissing(Instances& instances, const RecordList<Instance>& invaders) {
    for (const Instance& invader : invaders) {
        // emplace leaves a known id untouched, so the old instance stays, and of duplicates in one
        // list the first counts.
        instances.emplace(invader.id(), std::make_shared<Instance>(invader));
    }
}

void InvaderModel::clearInapplicableData() {
    dangerInvaders_.clear();
    jarInvaders_.clear();
}

void InvaderModel::updateJarInvaders(const RecordList<Instance>& invaders) {
    jarInvaders_.clear();
    addMissing(jarInvaders_, invaders);
    jarInvadersUpdatedSignal.emit();
}

void InvaderModel::updateDangerInvaders(const RecordList<Instance>& invaders, cm::ActionType action) {
    if (action == cm::ADD) {
        addMissing(dangerInvaders_, invaders);
    } else if (action == cm::REMOVE) {
        for (const Instance& invader : invaders) {
            dangerInvaders_.erase(invader.id());
        }
    } else if (action == cm::CHANGE && !invaders.empty()) {
        return;
    }
    dangerInvadersUpdatedSignal.emit();
}

void InvaderModel::updateJarInvaders(int64_t nowMs) {
    // The ids are a copy, so a signal handler may change the map during the loop; an id that is
    // gone by then is skipped by both steps.
    for (const int64_t id : collectJarInvaderIds()) {
        // The level comes first, so that healing uses the new level's maximum and rate.
        increaseInvaderLevelIfNeeded(id, nowMs);
        regenerateHealthIfNeeded(id, nowMs);
    }
    lastJarUpdateTimeMs_ = nowMs;
}

void InvaderModel::increaseInvaderLevelIfNeeded(int64_t id, int64_t nowMs) {
    const auto invader = findJarData(id);
    if (!invader || !invader->has_next_level_timestamp() || nowMs < invader->next_level_timestamp()) {
        return;
    }
    const int64_t typeId = invader->type_id();
    // The damage is carried over, not the hitpoints: 70 of 100 is a damage of 30, which leaves 120
    // when the next maximum is 150.
    const int damage = getMaxHealthInvader(typeId, invader->level()) - invader->hitpoints();
    invader->set_level(invader->level() + 1);
    invader->set_hitpoints(getMaxHealthInvader(typeId, invader->level()) - damage);

    // Read at the new level, as the delay until the one after it. Without such a stat the
    // timestamp is cleared and growth ends.
    const double seconds = calculateStat(pb::statvalue::INVADER_UPGRADE_SECONDS, typeId, invader->level());
    if (seconds != 0) {
        // Counted from nowMs, not from the old timestamp, so a late call raises one level and the
        // next waits its full time.
        invader->set_next_level_timestamp(saturatedSum(nowMs, truncatedTo<int64_t>(seconds * 1000)));
    } else {
        invader->clear_next_level_timestamp();
    }
    invaderLevelIncreasedSignal.emit(id);
}

void InvaderModel::regenerateHealthIfNeeded(int64_t id, int64_t nowMs) {
    const auto invader = findJarData(id);
    if (!invader) {
        return;
    }
    const int fullHealth = getMaxHealthInvader(invader->type_id(), invader->level());
    // The first run has no earlier time to measure from and only sets one; otherwise the span
    // would reach back to time zero.
    if (lastJarUpdateTimeMs_ == 0 || invader->hitpoints() == fullHealth) {
        return;
    }

    double& remainder = regenerationRemainders_[id];
    const double hours = static_cast<double>(saturatedDifference(nowMs, lastJarUpdateTimeMs_)) / kMsPerHour;
    remainder += getInvaderHealthRegeneration(invader->type_id(), invader->level()) * hours;
    // At 10 hitpoints per hour, 3 minutes make 0.5: 1 is healed and -0.5 stays. The next 3 minutes
    // bring the remainder to 0 and heal nothing. The lower bound of 0 keeps a negative sum from
    // taking hitpoints away.
    const double healed = std::max(std::ceil(remainder), 0.0);
    remainder -= healed;
    invader->set_hitpoints(static_cast<int>(std::min<double>(invader->hitpoints() + healed, fullHealth)));
    if (invader->hitpoints() == fullHealth) {
        // At full health the debt is dropped, so that it does not delay healing after the next
        // damage.
        remainder = 0;
    }
    if (healed > 0) {
        invaderHealthRegeneratedSignal.emit(id);
    }
}
