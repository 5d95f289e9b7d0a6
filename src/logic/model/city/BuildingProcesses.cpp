/*
 * Keeps a building's processes in step with the records sent for them, and works out what a mine
 * holds at a given time. A record adds, merges or erases an entry of `processes_`; the view, the
 * workers in use and the local notifications are adjusted around that step, and listeners hear of
 * it at the end. The mine's amount rests on a start value held beside the process: `takeMine` sets
 * it, and a change of productivity moves it forward. `updateServerTime` turns it into the amount
 * and the collect icon.
 */
#include <algorithm>
#include <cmath>

#include "logic/core/Logger.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/BuildingModelNew.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/map/MapJar.h"
#include "logic/model/stat/Technology.h"
#include "logic/platform/notifications/LocalNotifications.h"
#include "logic/ports/CityViews.h"
#include "logic/rules/StaticData.h"

using pb::process::Process;

namespace {

// The share of its capacity from which a mine shows as full: with a capacity of 1000, from 900 on.
constexpr float kFullMineRatio = 0.9f;
// A process gives its speed per hour, while the yield is reckoned in minutes.
constexpr double kMinutesPerHour = 60;
constexpr double kMsPerMinute = 60'000;

bool isMining(const Process& process) {
    return process.processtype() == pb::process::MINING;
}

/// The server computes a mine's yield with four decimals.
double cutToFourDecimals(double value) {
    // Cuts and does not round: 100 an hour is 1.66666... a minute and becomes 1.6666. Rounding to
    // 1.6667 would run ahead of the server's figure.
    return std::trunc(value * 10'000) / 10'000;
}

/// What a mine holds at that time, at the pace and from the start of its process.
double mineAmountAt(const Process& mining, double startValue, int64_t serverTimeMs) {
    // A start that lies ahead of the given time has dug nothing yet, and must not lower the start
    // value.
    const int64_t elapsed = saturatedDifference(serverTimeMs, mining.starttimems());
    if (elapsed < 0) {
        return startValue;
    }
    // Both factors are cut before they are multiplied. At speed 100, 90 seconds give 1.6666 * 1.5
    // = 2.4999, so a start value of 10 becomes 12.4999, unless the capacity is lower.
    const double mined = cutToFourDecimals(static_cast<double>(mining.speed()) / kMinutesPerHour) *
                         cutToFourDecimals(static_cast<double>(elapsed) / kMsPerMinute);
    return std::min(startValue + mined, static_cast<double>(mining.maxcapacity()));
}

}  // namespace

void mclient::processUpdate(Process& stored, const Process& change) {
    Process fields = change;
    fields.clear_id();
    fields.clear_specid();
    fields.clear_buildingid();
    fields.clear_cityid();
    // `MergeFrom` appends to a repeated field, so the old entries must go first or the list would
    // grow with each change. A change that brings none keeps the stored ones.
    if (!fields.futurespeed().empty()) {
        stored.clear_futurespeed();
    }
    stored.MergeFrom(fields);
}

// The previous content is lost, and of two processes with the same id the later one stays.
void mclient::ProcessMapFill(ProcessMap& map, const google::protobuf::RepeatedPtrField<Process>& processes) {
    map.clear();
    for (const Process& process : processes) {
        map[process.id()] = process;
    }
}

// The state is a set of bits, and one of these three is enough. Callers also use the result as a
// number, 0 or 1 worker.
bool Building::isBusy(int buildingState) {
    return buildingState & (pb::process::BUILDING | pb::process::DESTROYING | pb::process::BUILDINGUPGRADE);
}

void Building::update(const go::UpdateProcess& record) {
    const std::string& id = record.process().id();
    if (id.empty()) {
        LOG_ERROR("[Building] DANGER process id empty");
    }
    const auto found = processes_.find(id);
    // Points into the map, so it holds until that entry is erased; adding other processes does not
    // move it.
    Process* stored = found == processes_.end() ? nullptr : &found->second;
    switch (record.type()) {
    // Adding a known id and changing an unknown one are logged and leave the map as it is.
    case cm::ADD:
        if (stored) {
            LOG_FATAL("Recieve add process for already exist process (cityId = %d, buildingId = %d, processId = %s)",
                      cityId_, getID(), id.c_str());
        } else {
            addProcess(record);
        }
        break;
    case cm::CHANGE:
        if (stored) {
            changeProcess(*stored, record);
        } else {
            LOG_ERROR("[PROCESS CHANGE ERROR] recieve update for not exist process (%d,%d,%s)", cityId_, getID(),
                      id.c_str());
        }
        break;
    case cm::REMOVE:
        // Removing a process that the building does not have is passed over without a log entry.
        if (stored) {
            removeProcess(*stored, record);
        }
        break;
    default:
        LOG_FATAL("Bad process Update type %d", record.type());
    }
    announceProcesses();
    Game::getModel()->getBuildingModel()->buildingChangedSignal.emit(this);
}

// The view hears of the process before it is stored, with null for the earlier state, and draws it
// afterwards.
void Building::addProcess(const go::UpdateProcess& record) {
    const Process& sent = record.process();
    if (view_) {
        CityViews::get().processChangeInform(view_, nullptr, record);
    }
    processes_[sent.id()] = sent;
    if (isMining(sent)) {
        takeMine(sent);
    }
    if (view_) {
        CityViews::get().updateProcessView(view_, sent, ProcessCenter::now());
    }
    occupyWorkers(isBusy(sent.buildingstate()));
    setPushNotificationForBuildingProcess(sent);
}

void Building::changeProcess(Process& stored, const go::UpdateProcess& record) {
    const Process& sent = record.process();
    // The difference needs the old state, so it is taken before the merge. Going from an upgrade
    // to producing gives 0 - 1 = -1 and frees a worker. Without a sent state the count must stay,
    // as the field's default would be mistaken for a new state.
    if (sent.has_buildingstate()) {
        occupyWorkers(isBusy(sent.buildingstate()) - isBusy(stored.buildingstate()));
    }
    if (view_) {
        // Also before the merge, so that the view can compare the stored process with the change.
        CityViews::get().processChangeInform(view_, &stored, record);
    }
    mclient::processUpdate(stored, sent);
    if (isMining(sent)) {
        // Reads the merged process and not the change, which may lack the resource or the start
        // value.
        takeMine(stored);
    }
    if (view_) {
        CityViews::get().updateProcessView(view_, sent, ProcessCenter::now());
    } else {
        setPushNotificationForBuildingProcess(sent);
    }
}

// `stored` refers to the map's own entry and is gone after the `erase`, so whatever needs it has
// to come before. The steps after that use the sent record.
void Building::removeProcess(const Process& stored, const go::UpdateProcess& record) {
    const Process& sent = record.process();
    occupyWorkers(-isBusy(stored.buildingstate()));
    // A removal need not repeat the notification key; the stored one then serves to cancel it.
    LocalNotifications::remove(sent.has_ftid() ? sent.ftid() : stored.ftid());
    if (view_) {
        CityViews::get().processChangeInform(view_, &stored, record);
    }
    processes_.erase(sent.id());
    if (view_) {
        CityViews::get().removeProcessView(view_, sent);
    }
}

// The building has room for one mine's figures: with several mining processes, the last one taken
// counts.
void Building::takeMine(const Process& process) {
    mineProcessId_ = process.id();
    mineResourceType_ = static_cast<int>(process.spec());
    mineStartValue_ = static_cast<double>(process.startvalue());
}

// A building outside the current city, such as a visited one, must not touch that city's workers.
// The count is a change, negative when workers are freed.
void Building::occupyWorkers(int count) const {
    if (City* city = Client::sharedInstance()->getCurCity(); city->containsObject(this)) {
        city->changeWorkerUsing(count);
    }
}

void Building::announceProcesses() {
    Client::sharedInstance()->getCurCity()->getInformer()->onChangeProcesses(this);
    Client::sharedInstance()->getMapJar()->onChangeProcesses(this);
}

void Building::setProcessID(const std::string& oldId, const std::string& newId) {
    // Unknown ids are ignored. The process moves to its new key with its fields kept, and its
    // notification key follows the new id.
    const auto node = processes_.extract(oldId);
    if (!node) {
        return;
    }
    Process& process = processes_[newId] = node.mapped();
    process.set_id(newId);
    process.set_ftid(newId);
    if (view_) {
        CityViews::get().setProcessID(view_, oldId, newId);
    }
}

// Without a key nothing is scheduled. The state's bits are tested one by one, so a process with
// several of them asks for a notification for each.
void Building::setPushNotificationForBuildingProcess(const Process& process) const {
    const std::string& key = process.ftid();
    if (key.empty()) {
        return;
    }
    // Time left until the finish, turned from milliseconds into seconds: 90,000 ms become 90. It
    // is negative for a process that is already over.
    const float seconds = static_cast<float>(saturatedDifference(process.finishtimems(), ProcessCenter::now())) / 1000;
    const int state = process.buildingstate();
    if (state & pb::process::BUILDING) {
        LocalNotifications::addBuilding(key, seconds, getTypeID());
    }
    if (state & pb::process::BUILDINGUPGRADE) {
        LocalNotifications::addBuildingUpgrade(key, seconds, getTypeID(), level_ + 1);
    }
    if (state & pb::process::DESTROYING) {
        LocalNotifications::addBuildingDestroy(key, seconds, getTypeID());
    }
    if (state & pb::process::PRODUCING) {
        const int count = static_cast<int>(process.value());
        if (process.processoutput() == pb::process::TO_UNIT) {
            LocalNotifications::addUnit(key, seconds, process.spec(), count);
        } else if (process.processoutput() == pb::process::TO_CRAFT) {
            const auto* receipt = StaticData::find(StaticData::current().getCraftReceiptMap(), process.spec());
            // The receipt's own count is announced where static data has it, and the process value
            // otherwise.
            LocalNotifications::addCraft(key, seconds, process.spec(), receipt ? receipt->count() : count);
        }
    }
    if (state & pb::process::TECHUPGRADE) {
        const auto* technology = Client::sharedInstance()->getRealCountry()->TechByID(process.spec());
        // Names the level being researched. A technology that the country does not have yet is
        // announced as level 1.
        LocalNotifications::addTechUpgrade(key, seconds, process.spec(), technology ? technology->getLevel() + 1 : 1);
    }
}

// A new view has missed the earlier updates, so it is given the processes at once. Mining is left
// to the next `updateServerTime`; a null view just detaches the old one.
void Building::setBuildingView(engine::Ref<CityBuildingView> view) {
    view_ = std::move(view);
    for (const auto& [id, process] : processes_) {
        if (view_ && !isMining(process)) {
            CityViews::get().updateProcessView(view_, process, ProcessCenter::now());
        }
    }
}

// The mine's figures are renewed even without a view, since `getMineAmount` is read from outside.
// A building with no mining process keeps the last ones.
void Building::updateServerTime(int64_t serverTimeMs) {
    const Process* mining = nullptr;
    for (const auto& [id, process] : processes_) {
        if (!isMining(process)) {
            continue;
        }
        mining = &process;
        mineCapacity_ = process.maxcapacity();
        mineAmount_ = mineAmountAt(process, mineStartValue_, serverTimeMs);
    }

    // The copy keeps the calls below on one view, even if one of them replaces `view_`.
    const engine::Ref<CityBuildingView> view = view_;
    if (!view) {
        return;
    }
    CityViews& views = CityViews::get();
    for (const auto& [id, process] : processes_) {
        views.updateProcessView(view, process, serverTimeMs);
    }
    if (mining) {
        CityViews::CollectBubble bubble = CityViews::NOT_READY;
        // Nothing can be collected before the cooldown ends or below one whole unit: 0.9 is not
        // ready. With a capacity of 1000, 899 shows as ready and 900 as full.
        if (serverTimeMs >= mining->cooldowntill() && mineAmount_ >= 1) {
            const float fill = static_cast<float>(mineAmount_) / static_cast<float>(mineCapacity_);
            bubble = fill >= kFullMineRatio ? CityViews::FULL : CityViews::READY;
        }
        views.setCollectIcon(view, static_cast<cm::Resource>(mining->spec()), bubble);
    }
    views.updateView(view);
}

void Building::updateProductivityProcess() {
    const int64_t now = ProcessCenter::now();
    for (auto& [id, process] : processes_) {
        if (!isMining(process)) {
            continue;
        }
        // What the mine has dug at the old pace is kept. Reckoned now, and not at the last tick, since the building
        // of a login has not been ticked yet: it would start again from what the mine held when the server last
        // restarted it, and lose what it dug while the player was away.
        mineAmount_ = mineAmountAt(process, mineStartValue_, now);
        // Must follow the reckoning above, which needs the old start and speed. With 100 at the
        // start and a speed of 60, half an hour makes 130, and the new pace goes on from there.
        process.set_starttimems(now);
        process.set_value(0);
        process.set_speed(truncatedTo<int64_t>(getStat(pb::statvalue::PRODUCTIVITY)));
        if (mineAmount_ > 0) {
            process.set_startvalue(truncatedTo<int64_t>(mineAmount_));
            // The process stores whole units, while the building keeps the fraction: 12.4999 is 12
            // there and 12.4999 here, so repeated restarts lose nothing.
            mineStartValue_ = mineAmount_;
        } else if (process.has_startvalue()) {
            mineStartValue_ = static_cast<double>(process.startvalue());
        }
    }
}

pb::statvalue::StatValue Building::getMineProductivityStat() const {
    pb::statvalue::StatValue atLevelZero;
    if (function_ != go::MINE || mineResourceType_ != cm::GAME_OBJECT) {
        return atLevelZero;
    }
    // The step of the building's own level wins and ends the search. Failing that, the value of
    // level 0 is returned: a mine at level 3 with steps for 0 and 5 shows that of 0. If neither
    // step has a productivity, the result is empty.
    for (const auto& step : getBuildingType().levelsteps()) {
        for (const auto& value : step.stats()) {
            if (value.statname() != pb::statvalue::PRODUCTIVITY) {
                continue;
            }
            if (step.level() == level_) {
                return value;
            }
            if (step.level() == 0) {
                atLevelZero = value;
            }
        }
    }
    return atLevelZero;
}
