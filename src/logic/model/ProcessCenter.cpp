/*
 * Keeps an estimate of the server's clock and drives whatever depends on it. A slow update, five
 * times a second, recomputes the time, passes it to the current city and its buildings, then calls
 * the every-update listeners, due alarms and periodic listeners in that order. A fast update runs
 * between them to move progress views smoothly and retire finished custom processes. Listeners may
 * join or leave during their own calls, which shapes much of the bookkeeping.
 */
#include "logic/model/ProcessCenter.h"

#include <algorithm>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/TimeModel.h"
#include "logic/ports/ProcessViews.h"

namespace {

constexpr float kUpdateInterval = 0.2f;
constexpr float kFastUpdateInterval = 1.0f / 30;
constexpr int64_t kCustomBarSpanMs = 3600000;

}  // namespace

// Removes the listener from the hub it was last added to, so no alarm or countdown is left
// pointing at a destroyed object. One that was never added has no hub.
ProcessCenter::ServerTimeListener::~ServerTimeListener() {
    if (hub_) {
        hub_->removeListner(this);
    }
}

// Gives the time of the last update or server reply, so it moves in steps of about 200 ms rather
// than continuously.
int64_t ProcessCenter::now() {
    return Client::sharedInstance()->getProcessCenter()->getServerTime();
}

void ProcessCenter::start() {
    engine::Scheduler::instance().schedule(this, &ProcessCenter::update, kUpdateInterval);
    engine::Scheduler::instance().schedule(this, &ProcessCenter::fastUpdate, kFastUpdateInterval);
}

void ProcessCenter::stop() {
    engine::trace("[processCenter] stop");
    engine::Scheduler::instance().unscheduleAll(this);
}

void ProcessCenter::setServerTime(int64_t serverTimeMs) {
    // The two bases form a pair and must be set together. If the server says 1000000 when the wall
    // clock reads 500, a wall clock of 700 later means 1000200.
    baseServerTime_ = serverTime_ = serverTimeMs;
    // Wall time, because a monotonic clock may stand still while the device sleeps.
    baseLocalTime_ = engine::Clock::wallTimeMs();
    Game::getModel()->getTimeModel()->updateServerTime(serverTimeMs);
}

void ProcessCenter::update() {
    const int64_t time = saturatedSum(baseServerTime_, engine::Clock::wallTimeMs() - baseLocalTime_);
    serverTime_ = time;
    // Pulls the smoothed time back to the estimate, so the error that fastUpdate() gathers from
    // adding frame times lasts no longer than one update.
    smoothedTime_ = static_cast<double>(time);

    const engine::Ref<City> city = client_->getCurCity();
    city->updateServerTime(time);
    for (Building* building : BuildingList(city->getBuildings())) {
        building->updateServerTime(time);
    }
    city->getInformer()->updateByServerTime(time);
    Game::getModel()->getTimeModel()->updateServerTime(time);

    // While this is set, removeListner() also notes who left. The notes matter only for the
    // running update and are cleared after it.
    updating_ = true;
    everyUpdate_.notify(&ServerTimeListener::onServerTime, time);
    callAlarms(time);
    callPeriodic(time);
    updating_ = false;
    leftThisUpdate_.clear();
    // Written last, because callPeriodic() needs the time of the previous update to work out how
    // much has passed.
    previousUpdateTime_ = time;
}

void ProcessCenter::callAlarms(int64_t time) {
    // A listener that sets itself another alarm in the past would otherwise keep this loop going for ever.
    const uint64_t firstNew = nextAlarmSerial_;
    for (auto alarm = alarms_.begin(); alarm != alarms_.end() && alarm->first < time;) {
        // If the pass starts at serial 10, an alarm added by a listener gets 10 or more and is
        // stepped over until the next update, even when it is already due.
        if (alarm->second.serial >= firstNew) {
            ++alarm;
            continue;
        }
        ServerTimeListener* listener = alarm->second.listener;
        // Erased before the call so that it fires once. The listener may add or remove alarms,
        // which can invalidate the iterator, hence the fresh start from the beginning afterwards.
        alarms_.erase(alarm);
        listener->onServerTime(time);
        alarm = alarms_.begin();
    }
}

void ProcessCenter::callPeriodic(int64_t time) {
    // Mends a server time set back by a reply postponing every periodic reader, the stores' counters too, by as much.
    const int64_t passed = std::max<int64_t>(0, saturatedDifference(time, previousUpdateTime_));
    periodic_.notify([&](ServerTimeListener& listener) {
        Countdown& countdown = countdowns_.at(&listener);
        countdown.remainingMs = saturatedDifference(countdown.remainingMs, passed);
        if (countdown.remainingMs <= 0) {
            // Restarts with the full period and drops any overshoot: with 50 ms left, 200 ms
            // passed and a period of 1000, the next wait is 1000, not 850. It is set before the
            // call, since a listener that removes itself erases this countdown.
            countdown.remainingMs = countdown.periodMs;
            listener.onServerTime(time);
        }
    });
}

// The value is the period in milliseconds for PERIODIC and the server time to wait for with
// AT_TIME; EVERY_UPDATE ignores it. Adding a listener again during an update cancels the note that
// it left.
void ProcessCenter::addListner(ServerTimeListener* listener, NotificationType type, int64_t value) {
    if (!listener) {
        return;
    }
    listener->hub_ = this;
    leftThisUpdate_.remove(listener);
    switch (type) {
    case EVERY_UPDATE:
        everyUpdate_.add(listener);
        break;
    case PERIODIC:
        periodic_.add(listener);
        // Adding with an unchanged period keeps the countdown already running; a new period starts
        // it afresh.
        if (Countdown& countdown = countdowns_[listener]; countdown.periodMs != value) {
            countdown = {.periodMs = value};
        }
        break;
    case AT_TIME:
        alarms_.emplace(value, Alarm{listener, nextAlarmSerial_++});
        break;
    }
}

// Drops the listener from all three kinds of notification at once, including every alarm it has
// set.
void ProcessCenter::removeListner(ServerTimeListener* listener) {
    everyUpdate_.remove(listener);
    periodic_.remove(listener);
    countdowns_.erase(listener);
    std::erase_if(alarms_, [listener](const auto& alarm) { return alarm.second.listener == listener; });
    if (updating_) {
        leftThisUpdate_.add(listener);
    }
}

void ProcessCenter::fastUpdate(float seconds) {
    smoothedTime_ += seconds * 1000.0;

    for (auto custom = customProcesses_.begin(); custom != customProcesses_.end();) {
        const auto cityId = static_cast<int>(custom->cityId);
        const auto buildingId = static_cast<int>(custom->buildingId);
        // Expiry is judged by the stepped server time, while the view is drawn with the smoothed
        // one. A process therefore stays until the first update whose time is past its finish.
        if (custom->finishTimeMs >= serverTime_) {
            ProcessViews::get().updateProcessView(cityId, buildingId, custom->process,
                                                  static_cast<int64_t>(smoothedTime_));
            ++custom;
            continue;
        }
        // A finished speed-up is reported to the city's informer as a successful reply before its
        // view is removed.
        if (custom->messageId == proto::SpeedUp) {
            client_->getCurCity()->getInformer()->onRequestCBSpeedUp(cityId, buildingId, cm::OK);
        }
        ProcessViews::get().removeProcessView(cityId, buildingId, custom->process);
        custom = customProcesses_.erase(custom);
    }
}

// The bar always covers 3600000 ms from the moment of adding, whatever the real finish time is.
void ProcessCenter::addCustomProcess(int64_t buildingId, int64_t cityId, pb::process::Process process,
                                     int64_t finishTimeMs, proto::MessageIds messageId) {
    customProcesses_.push_back({.buildingId = buildingId,
                                .cityId = cityId,
                                .process = std::move(process),
                                .finishTimeMs = finishTimeMs,
                                .addedAtMs = serverTime_,
                                .messageId = messageId,
                                .barFinishMs = serverTime_ + kCustomBarSpanMs,
                                .barStartMs = serverTime_});
}

// Searches from the back, so the latest added of several matches wins. The pointer refers into the
// list and must not be kept across a change to it.
const ProcessCenter::CustomProcess* ProcessCenter::findCustomProcess(const pb::process::Process& process) const {
    const auto found = std::find_if(customProcesses_.rbegin(), customProcesses_.rend(), [&](const auto& custom) {
        return custom.finishTimeMs > serverTime_ && custom.process.id() == process.id() &&
               custom.process.buildingid() == process.buildingid() && custom.process.ftid() == process.ftid() &&
               custom.process.processtype() == process.processtype();
    });
    return found == customProcesses_.rend() ? nullptr : &*found;
}

bool ProcessCenter::processHasCustomProcess(const pb::process::Process& process) const {
    return findCustomProcess(process) != nullptr;
}

// Without a match the result is a default-constructed entry, which processHasCustomProcess() can
// tell apart from a real one.
ProcessCenter::CustomProcess ProcessCenter::getCustromProcessFromProtoProcess(
    const pb::process::Process& process) const {
    const CustomProcess* custom = findCustomProcess(process);
    return custom ? *custom : CustomProcess{};
}

// Returns copies in the order they were added. Finish times are not checked, so an expired entry
// still appears until fastUpdate() removes it.
std::vector<ProcessCenter::CustomProcess> ProcessCenter::getCustromProcessForBuilding(int64_t buildingId,
                                                                                      int64_t cityId) const {
    std::vector<CustomProcess> found;
    std::copy_if(customProcesses_.begin(), customProcesses_.end(), std::back_inserter(found),
                 [&](const auto& custom) { return custom.buildingId == buildingId && custom.cityId == cityId; });
    return found;
}
