/*
 * Keeps the fortress map and the event timetable in step with server messages and server time. A
 * total message refills the map and the times, and later records fill in or update single
 * fortresses. Both the total message and the clock's callback lead to recalcPeriods, which works
 * out phase and period for the current server time, registers for the next period boundary and,
 * after a change, schedules a request for a new total. Listeners hear of changes while they are
 * applied, so the order of notification and update matters in each method.
 */
#include "logic/model/fortress/MorwickWorldModel.h"

#include <algorithm>
#include <utility>

#include "engine/base/Scheduler.h"
#include "logic/command/FortressCommands.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/rules/StaticData.h"

namespace {

using Listener = MorwickListenerInterface;

/// The server gets this long to turn the period over before it is asked.
constexpr float kRefreshDelaySec = 2;

// Goes through std::invoke so that a lambda and a pointer to a member function both work as the
// predicate. The map is ordered by location id, so among several matches the lowest id wins.
template <class Predicate>
MorwickModel* firstOf(const MorwickWorldModel::Fortresses& fortresses, Predicate matches) {
    for (const auto& [id, fortress] : fortresses) {
        if (std::invoke(matches, *fortress)) {
            return fortress.get();
        }
    }
    return nullptr;
}

}  // namespace

void MorwickWorldModel::updateWithTotalMorwickInfo(const pb::morwick::TotalMorwickInfo& info) {
    activeTypeIds_.clear();
    typeIds_.clear();
    // A time or divider that the message leaves out keeps its last value, so a partial message
    // does not reset the timetable.
    startFightTimeMs_ = info.has_startfighttimems() ? info.startfighttimems() : startFightTimeMs_;
    startPeaceTimeMs_ = info.has_startpeacetimems() ? info.startpeacetimems() : startPeaceTimeMs_;
    finishTimeMs_ = info.has_finishtimems() ? info.finishtimems() : finishTimeMs_;
    fightDivider_ = info.has_fightdivider() ? info.fightdivider() : fightDivider_;
    peaceDivider_ = info.has_peacedivider() ? info.peacedivider() : peaceDivider_;

    clearMorwicks();
    for (const cm::Location& location : info.morwicks()) {
        const auto& fortress = morwicksById_[location.id()] = engine::makeRef<MorwickModel>();
        fortress->init(location);
        typeIds_.insert(fortress->getMorwickType().id());
    }
    // This runs before recalcPeriods, so in this callback the times are new while phase and period
    // index still come from the previous calculation.
    listeners_.notify(&Listener::onUpdateMorwicksTotal);
    recalcPeriods(false);
    // recalcPeriods ends with the same call but returns early without a finish time; this one
    // brings the win notice up to date in that case too.
    onMorwicksUpdate();
}

void MorwickWorldModel::clearMorwicks() {
    // The member is emptied before the first callback, so a listener that looks into the map finds
    // no old fortress there. The exchanged map lives until the loop ends and keeps the pointers
    // passed to listeners valid.
    for (const auto& [id, fortress] : std::exchange(morwicksById_, {})) {
        if (fortress->hasInfo()) {
            listeners_.notify(&Listener::onRemoveMorwick, fortress.get());
        }
    }
}

void MorwickWorldModel::updateWithMorwickInfo(const pb::morwick::MorwickInfo& info) {
    // For an unknown location the index operator inserts an empty reference, which the check below
    // then fills.
    engine::Ref<MorwickModel>& fortress = morwicksById_[info.location().id()];
    if (!fortress) {
        fortress = engine::makeRef<MorwickModel>();
    }
    // Must be read before init, which brings in the new record; it decides between "added" and
    // "updated" and whether the type ids are entered.
    const bool hadInfo = fortress->hasInfo();
    fortress->init(info);
    if (!hadInfo) {
        typeIds_.insert(fortress->getMorwickType().id());
        activeTypeIds_.insert(fortress->getMorwickType().id());
    }
    listeners_.notify(hadInfo ? &Listener::onUpdateMorwick : &Listener::onAddMorwick, fortress.get());
    onMorwicksUpdate();
}

void MorwickWorldModel::updateWithMorwickInfoMas(
    const google::protobuf::RepeatedPtrField<pb::morwick::MorwickInfo>& infos) {
    // Each record sends its own add or update call, and the closing notification comes once for
    // the whole batch, even an empty one.
    for (const pb::morwick::MorwickInfo& info : infos) {
        updateWithMorwickInfo(info);
    }
    listeners_.notify(&Listener::onUpdateMorwicksMy);
}

void MorwickWorldModel::updateWithUpdateMorwickInfo(const go::UpdateMorwickInfo& update) {
    const cm::Location& location = update.item().location();
    if (update.type() == cm::ADD || update.type() == cm::CHANGE) {
        updateWithMorwickInfo(update.item());
    } else if (update.type() == cm::REMOVE) {
        if (MorwickModel* fortress = getMorwickById(location.id())) {
            // Listeners are told first, while the fortress still has its old data; init then puts
            // it back to the bare location. The fortress itself stays in the map.
            listeners_.notify(&Listener::onRemoveMorwick, fortress);
            fortress->init(location);
        } else {
            LOG_ERROR("[MorwickWorldModel] remove morwick - not found %lld", static_cast<long long>(location.id()));
        }
    }
}

MorwickModel* MorwickWorldModel::getMorwickById(int64_t locationId) const {
    const auto found = morwicksById_.find(locationId);
    return found == morwicksById_.end() ? nullptr : found->second.get();
}

MorwickModel* MorwickWorldModel::getActiveMorwickByTypeId(int64_t typeId) const {
    return firstOf(morwicksById_, [typeId](const MorwickModel& fortress) {
        return fortress.hasInfo() && fortress.getMorwickType().id() == typeId;
    });
}

MorwickModel* MorwickWorldModel::getWinningMorwick() const {
    return firstOf(morwicksById_, &MorwickModel::isWin);
}

int MorwickWorldModel::getActiveTypeMax() const {
    return static_cast<int>(
        StaticData::current().getGlobalIntByKey(pb::constants::GlobalConstants::kMorwickUnderAttackFieldNumber));
}

// Before the first calculation the whole cycle counts as one period. The result depends on phase_,
// so recalcPeriods has to set the phase before it asks for the span.
MorwickWorldModel::Span MorwickWorldModel::currentSpan() const {
    switch (phase_) {
    case FIGHT:
        return {startFightTimeMs_, startPeaceTimeMs_, fightDivider_};
    case PEACE:
        return {startPeaceTimeMs_, finishTimeMs_, peaceDivider_};
    default:
        return {startFightTimeMs_, finishTimeMs_, 1};
    }
}

int64_t MorwickWorldModel::getNextAvailableEventTime() const {
    const Span span = currentSpan();
    // With a start of 200, an end of 260 and 3 periods, a period lasts 20, so index 1 ends at 200
    // + 2 * 20 = 240. The index is widened before the addition to keep the sum out of int range. A
    // period length of zero gives the start itself.
    return saturatedSum(span.start, saturatedProduct(int64_t{periodIndex_} + 1, span.periodLength()));
}

int64_t MorwickWorldModel::getNextTime() const {
    if (phase_ == FIGHT) {
        // While fighting, a purchased fortress makes the next period the target, unless this is
        // the last one; otherwise the countdown runs to the peace.
        const bool resupplied = !isLastPeriod_ && firstOf(morwicksById_, &MorwickModel::isPurchased);
        return resupplied ? getNextAvailableEventTime() : startPeaceTimeMs_;
    }
    return phase_ == PEACE ? finishTimeMs_ : -1;
}

void MorwickWorldModel::rollForward(int64_t now) {
    // Moves all three times by whole cycles until the finish lies after now. For times 0, 60 and
    // 100 and a now of 250, the cycle is 100 and the shift (150 / 100 + 1) * 100 = 200, which
    // gives 200, 260 and 300. At exactly 100 the shift is one cycle, as the finish already belongs
    // to the next one. The check for a positive cycle also prevents a division by zero.
    if (const int64_t cycle = saturatedDifference(finishTimeMs_, startFightTimeMs_);
        now >= finishTimeMs_ && cycle > 0) {
        const int64_t shift = saturatedProduct(saturatedDifference(now, finishTimeMs_) / cycle + 1, cycle);
        startFightTimeMs_ = saturatedSum(startFightTimeMs_, shift);
        startPeaceTimeMs_ = saturatedSum(startPeaceTimeMs_, shift);
        finishTimeMs_ = saturatedSum(finishTimeMs_, shift);
    }
}

void MorwickWorldModel::recalcPeriods(bool keepTimer) {
    ProcessCenter& clock = *Client::sharedInstance()->getProcessCenter();
    // A new total may have moved the boundaries, so the old registration is dropped before a new
    // one is made. The clock's own callback passes true and skips this.
    if (!keepTimer) {
        clock.removeListner(this);
    }
    if (finishTimeMs_ < 1) {
        LOG_ERROR("[MorwickWorldModel] not inited finishTime");
        return;
    }
    const int64_t now = clock.getServerTime();
    // Has to come before the phase is chosen, because it may move the start of the peace that now
    // is compared with.
    rollForward(now);

    const Phase previousPhase = std::exchange(phase_, now < startPeaceTimeMs_ ? FIGHT : PEACE);
    const Span span = currentSpan();
    const int64_t length = span.periodLength();
    // With a fight from 200 to 260 in 3 periods, a now of 250 gives 50 / 20 = 2, the last period.
    // A span without length counts as period 0.
    const int previousPeriod =
        std::exchange(periodIndex_, length > 0 ? static_cast<int>(saturatedDifference(now, span.start) / length) : 0);
    isLastPeriod_ = int64_t{periodIndex_} + 1 == span.periods;
    // A broken timetable has no next period, and would otherwise call back on every update.
    if (const int64_t next = getNextAvailableEventTime(); next > now) {
        clock.addListner(this, ProcessCenter::AT_TIME, next);
    }

    // The first calculation also passes this test, since phase and index start out as NO_PHASE and
    // -1.
    if (phase_ != previousPhase || periodIndex_ != previousPeriod) {
        Client::sharedInstance()->getGameNotificationCenter()->setIsNewFor(NT_MORWICK_TIME, true);
    }
    onMorwicksUpdate();

    engine::Scheduler& scheduler = engine::Scheduler::instance();
    // A phase change takes precedence: even if the index changed as well, only the request is
    // scheduled, and the resupply and onPhaseChange below are left to a new period within the same
    // phase.
    if (phase_ != previousPhase) {
        scheduler.schedule(this, &MorwickWorldModel::updateEventState, kRefreshDelaySec, 0);
    } else if (periodIndex_ != previousPeriod) {
        scheduler.unschedule(this, &MorwickWorldModel::updateEventState);
        scheduler.schedule(this, &MorwickWorldModel::updateEventPhase, kRefreshDelaySec, 0);
        for (const auto& [id, fortress] : morwicksById_) {
            fortress->resupply();
        }
        listeners_.notify(&Listener::onPhaseChange);
    }
}

void MorwickWorldModel::onMorwicksUpdate() const {
    GameNotificationCenter& notices = *Client::sharedInstance()->getGameNotificationCenter();
    const MorwickModel* won = phase_ == PEACE ? getWinningMorwick() : nullptr;
    // The notice needs a won fortress in peace time. It stays up while an award is waiting or more
    // periods follow, so in the last period it goes once there is no award; during a fight it is
    // removed.
    if (won && (won->hasAward() || !isLastPeriod_)) {
        notices.addNotice(NT_MORWICK_WIN);
    } else {
        notices.delNotice(NT_MORWICK_WIN);
    }
}

void MorwickWorldModel::updateEventState() {
    gameCommand::MorGetTotalList::create()->execute(false);
}

void MorwickWorldModel::updateEventPhase() {
    updateEventState();
}
