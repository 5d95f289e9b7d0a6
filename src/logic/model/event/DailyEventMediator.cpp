/*
 * Links the hall building, the clock and the server requests for daily events. A change of the
 * hall turns its generation process into a list of creation times, which is stored in the
 * `DailyEventModel`. An endless timer compares that list with the server time and asks for new
 * events as each time comes. A reset of the model clears the memory of what was already requested.
 */
#include "logic/model/event/DailyEventMediator.h"

#include <algorithm>
#include <cmath>

#include "logic/core/TimerNew.h"
#include "logic/model/city/Building.h"
#include "logic/model/event/DailyEventModel.h"
#include "logic/model/event/DailyEventServerDelegate.h"
#include "logic/model/game/BuildingModelNew.h"
#include "logic/model/game/TimeModel.h"

using pb::process::Process;

namespace {

constexpr int64_t kCheckIntervalMs = 1000;
/// Far more slots than the model counts; a wild number from the server must not exhaust the memory.
constexpr int64_t kMaxSlots = 1024;

const Process* findGeneration(const Building& hall) {
    for (const auto& [id, process] : hall.getProcesses()) {
        if (process.processtype() == pb::process::GENERATION && process.processoutput() == pb::process::TO_EVENT) {
            return &process;
        }
    }
    return nullptr;
}

// Gives one entry per slot: 0 for those already filled, then one period more for each further
// slot. With start value 2, capacity 5 and a speed of 0.5 per hour the period is 7200 s, so the
// result is 0, 0, start + 7,200,000, start + 14,400,000 and start + 21,600,000 ms.
std::vector<int64_t> creationTimes(const Process& generation, int64_t now) {
    const int64_t ready = std::clamp<int64_t>(generation.startvalue(), 0, kMaxSlots);
    // The lower bound is `ready`, which is itself at most `kMaxSlots`, so the bounds stay in the
    // order that `std::clamp` requires.
    const int64_t slots = std::clamp<int64_t>(generation.maxcapacity(), ready, kMaxSlots);
    std::vector<int64_t> times(slots, 0);

    const double perHour = generation.futurespeed().empty() ? 0 : generation.futurespeed(0).speedfloat();
    // Without a usable speed there is no period to divide out, so every slot stays 0 and nothing
    // will be requested for it.
    if (!std::isfinite(perHour) || perHour <= 0) {
        return times;
    }
    // A tiny speed would give a period too large for the integer conversion, hence the cap before
    // the cast.
    const auto periodSec = static_cast<int64_t>(std::min<double>(1.0 / perHour * 60.0 * 60.0, INT32_MAX));
    for (int64_t slot = ready; slot < slots; ++slot) {
        const int64_t due = generation.starttimems() + (slot - ready + 1) * periodSec * 1000;
        times[slot] = due > now ? due : 0;
    }
    return times;
}

}  // namespace

DailyEventMediator::DailyEventMediator(std::shared_ptr<TimeModel> timeModel,
                                       std::shared_ptr<BuildingModelNew> buildingModel,
                                       std::shared_ptr<DailyEventModel> model,
                                       std::shared_ptr<DailyEventServerDelegate> server)
    : timeModel_(std::move(timeModel)),
      buildingModel_(std::move(buildingModel)),
      model_(std::move(model)),
      server_(std::move(server)),
      timer_(std::make_shared<TimerNew>(kCheckIntervalMs, TimerNew::kEndless)->establishObservation()) {
    timer_->tickSignal.connect(this, &DailyEventMediator::checkNewDailyEventsRequestTime);
    buildingModel_->buildingChangedSignal.connect(this, &DailyEventMediator::updateDailyEventCountsData);
    model_->wasReset.connect(this, &DailyEventMediator::forgetRequests);
}

DailyEventMediator::~DailyEventMediator() {
    timer_->tickSignal.disconnectAll(this);
    buildingModel_->buildingChangedSignal.disconnectAll(this);
    model_->wasReset.disconnectAll(this);
}

void DailyEventMediator::updateDailyEventCountsData(Building* building) {
    // The signal can come for other buildings, and only the hall is searched for the process.
    const Process* generation = building->getID() == Building::kHallId ? findGeneration(*building) : nullptr;
    if (!generation || generation->maxcapacity() == 0) {
        return;
    }
    // Must come before the model is updated below: that sets the maximum count, and the test for 0
    // would then fail and the first list would never be requested.
    if (!isDailyEventsRequested_ && model_->getMaxDailyEventCount() == 0) {
        server_->sendGetDailyEventsRequest();
        isDailyEventsRequested_ = true;
    }
    model_->updateQuantitativeDynamicData(creationTimes(*generation, timeModel_->getServerTime()),
                                          static_cast<uint8_t>(generation->maxcapacity()));
}

void DailyEventMediator::checkNewDailyEventsRequestTime() {
    for (const int64_t due : model_->getCreationDailyEventTimeVector()) {
        // The mark lets each time through once, and a slot of 0 never passes because the mark
        // starts at 0. With times 0, 1000 and 2000, a tick at 1000 sends one request and moves the
        // mark to 1000; the entry 2000 waits for its own tick. If one tick finds both due, it
        // sends two requests.
        if (timeModel_->getServerTime() >= due && lastRequestedCreationTime_ < due) {
            server_->sendRequestNewDailyEventsRequest();
            lastRequestedCreationTime_ = due;
        }
    }
}

void DailyEventMediator::forgetRequests() {
    // The reset emptied the list: without asking again it would stay empty after a relogin.
    isDailyEventsRequested_ = false;
    // An old mark would suppress requests for any creation time not later than it.
    lastRequestedCreationTime_ = 0;
}
