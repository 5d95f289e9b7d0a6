#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Signal.h"
#include "logic/model/event/DailyEventModel.h"
#include "ui/window/BasicManagedView.h"

class Bill;
class DailyEventWindowController;
class ExternalService;
class TimerNew;
struct RewardPanelData;

/// One slot of the daily event window: a current event, or a free slot that waits for one.
struct DailyEventWindowCellData {
    /// `refreshTime` was rewritten.
    engine::Signal<> timeChanged;

    bool isActive = false;
    /// The event that the row acts on; 0 for a free slot.
    int64_t eventId = 0;
    /// Which of the slots it is.
    size_t slot = 0;

    std::string iconName;
    int32_t starCount = 0;
    std::string title;
    std::shared_ptr<RewardPanelData> reward;
    std::string startTimeTitle;
    std::string startTime;
    std::string startButtonText;

    std::string refreshTimeTitle;
    std::string refreshTime;
    bool isPayable = false;
    std::string payTitle;
    std::shared_ptr<Bill> price;
    std::string payButtonText;
};

struct DailyEventWindowGraphicsData {
    /// Everything was rebuilt.
    engine::Signal<> dataChanged;
    /// The header and the free slots' times changed, as they do every second.
    engine::Signal<> headerChanged;

    std::string title;
    bool isBelowMaximum = false;
    std::string eventCountTitle;
    std::string eventCount;
    std::string eventTimeTitle;
    std::string eventTime;
    std::string commonRarity;
    std::string uncommonRarity;
    std::string rareRarity;
    /// The events first, then the free slots.
    std::vector<std::shared_ptr<DailyEventWindowCellData>> cells;
};

/// What the daily event window shows: how many events the player holds of the most, the time to the next one, the
/// chances of the rarities, and a row per slot. It lives for the process; while a window is open it follows the
/// model and counts the free slots down every second.
class DailyEventWindowManager : public BasicViewManager<DailyEventWindowGraphicsData, DailyEventWindowController>,
                                public std::enable_shared_from_this<DailyEventWindowManager> {
public:
    DailyEventWindowManager(const std::shared_ptr<Model>& model, std::shared_ptr<ExternalService> externalService);

    std::shared_ptr<DailyEventWindowController> getViewController() override;
    void refreshData() override;
    void activateManager() override;
    void deactivateManager() override;

    /// The chance of each rarity in whole per cent, which add up to 100: rare, uncommon, common.
    static std::vector<int> calculateRarityShares(double rare, double uncommon, double common);

private:
    void updateEventTime();
    void refreshDynamicHeader();
    std::shared_ptr<DailyEventWindowCellData> getActiveDailyEventCell(const DailyEventDynamic& event) const;
    std::shared_ptr<DailyEventWindowCellData> getEmptyDailyEventCell(size_t slot) const;
    int64_t remainingTimeOfSlot(size_t slot) const;
    std::string localized(int64_t textId) const;

    std::shared_ptr<ExternalService> externalService_;
    std::shared_ptr<TimerNew> timer_;
    DailyEventModel::Events dailyEventDynamicVector_;
    std::shared_ptr<Bill> updateDailyEventsPrice_;
    uint32_t maxDailyEventCount_ = 0;
    /// Seconds until each slot's event is made, 0 when it is due.
    std::vector<int64_t> remainingTimeVector_;
    bool isFull_ = false;
    double rareWeight_ = 0;
    double uncommonWeight_ = 0;
    double commonWeight_ = 0;
};
