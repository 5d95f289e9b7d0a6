/*
 * Turns the daily event model, the town hall's rarity weights and the server time into the texts
 * and slot rows that the window draws. refreshData rebuilds all of it when the model signals a
 * change and then emits dataChanged. Between refreshes a one-second timer drives updateEventTime,
 * which counts the remaining seconds down and rewrites only time texts. Both paths work on the
 * events and on remainingTimeVector_ as the last refresh left them, the latter indexed by slot.
 */
#include "screens/dailyevent/DailyEventWindowManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Logger.h"
#include "logic/core/Numbers.h"
#include "logic/core/TimerNew.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/AdapterModel.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/TimeModel.h"
#include "logic/rules/StaticData.h"
#include "screens/dailyevent/DailyEventWindowController.h"
#include "ui/window/bill/BillToGraphicsDataConverter.h"

namespace {

// Must stay one second, because updateEventTime takes 1 off the remaining seconds at each tick.
constexpr int64_t kTickMs = 1000;
constexpr int kTimeParts = 2;

constexpr int64_t kTitle = 43804682;            // "Daily events"
constexpr int64_t kEventCountTitle = 43795712;  // "Events:"
constexpr int64_t kEventTimeTitle = 43795703;   // "Next event in:"
constexpr int64_t kStartTimeTitle = 10632;      // "Attack"
constexpr int64_t kStartButton = 1066266;       // "Go to"
constexpr int64_t kRefreshTimeTitle = 40499100;
constexpr int64_t kPayTitle = 41957620;
constexpr int64_t kPayButton = 30100018;  // "Instantly"

std::string durationText(int64_t duration, bool inMilliseconds) {
    return GraphicUtils::makeTimeFormatString(duration, inMilliseconds, kTimeParts, false);
}

int starsOf(DailyEventRarity rarity) {
    switch (rarity) {
    case DailyEventRarity::RARE:
        return 3;
    case DailyEventRarity::UNCOMMON:
        return 2;
    case DailyEventRarity::COMMON:
        return 1;
    }
    // Reached by a value outside the three rarities; the row then shows no stars.
    return 0;
}

}  // namespace

DailyEventWindowManager::DailyEventWindowManager(const std::shared_ptr<Model>& model,
                                                 std::shared_ptr<ExternalService> externalService)
    : BasicViewManager(model),
      externalService_(std::move(externalService)),
      timer_(std::make_shared<TimerNew>(kTickMs, TimerNew::kEndless)->establishObservation()) {}

// The controller holds this manager by a shared pointer, so it is handed out and not stored here,
// where it would form a cycle. The manager itself must already be owned by a shared pointer for
// shared_from_this.
std::shared_ptr<DailyEventWindowController> DailyEventWindowManager::getViewController() {
    auto controller = std::make_shared<DailyEventWindowController>(shared_from_this(), model_, externalService_);
    controller->initialize();
    return controller;
}

// Both model signals lead to a full refresh, since the events and their limit together decide
// every row.
void DailyEventWindowManager::activateManager() {
    timer_->tickSignal.connect(this, &DailyEventWindowManager::updateEventTime);
    const auto events = model_->getDailyEventModel();
    events->dynamicDataChanged.connect(this, &DailyEventWindowManager::refreshData);
    events->quantitativeDataChanged.connect(this, &DailyEventWindowManager::refreshData);
}

// Mirrors activateManager: a signal connected there must be released here, or it keeps calling a
// manager that is no longer active.
void DailyEventWindowManager::deactivateManager() {
    timer_->tickSignal.disconnectAll(this);
    const auto events = model_->getDailyEventModel();
    events->dynamicDataChanged.disconnectAll(this);
    events->quantitativeDataChanged.disconnectAll(this);
}

std::string DailyEventWindowManager::localized(int64_t textId) const {
    return model_->getAdapterModel()->getString(textId);
}

// Takes and returns the values in the order rare, uncommon, common, as whole percentages. Weights
// of 1, 2 and 4 give 14.3 and 28.6, rounded up to 15 and 29, and common takes the remaining 56.
std::vector<int> DailyEventWindowManager::calculateRarityShares(double rare, double uncommon, double common) {
    // Bounded: a negative, infinite or NaN weight from the static data would make a share negative or undefined.
    const auto bounded = [](double weight) {
        // A quarter of the largest double leaves room for the sum of three such weights to stay
        // finite.
        return std::isnan(weight) ? 0.0 : std::clamp(weight, 0.0, std::numeric_limits<double>::max() / 4);
    };
    rare = bounded(rare);
    uncommon = bounded(uncommon);
    common = bounded(common);
    const double total = rare + uncommon + common;
    // With no weight at all there is nothing to divide by, so common gets the full 100.
    if (!(total > 0)) {
        return {0, 0, 100};
    }
    // Dividing before multiplying keeps a very large weight from overflowing.
    const int rareShare = static_cast<int>(std::ceil(rare / total * 100));
    const int uncommonShare = static_cast<int>(std::ceil(uncommon / total * 100));
    return {rareShare, uncommonShare, 100 - uncommonShare - rareShare};
}

// Order matters: events, limit and remaining times are read first, because the header and the
// cells are worked out from them.
void DailyEventWindowManager::refreshData() {
    data_->cells.clear();

    const DailyEventModel& events = *model_->getDailyEventModel();
    dailyEventDynamicVector_ = events.getDailyEventDynamicVector();
    updateDailyEventsPrice_ = events.getUpdateDailyEventsPrice();
    maxDailyEventCount_ = events.getMaxDailyEventCount();
    isFull_ = dailyEventDynamicVector_.size() >= maxDailyEventCount_;
    const int64_t now = model_->getTimeModel()->getServerTime();
    remainingTimeVector_.clear();
    for (const int64_t due : events.getCreationDailyEventTimeVector()) {
        // Milliseconds become whole seconds, rounded down: due at 61999 with now at 1000 leaves
        // 60. A time already past gives 0.
        remainingTimeVector_.push_back(now < due ? saturatedDifference(due, now) / 1000 : 0);
    }
    const City* city = Client::sharedInstance()->getCurCity();
    // Without a city or a hall the weights keep their former values, and the shares below are
    // computed from those.
    if (const Building* hall = city ? city->getHall() : nullptr) {
        rareWeight_ = hall->getStat(pb::statvalue::RARE_DAILY_EVENT_WEIGHT);
        uncommonWeight_ = hall->getStat(pb::statvalue::UNCOMMON_DAILY_EVENT_WEIGHT);
        commonWeight_ = hall->getStat(pb::statvalue::COMMON_DAILY_EVENT_WEIGHT);
    } else {
        LOG_ERROR("It is impossible to calculate daily events weight, because townhall not found");
    }

    data_->title = localized(kTitle);
    data_->eventCountTitle = localized(kEventCountTitle);
    data_->eventTimeTitle = localized(kEventTimeTitle);
    data_->eventCount =
        formatText("%d / %d", static_cast<int>(dailyEventDynamicVector_.size()), static_cast<int>(maxDailyEventCount_));
    const std::vector<int> shares = calculateRarityShares(rareWeight_, uncommonWeight_, commonWeight_);
    data_->rareRarity = formatText("%d%%", shares[0]);
    data_->uncommonRarity = formatText("%d%%", shares[1]);
    data_->commonRarity = formatText("%d%%", shares[2]);
    refreshDynamicHeader();

    // Runs over the slots and not the events, so events beyond the limit get no row. An event
    // whose static data is missing yields no cell, so a row's index can differ from its slot: if
    // slot 1 is skipped, the second row is slot 2. Hence each cell carries its slot.
    for (size_t slot = 0; slot < maxDailyEventCount_; ++slot) {
        auto cell = slot < dailyEventDynamicVector_.size() ? getActiveDailyEventCell(*dailyEventDynamicVector_[slot])
                                                           : getEmptyDailyEventCell(slot);
        if (cell) {
            cell->slot = slot;
            data_->cells.push_back(std::move(cell));
        }
    }
    // Comes last, because the window reads the title, header and cells as soon as it is told.
    data_->dataChanged.emit();
}

// A slot without an entry counts as having no time left.
int64_t DailyEventWindowManager::remainingTimeOfSlot(size_t slot) const {
    return slot < remainingTimeVector_.size() ? remainingTimeVector_[slot] : 0;
}

// Emits nothing; the caller signals once its other changes are done. The first free slot has the
// index equal to the number of events, so with two events the header shows the time of slot 2, the
// third one. When all slots are taken the old time text stays.
void DailyEventWindowManager::refreshDynamicHeader() {
    data_->isBelowMaximum = !isFull_;
    if (!isFull_) {
        data_->eventTime = durationText(remainingTimeOfSlot(dailyEventDynamicVector_.size()), false);
    }
}

// Returns null when the event's static data or its camp type is not found; refreshData then leaves
// the row out.
std::shared_ptr<DailyEventWindowCellData> DailyEventWindowManager::getActiveDailyEventCell(
    const DailyEventDynamic& event) const {
    const auto kind = model_->getDailyEventModel()->getDailyEventStatic(event.questObjectId);
    if (!kind) {
        return nullptr;
    }
    const go::TowerType* camp = StaticData::find(StaticData::current().getCampTypeMap(), kind->towerTypeId);
    if (!camp) {
        LOG_ERROR("Descriptor of tower type with typeId %lld was not found", static_cast<long long>(kind->towerTypeId));
        return nullptr;
    }
    auto cell = std::make_shared<DailyEventWindowCellData>();
    cell->isActive = true;
    cell->eventId = event.id;
    cell->iconName = camp->baseresourcename() + ".png";
    cell->title = localized(camp->title2id());
    cell->starCount = starsOf(kind->rarity);
    cell->startTimeTitle = localized(kStartTimeTitle);
    // The attack time is in milliseconds, unlike the remaining times, which are in seconds; the
    // flag tells durationText which.
    cell->startTime = durationText(static_cast<int64_t>(event.attackTimeMs), true);
    cell->startButtonText = localized(kStartButton);
    cell->reward = BillToGraphicsDataConverter().convertToReward(kind->reward);
    return cell;
}

std::shared_ptr<DailyEventWindowCellData> DailyEventWindowManager::getEmptyDailyEventCell(size_t slot) const {
    auto cell = std::make_shared<DailyEventWindowCellData>();
    const int64_t remaining = remainingTimeOfSlot(slot);
    cell->refreshTimeTitle = localized(kRefreshTimeTitle);
    cell->refreshTime = durationText(remaining, false);
    // Only the first free slot, and only while it still has to wait, offers the purchase. With two
    // events out of four that is slot 2; slot 3 just shows its time.
    if (slot == dailyEventDynamicVector_.size() && remaining > 0) {
        cell->isPayable = true;
        cell->payTitle = localized(kPayTitle);
        cell->payButtonText = localized(kPayButton);
        cell->price = updateDailyEventsPrice_;
    }
    return cell;
}

// Counts down from the stored seconds without asking for the server time; the next refreshData
// works them out afresh. With every slot taken there is no countdown to show.
void DailyEventWindowManager::updateEventTime() {
    if (dailyEventDynamicVector_.size() >= maxDailyEventCount_) {
        return;
    }
    for (int64_t& remaining : remainingTimeVector_) {
        // Stops at 0, so a slot whose event is late does not show a negative time.
        remaining = std::max<int64_t>(remaining - 1, 0);
    }
    refreshDynamicHeader();
    for (const auto& cell : data_->cells) {
        if (!cell->isActive) {
            // Looked up by the cell's own slot, since its place in the list may differ. The text
            // must be set before the signal, as the row reads it at once.
            cell->refreshTime = durationText(remainingTimeOfSlot(cell->slot), false);
            cell->timeChanged.emit();
        }
    }
    data_->headerChanged.emit();
}
