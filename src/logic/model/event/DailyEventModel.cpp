/*
 * Holds the kinds of daily events, the current events, the price of an extra one and the creation
 * times. Each change is stored first and its signal emitted afterwards, so a slot that reads the
 * model sees the new state. Lookups of unknown ids log an error and return null.
 */
#include "logic/model/event/DailyEventModel.h"

#include "logic/core/Logger.h"
#include "logic/model/GeometryDataConverter.h"

void DailyEventModel::updateDailyEventStatic(const Kinds& kinds) {
    for (const auto& kind : kinds) {
        // `emplace` does not overwrite, so of two kinds with the same id the first one stays.
        kinds_.emplace(kind->typeId, kind);
    }
}

std::shared_ptr<DailyEventStatic> DailyEventModel::getDailyEventStatic(int64_t typeId) const {
    if (const auto found = kinds_.find(typeId); found != kinds_.end()) {
        return found->second;
    }
    LOG_ERROR("Descriptor of daily event with typeId %lld was not found", static_cast<long long>(typeId));
    return nullptr;
}

std::shared_ptr<DailyEventDynamic> DailyEventModel::getDailyEventDynamic(int64_t id) const {
    for (const auto& event : events_) {
        if (event->id == id) {
            return event;
        }
    }
    LOG_ERROR("Instance of daily event with id %lld was not found", static_cast<long long>(id));
    return nullptr;
}

void DailyEventModel::updateDailyEventDynamicData(Events events, std::shared_ptr<Bill> price) {
    events_ = std::move(events);
    price_ = std::move(price);
    dynamicDataChanged.emit();
}

// Appends without comparing ids, and leaves the price as it is.
void DailyEventModel::addDailyEventVector(const Events& events) {
    events_.insert(events_.end(), events.begin(), events.end());
    dynamicDataChanged.emit();
}

void DailyEventModel::removeDailyEvent(int64_t id) {
    // `event` is a copy of the shared pointer, so the value being compared stays valid while
    // `std::erase` moves the elements.
    if (const auto event = getDailyEventDynamic(id)) {
        std::erase(events_, event);
        dynamicDataChanged.emit();
    }
}

void DailyEventModel::removeDailyEventForTarget(const std::shared_ptr<CoordinatePoint>& point) {
    for (const auto& event : events_) {
        if (event->targetCoordinates->x == point->x && event->targetCoordinates->y == point->y) {
            // Removing changes `events_`, so the loop must end here; only the first event at the
            // point is removed.
            return removeDailyEvent(event->id);
        }
    }
}

void DailyEventModel::updateQuantitativeDynamicData(std::vector<int64_t> creationTimes, uint8_t maxCount) {
    creationTimes_ = std::move(creationTimes);
    maxCount_ = maxCount;
    quantitativeDataChanged.emit();
}

void DailyEventModel::reset() {
    kinds_.clear();
    events_.clear();
    price_.reset();
    creationTimes_.clear();
    maxCount_ = 0;
    // Comes last, so that listeners find the model already empty. The `DailyEventMediator` uses it
    // to allow its requests again.
    wasReset.emit();
}
