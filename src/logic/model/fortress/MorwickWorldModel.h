#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "static.pb.h"

#include "logic/core/ListenerSet.h"
#include "logic/core/Numbers.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/fortress/MorwickModel.h"

/// Hears of the fortress event. A fortress is "added" and "removed" when it gains and loses its clan record.
class MorwickListenerInterface {
public:
    virtual void onAddMorwick(MorwickModel*) {}
    virtual void onUpdateMorwick(MorwickModel*) {}
    virtual void onRemoveMorwick(MorwickModel*) {}
    /// A new period of the same phase has begun.
    virtual void onPhaseChange() {}
    virtual void onUpdateMorwicksTotal() {}
    virtual void onUpdateMorwicksMy() {}

protected:
    ~MorwickListenerInterface() = default;
};

/// The clan-fortress event: its fortresses, and a repeating timetable of a fight and a peace phase, each cut into
/// equal periods.
class MorwickWorldModel : public engine::Object, public ProcessCenter::ServerTimeListener {
public:
    enum Phase { NO_PHASE = -1, PEACE = 0, FIGHT = 1 };
    using Fortresses = std::map<int64_t, engine::Ref<MorwickModel>>;

    /// Replaces all fortresses with bare locations.
    void updateWithTotalMorwickInfo(const pb::morwick::TotalMorwickInfo& info);
    void updateWithMorwickInfo(const pb::morwick::MorwickInfo& info);
    void updateWithMorwickInfoMas(const google::protobuf::RepeatedPtrField<pb::morwick::MorwickInfo>& infos);
    void updateWithUpdateMorwickInfo(const go::UpdateMorwickInfo& update);
    void onServerTime(int64_t) override { recalcPeriods(true); }

    /// By location id.
    const Fortresses& getMorwicks() const { return morwicksById_; }
    /// These three give null when there is none.
    MorwickModel* getMorwickById(int64_t locationId) const;
    MorwickModel* getActiveMorwickByTypeId(int64_t typeId) const;
    MorwickModel* getWinningMorwick() const;
    bool hasWinMorwicks() const { return getWinningMorwick() != nullptr; }
    const std::set<int64_t>& getTypeIds() const { return typeIds_; }
    /// The types in which the clan has a record, and how many it may have.
    const std::set<int64_t>& getActiveTypeIds() const { return activeTypeIds_; }
    int getActiveTypeCount() const { return static_cast<int>(activeTypeIds_.size()); }
    int getActiveTypeMax() const;

    Phase getPhase() const { return phase_; }
    int getPeriodIndex() const { return periodIndex_; }
    bool isLastPeriod() const { return isLastPeriod_; }
    int64_t getStartFightTimeMs() const { return startFightTimeMs_; }
    int64_t getStartPeaceTimeMs() const { return startPeaceTimeMs_; }
    int64_t getFinishTimeMs() const { return finishTimeMs_; }
    /// The end of the current phase: the start of the peace while fighting, the end of the cycle in peace.
    int64_t getPhaseEndTimeMs() const { return currentSpan().end; }
    /// The end of the current period.
    int64_t getNextAvailableEventTime() const;
    /// What the event's screen counts down to, or -1.
    int64_t getNextTime() const;

    /// A listener is not owned.
    void addListener(MorwickListenerInterface* listener) { listeners_.add(listener); }
    void removeListener(MorwickListenerInterface* listener) { listeners_.remove(listener); }

private:
    /// The stretch of the timetable that the current phase covers.
    struct Span {
        /// A span of no periods, or of a count below one from a broken timetable, has no length.
        int64_t periodLength() const { return periods <= 0 ? 0 : saturatedDifference(end, start) / periods; }

        int64_t start;
        int64_t end;
        int periods;
    };

    Span currentSpan() const;
    void clearMorwicks();
    void rollForward(int64_t now);
    void recalcPeriods(bool keepTimer);
    void onMorwicksUpdate() const;
    /// Both ask the server for the whole event; they are two so that each has its own timer.
    void updateEventState();
    void updateEventPhase();

    int64_t startFightTimeMs_ = 0;
    int64_t startPeaceTimeMs_ = 0;
    int64_t finishTimeMs_ = 0;
    int fightDivider_ = 1;
    int peaceDivider_ = 1;
    int periodIndex_ = -1;
    bool isLastPeriod_ = true;
    Phase phase_ = NO_PHASE;

    Fortresses morwicksById_;
    std::set<int64_t> activeTypeIds_;
    std::set<int64_t> typeIds_;
    ListenerList<MorwickListenerInterface> listeners_;
};
