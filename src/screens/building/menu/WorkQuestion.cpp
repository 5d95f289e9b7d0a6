/*
 * Finds how long a piece of building work still has and closes the question about it when that
 * time runs out. The closing call schedules itself again until leftMs gives 0 or the question has
 * left the scene.
 */
#include "screens/building/menu/WorkQuestion.h"

#include <algorithm>

#include "engine/base/Scheduler.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "ui/widget/alert/AlertBox.h"

namespace workQuestion {

int64_t leftMs(int buildingId, const std::string& ftId) {
    const Building* building = Client::sharedInstance()->getCurCity()->getBuildingByID(buildingId);
    if (!building || ftId.empty()) {
        return 0;
    }
    for (const auto& [key, process] : building->getProcesses()) {
        // The id may match either the map key or the process's own ftid.
        if (key == ftId || process.ftid() == ftId) {
            return std::max<int64_t>(saturatedDifference(process.finishtimems(), ProcessCenter::now()), 0);
        }
    }
    return 0;
}

void closeWithWork(AlertBox& question, int buildingId, const std::string& ftId, const std::function<void()>& gone) {
    if (!question.parent()) {
        return;  // answered already
    }
    const int64_t left = leftMs(buildingId, ftId);
    // Zero also covers a missing building, an empty id and work that is gone. With 90500 ms left,
    // the next check comes after 90.5 s.
    if (left <= 0) {
        question.removeAlert();
        gone();
        return;
    }
    // Asked again when the time comes, since a speed-up may have brought the end nearer or the server moved it.
    engine::Scheduler::instance().scheduleOnce(
        &question, [&question, buildingId, ftId, gone] { closeWithWork(question, buildingId, ftId, gone); },
        static_cast<float>(left) / 1000.f);
}

}  // namespace workQuestion
