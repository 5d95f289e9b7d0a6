#pragma once

#include <cstdint>
#include <memory>

class Building;
class BuildingModelNew;
class DailyEventModel;
class DailyEventServerDelegate;
class TimeModel;
class TimerNew;

/// Reads from the hall's generation process when the next daily events are due, and asks for each at its time.
class DailyEventMediator {
public:
    DailyEventMediator(std::shared_ptr<TimeModel> timeModel, std::shared_ptr<BuildingModelNew> buildingModel,
                       std::shared_ptr<DailyEventModel> model, std::shared_ptr<DailyEventServerDelegate> server);
    ~DailyEventMediator();

private:
    void updateDailyEventCountsData(Building* building);
    void checkNewDailyEventsRequestTime();
    void forgetRequests();

    std::shared_ptr<TimeModel> timeModel_;
    std::shared_ptr<BuildingModelNew> buildingModel_;
    std::shared_ptr<DailyEventModel> model_;
    std::shared_ptr<DailyEventServerDelegate> server_;
    std::shared_ptr<TimerNew> timer_;
    int64_t lastRequestedCreationTime_ = 0;
    bool isDailyEventsRequested_ = false;
};
