/*
 * Keeps each building in two places: the list `buildings_`, which answers lookups, and the stat
 * tree, where its parent is either the city or a post in the defence army. Walls and cannons under
 * a post are no direct children of the city, so the child methods are overridden to consult the
 * list. Adding, changing and removing a building keep both places in step through `attachToPost`
 * and `removeBuilding`. The same updates keep the count of used workers and tell the informer.
 */
#include <algorithm>

#include "logic/command/cmdMatchResult.h"
#include "logic/core/Logger.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/platform/notifications/LocalNotifications.h"
#include "logic/rules/StaticData.h"

namespace {

/// The wall types by the id of the defence column that they protect.
constexpr int64_t kWallTypeIds[] = {12976, 12972, 12974, 34974};

bool standsAt(const Building& building, const go::Point& point) {
    return building.getX() == point.x() && building.getY() == point.y();
}

}  // namespace

Building* City::getBuildingByID(int id) const {
    const auto found = std::ranges::find(buildings_, id, [](const Building* building) { return building->getID(); });
    return found == buildings_.end() ? nullptr : found->get();
}

Building* City::getHall() const {
    return getBuildingByID(Building::kHallId);
}

Building* City::getBuildingByTypeID(int64_t typeId, int64_t afterId) const {
    // `passed` tells whether the search is beyond `afterId`; the exchange returns its old value,
    // so the building `afterId` itself is skipped. For buildings 4, 7 and 9 of the type and
    // `afterId` 7, building 4 leaves it false, 7 sets it and 9 is returned. After 9, or after an
    // id that isn't of this type, the result is null.
    bool passed = afterId == -1;
    for (Building* building : buildings_) {
        if (building->getTypeID() == typeId && std::exchange(passed, building->getID() == afterId)) {
            return building;
        }
    }
    return nullptr;
}

Building* City::getBuildingWithMinLevel(int64_t typeId) const {
    Building* lowest = nullptr;
    for (Building* building : buildings_) {
        // The strict comparison keeps the first of several buildings with the same level.
        if (building->getTypeID() == typeId && (!lowest || building->getLevel() < lowest->getLevel())) {
            lowest = building;
        }
    }
    return lowest;
}

void City::addChild(StatCompositor* child) {
    if (!child || child->getType() != cm::OT_BUILDING) {
        return StatCompositor::addChild(child);
    }
    // Keeps a building from being listed twice. One that has a parent but isn't in this city goes
    // on, and `attachToPost` moves it.
    if (child->getParent() && containsObject(child)) {
        return;
    }
    auto* building = static_cast<Building*>(child);
    buildings_.emplace_back(building);
    attachToPost(*building);
}

// Moves the building from its present parent to the right one and does nothing if it is there
// already, so it can be called after each change. Without a post the city itself is the parent.
void City::attachToPost(Building& building) {
    StatCompositor* post = findDefencePost(building);
    StatCompositor* holder = post ? post : this;
    StatCompositor* parent = building.getParent();
    if (parent == holder) {
        return;
    }
    // Between leaving the old parent and joining the new one, the tree holds no reference to the
    // building.
    const engine::Ref<Building> held = &building;
    if (parent) {
        // The qualified call changes just the tree. If the parent is this city, the virtual one
        // would also take the building out of `buildings_`.
        parent->StatCompositor::removeChild(&building);
    }
    if (post) {
        post->addChild(&building);
    } else {
        // Qualified for the same reason: `City::addChild` would list the building again and come
        // back here.
        StatCompositor::addChild(&building);
    }
}

// The wall centre belongs to the whole defence army, a wall to the column that its type protects,
// and a cannon to the column whose defence point it stands on. Null means that the city holds the
// building.
StatCompositor* City::findDefencePost(const Building& building) const {
    const go::FunctionType function = building.getFunctionType();
    if (function != go::WALL_CENTER && function != go::WALL && function != go::CANON) {
        return nullptr;
    }
    mclient::Army* defence = getArmyById(mclient::Army::kDefenceId);
    // Before the defence army exists this gives null for walls and cannons too.
    if (!defence || function == go::WALL_CENTER) {
        return defence;
    }
    if (function == go::WALL) {
        const int64_t* wall = std::ranges::find(kWallTypeIds, building.getTypeID());
        // The position in the table is the column id: type 12974 is at index 2 and goes to column
        // 2. Reordering the table would move the walls to other columns.
        return wall == std::end(kWallTypeIds) ? nullptr : defence->getColumn(static_cast<int>(wall - kWallTypeIds));
    }
    if (const auto* type = StaticData::find(StaticData::current().getCityTypes(), getTypeID())) {
        for (const go::DefencePoint& point : type->defencepoints()) {
            mclient::Column* column = defence->getColumn(point.id());
            // Each defence point has three places for cannons, and one match is enough. A point
            // without a column is passed over.
            if (column &&
                (standsAt(building, point.p1()) || standsAt(building, point.p2()) || standsAt(building, point.p3()))) {
                return column;
            }
        }
    }
    return nullptr;
}

void City::removeChild(StatCompositor* child) {
    if (child && child->getType() == cm::OT_BUILDING) {
        removeBuilding(static_cast<Building*>(child));
    } else {
        StatCompositor::removeChild(child);
    }
}

// Expects a building that isn't null; both callers check that.
void City::removeBuilding(Building* building) {
    // Erasing the list entry may drop the last other reference, and the building is still needed
    // below.
    const engine::Ref<Building> held = building;
    const bool own = std::erase_if(buildings_, [&](const Building* entry) { return entry == building; }) > 0;
    // A building that isn't in this city's list keeps its parent. The parent is asked for because
    // it may be a post and not the city.
    if (StatCompositor* parent = building->getParent(); own && parent) {
        parent->StatCompositor::removeChild(building);
    }
}

StatCompositor* City::getChild(int id) const {
    // Buildings are looked up first, so one hides an army or other child with the same id.
    Building* building = getBuildingByID(id);
    return building ? building : StatCompositor::getChild(id);
}

StatCompositor* City::getChild(cm::ObjectType type, int id) const {
    return type == cm::OT_BUILDING ? getBuildingByID(id) : StatCompositor::getChild(type, id);
}

StatCompositor* City::getChild(cm::ObjectType type, int64_t typeId) const {
    return type == cm::OT_BUILDING ? getBuildingByID(static_cast<int>(typeId)) : StatCompositor::getChild(type, typeId);
}

bool City::containsObject(const StatCompositor* node) const {
    // The list is searched as well, because a building under a post isn't a child of the city
    // itself.
    return StatCompositor::containsObject(node) ||
           std::ranges::any_of(buildings_, [&](const Building* building) { return building == node; });
}

int City::getChildCount(cm::ObjectType type, int64_t typeId) const {
    if (type != cm::OT_BUILDING) {
        return StatCompositor::getChildCount(type, typeId);
    }
    return static_cast<int>(std::ranges::count_if(
        buildings_, [&](const Building* building) { return typeId == -1 || building->getTypeID() == typeId; }));
}

void City::updateBuildings(const Records<go::UpdateBuilding>& records) {
    // The id is -1 until a record sets it, and no update can belong to such a city.
    if (getID() < 0) {
        LOG_FATAL("Update for no initializated City!!");
        return;
    }
    for (const go::UpdateBuilding& record : records) {
        if (record.building().cityid() == getID()) {
            updateBuilding(record);
        }
    }
}

void City::updateBuilding(const go::UpdateBuilding& record) {
    const int id = record.building().id();
    // Keeps the building alive until the method ends, also when `removeBuilding` takes it out of
    // the list and the tree.
    engine::Ref<Building> building = getBuildingByID(id);
    switch (record.type()) {
    case cm::ADD:
        if (building) {
            LOG_ERROR("[BUILDING ADD ERROR] Try add allready exist building (%d,%d)", getID(), id);
            return;
        }
        building = Building::create(record.building(), nullptr);
        addChild(building);
        // A building can arrive with work already running, which takes workers at once.
        for (const auto& [processId, process] : building->getProcesses()) {
            changeWorkerUsing(Building::isBusy(process.buildingstate()));
        }
        return informer_.onBuildingAdd(building);
    case cm::CHANGE:
        if (!building) {
            LOG_ERROR("[BUILDING CHANGE ERROR] recieve update for not exist building (%d,%d)", getID(), id);
            return;
        }
        building->update(record.building(), false);
        // A building that turns into a wall or a cannon, or out of one, or a cannon that moves, changes its post.
        attachToPost(*building);
        return informer_.onBuildingUpdate(building);
    case cm::REMOVE:
        if (!building) {
            LOG_ERROR("[BUILDING REMOVE ERROR] Try remove not exist building (%d,%d)", getID(), id);
            return;
        }
        // Told before the removal, so listeners can still find the building in the city.
        informer_.onBuildingRemove(building);
        for (const auto& [processId, process] : building->getProcesses()) {
            // The work ends with the building: each busy process gives its worker back, and its
            // notification is cancelled.
            if (Building::isBusy(process.buildingstate())) {
                changeWorkerUsing(-1);
                LocalNotifications::remove(process.ftid());
            }
        }
        return removeBuilding(building);
    default:
        LOG_ERROR("Bad building Update %d type %s", id, ActionType_Name(record.type()).c_str());
    }
}

// The building is updated first, so camp listeners see its new state. Camps are matched by the id
// of their altar and told even if the city has no such building.
void City::updateProcess(const go::UpdateProcess& record) {
    const int buildingId = record.process().buildingid();
    if (const engine::Ref<Building> building = getBuildingByID(buildingId)) {
        building->update(record);
    }
    for (const auto& [id, camp] : camps_) {
        if (camp.altar().id() == buildingId) {
            campInformer_.onCampUpdate(camp);
        }
    }
}

void City::updateId(const gameCommand::cmdMatchResult& match) {
    for (const auto& [fakeId, realId] : match.buildings) {
        if (Building* building = getBuildingByID(fakeId)) {
            building->setBuildingID(fakeId, realId);
        }
    }
    // Runs after the buildings have their new ids, so an entry here finds a renamed building by
    // its real id. Ids that match nothing are skipped.
    for (const auto& [buildingId, fakeId, realId] : match.processes) {
        if (Building* building = getBuildingByID(buildingId)) {
            building->setProcessID(fakeId, realId);
        }
    }
}

void City::clearBuildingView() {
    for (Building* building : buildings_) {
        building->setBuildingView(nullptr);
    }
}

void City::setWorkerCount(int count) {
    if (std::exchange(workers_, count) != count) {
        informer_.onWorkerCountChange(getID());
    }
}

void City::changeWorkerUsing(int difference) {
    // Callers pass 0 for each idle process, and without this test each of them would send an
    // event.
    if (difference != 0) {
        usedWorkers_ += difference;
        informer_.onWorkerCountChange(getID());
    }
}
