#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Signal.h"

class Bill;
struct CoordinatePoint;

enum class DailyEventRarity { RARE = 0, UNCOMMON = 1, COMMON = 2 };

/// One kind of daily event.
struct DailyEventStatic {
    int64_t typeId = 0;
    int64_t towerTypeId = 0;
    DailyEventRarity rarity = DailyEventRarity::COMMON;
    /// Never null.
    std::shared_ptr<Bill> reward;
};

/// One current event.
struct DailyEventDynamic {
    int64_t id = 0;
    /// The `typeId` of its kind.
    int64_t questObjectId = 0;
    uint64_t attackTimeMs = 0;
    /// Never null.
    std::shared_ptr<CoordinatePoint> targetCoordinates;
};

/// The targets on the world map that the server generates for the player at a steady rate.
class DailyEventModel {
public:
    using Kinds = std::vector<std::shared_ptr<DailyEventStatic>>;
    using Events = std::vector<std::shared_ptr<DailyEventDynamic>>;

    /// The events or the price have changed.
    engine::Signal<> dynamicDataChanged;
    /// The creation times and the maximum count were replaced.
    engine::Signal<> quantitativeDataChanged;
    engine::Signal<> wasReset;

    /// A kind that is known already stays as it is.
    void updateDailyEventStatic(const Kinds& kinds);
    /// These two give null for an unknown id.
    std::shared_ptr<DailyEventStatic> getDailyEventStatic(int64_t typeId) const;
    std::shared_ptr<DailyEventDynamic> getDailyEventDynamic(int64_t id) const;

    Events getDailyEventDynamicVector() const { return events_; }
    /// The price of one more event at once; null until the server has named it.
    std::shared_ptr<Bill> getUpdateDailyEventsPrice() const { return price_; }
    void updateDailyEventDynamicData(Events events, std::shared_ptr<Bill> price);
    void addDailyEventVector(const Events& events);
    void addDailyEvent(std::shared_ptr<DailyEventDynamic> event) { addDailyEventVector({std::move(event)}); }
    void removeDailyEvent(int64_t id);
    void removeDailyEventForTarget(const std::shared_ptr<CoordinatePoint>& point);

    /// A server time for each slot, or 0 for one that needs no wait.
    std::vector<int64_t> getCreationDailyEventTimeVector() const { return creationTimes_; }
    uint8_t getMaxDailyEventCount() const { return maxCount_; }
    void updateQuantitativeDynamicData(std::vector<int64_t> creationTimes, uint8_t maxCount);

    /// Forgets everything, and emits only `wasReset`.
    void reset();

private:
    std::unordered_map<int64_t, std::shared_ptr<DailyEventStatic>> kinds_;
    Events events_;
    std::shared_ptr<Bill> price_;
    std::vector<int64_t> creationTimes_;
    uint8_t maxCount_ = 0;
};
