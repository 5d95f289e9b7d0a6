/*
 * Leads the player to the building that ends a shortage of storage or workers, or to the barracks
 * or the temple. A building that has to be bought is pointed out in the shop, and one that stands
 * already is marked with an arrow or opened in its info window. The worker path runs through
 * alerts: suggestWorker shows one, onReleaseWorker takes the answer, and the building attached to
 * the alert tells it whether to go on to offerSpeedUp or back to addWorkpeople.
 */
#include <algorithm>

#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/shop/CityStateShop.h"
#include "screens/shop/ShopItemModels.h"
#include "screens/shop/ShopRules.h"
#include "screens/speedup/SpeedupView.h"
#include "screens/tutorial/GuideController.h"
#include "ui/widget/alert/AlertBoxView.h"

namespace {

constexpr float kArrowAngle = 90;

City& currentCity() {
    return *Client::sharedInstance()->getCurCity();
}

// The loop does not stop at the first match, so the last house in the city's list wins. Null means
// that the city has none, and callers must check for it.
Building* lastWorkerHouse() {
    Building* last = nullptr;
    for (Building* building : currentCity().getBuildings()) {
        if (building->getTypeID() == buildingType::kWorkerHouse) {
            last = building;
        }
    }
    return last;
}

/// The process at which the building's worker is busy, or null.
const pb::process::Process* workOf(const Building& building) {
    const pb::process::Process* work = nullptr;
    // An idle building gives null without a look at its processes. If several processes are busy,
    // the last one visited is returned. The pointer refers into the building's processes, so it
    // must not be kept beyond them.
    if (Building::isBusy(building.getState())) {
        for (const auto& [id, process] : building.getProcesses()) {
            if (Building::isBusy(process.buildingstate())) {
                work = &process;
            }
        }
    }
    return work;
}

}  // namespace

void CityView::needUpgradeStorage(cm::Resource resource) {
    auto* newStorage = ShopItemModelBuilding::createWithBuilding(buildingType::kStorage);
    // A new storage is preferred, provided the resource is one that is stored and the shop item
    // can be used after its refresh. Otherwise the path goes on to upgrading a storage, then to
    // the hall, and ends without effect if there is neither.
    if (newStorage && shop::isStored(resource)) {
        newStorage->updateView();
        if (newStorage->isActible()) {
            // Set before the switch, so the shop state has its target when it is entered.
            getStateShop()->setArrowToBuilding(buildingType::kStorage);
            setState(CityStateId::Shop);
            return;
        }
    }
    Building* storage = currentCity().getStorageForUpgrade(resource);
    if (!storage) {
        storage = currentCity().getHall();
    }
    if (!storage) {
        return;
    }
    WindowManagerOld::current().closeCurrentWindow();
    GuideController::sharedInstance()->addArrowBuilding(kArrowAngle, storage->getBuildingView(), 0, {}, false, false,
                                                        true);
    setState(CityStateId::Look);
    // Ends by requesting the BuildingInfo state, so Look is just a step on the way.
    openBuildingInfo(storage->getID());
}

// A house that can still grow is opened at once. Without one, a busy worker can be freed early,
// and if no worker is in use the info of the house, or of the hall, is shown.
void CityView::addWorkpeople() {
    const Building* house = lastWorkerHouse();
    if (house && house->isExistsNextLevel()) {
        openBuildingInfo(house->getID());
    } else if (currentCity().getUsedWorkerCount() > 0) {
        suggestWorker();
    } else {
        openBuildingInfo(house ? house->getID() : Building::kHallId);
    }
}

void CityView::onReleaseWorker(int tag, engine::Object* object) {
    if (tag == kSuggestWorker) {
        suggestWorker();
    } else if (tag == kWorkerConfirmed) {
        // The FreeWorker alert carries a building, the HireWorker alert carries none. The cast
        // therefore tells the two confirmations apart although they share a tag.
        if (const auto* building = dynamic_cast<Building*>(object)) {
            offerSpeedUp(*building);
        } else {
            addWorkpeople();
        }
    }
}

void CityView::suggestWorker() {
    const AlertHandler handler(this, &CityView::onReleaseWorker);
    const Building* house = lastWorkerHouse();
    if (house && house->getLevel() == 1 && house->isExistsNextLevel()) {
        AlertBoxView::showAlertDefault(AlertPreset::HireWorker, handler, kWorkerConfirmed);
        return;
    }
    Building* soonest = nullptr;
    int64_t soonestEnd = std::numeric_limits<int64_t>::max();
    for (Building* building : currentCity().getBuildings()) {
        const pb::process::Process* work = workOf(*building);
        // Work whose end has passed is skipped, as there is nothing left to speed up. With now at
        // 1000 and ends at 900, 5000 and 3000, the building ending at 3000 is chosen. On a tie the
        // earlier one in the list stays.
        if (work && work->finishtimems() > ProcessCenter::now() && work->finishtimems() < soonestEnd) {
            soonest = building;
            soonestEnd = work->finishtimems();
        }
    }
    if (soonest) {
        AlertBoxView::showAlertDefault(AlertPreset::FreeWorker, handler, kWorkerConfirmed, 0, soonest);
    }
}

void CityView::offerSpeedUp(const Building& building) {
    // Looked up again because the work may have ended while the alert was open; then nothing is
    // offered.
    const pb::process::Process* work = workOf(building);
    if (!work) {
        return;
    }
    const go::BuildingType& type = building.getBuildingType();
    const int leastPrice = StaticData::current().getGlobalIntByKey(
        pb::constants::GlobalConstants::kOBSOLETEMinSpeedUpPriceForBuildingsFieldNumber);
    SpeedupView::Load()->setProgressSettings(type.has_titleid() ? locString(type.titleid()) : "", building.getID(),
                                             cm::OT_BUILDING, work->starttimems(), work->finishtimems(), 0, leastPrice);
}

void CityView::showBarrack() {
    if (const Building* barracks = currentCity().getBuildingByTypeID(buildingType::kBarracks)) {
        setState(CityStateId::Look);
        if (CityBuildingView* view = barracks->getBuildingView()) {
            GuideController::sharedInstance()->showArrowToBuilding(view);
        }
    } else {
        getStateShop()->setArrowToBuilding(buildingType::kBarracks);
        setState(CityStateId::Shop);
    }
}

// Unlike showBarrack, a missing temple does not lead to the shop: the call has no effect. The
// Temple state also needs the building's view, without which the city stays in Look.
void CityView::showTemple() {
    if (const Building* temple = currentCity().getBuildingByTypeID(buildingType::kTemple)) {
        setState(CityStateId::Look);
        if (CityBuildingView* view = temple->getBuildingView()) {
            GuideController::sharedInstance()->showArrowToBuilding(view);
            setState(CityStateId::Temple);
        }
    }
}
