/*
 * Moves buildings between the city and its warehouse, and counts each move as an action against a
 * limit set by the hall's level. The count can be reset for diamonds, and a tick clears it when
 * the day turns. Every change is reported to the client as the whole warehouse.
 */
#include <algorithm>

#include "city_builder_command.pb.h"
#include "city_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"

// The warehouse's capacity and free cells are left to the client.
namespace sandbox {
namespace {

using Buildings = google::protobuf::RepeatedPtrField<go::Building>;

constexpr int kHallId = 0;

go::Warehouse& warehouseOf(Realm& realm) {
    return *realm.city().mutable_warehouse();
}

void reportWarehouse(Realm& realm, proto::Update& update) {
    go::UpdateCity& record = *update.add_cities();
    record.set_type(cm::CHANGE);
    record.mutable_city()->set_id(realm.city().id());
    *record.mutable_city()->mutable_warehouse() = warehouseOf(realm);
}

Buildings::iterator positionOf(Buildings& buildings, int buildingId) {
    const auto found = std::find_if(buildings.begin(), buildings.end(),
                                    [&](const go::Building& each) { return each.id() == buildingId; });
    if (found == buildings.end()) {
        throw Refusal{cm::CB_BUILDINGNOTFIND};
    }
    return found;
}

// With a limit of 3, counts of 0, 1 and 2 pass and 3 is refused. It changes the count at once, so
// callers make their own checks first; otherwise a refused request could cost an action.
void useAction(Realm& realm) {
    const go::Building& hall = buildingOf(realm, kHallId);
    go::Warehouse& warehouse = warehouseOf(realm);
    if (warehouse.actions() >=
        statOf(buildingTypeOf(realm, hall.buildingtypeid()), hall.level(), pb::statvalue::MAX_WAREHOUSE_ACTIONS)) {
        throw Refusal{cm::FORBIDEN};
    }
    warehouse.set_actions(warehouse.actions() + 1);
}

void keep(Realm& realm, const proto::CBKeep_in& request, proto::CBKeep_out& reply) {
    Buildings& standing = *realm.city().mutable_building();
    const auto building = positionOf(standing, request.buildingid());
    if (!buildingTypeOf(realm, building->buildingtypeid()).couldbesenttowarehouse()) {
        throw Refusal{cm::FORBIDEN};
    }
    // Mining is the one process that may be under way; it is dropped below, before the building is
    // stored.
    if (std::any_of(building->processes().begin(), building->processes().end(),
                    [](const Process& process) { return process.processtype() != pb::process::MINING; })) {
        throw Refusal{cm::BUSY};
    }
    useAction(realm);
    building->clear_processes();
    // The report and the copy into the warehouse both read the building, so they must come before
    // it is erased from the city.
    report(*reply.mutable_update(), cm::REMOVE, *building);
    *warehouseOf(realm).add_buildings() = *building;
    standing.erase(building);
    reportWarehouse(realm, *reply.mutable_update());
}

void restore(Realm& realm, const proto::CBRestore_in& request, proto::CBRestore_out& reply) {
    Buildings& stored = *warehouseOf(realm).mutable_buildings();
    const auto building = positionOf(stored, request.buildingid());
    // The building has been found by now, so an unknown id costs no action. Only the counter
    // changes here, which leaves the iterator into the stored buildings valid.
    useAction(realm);
    building->set_x(request.atx());
    building->set_y(request.aty());
    report(*reply.mutable_update(), cm::ADD, *building);
    *realm.city().add_building() = *building;
    stored.erase(building);
    reportWarehouse(realm, *reply.mutable_update());
}

void resetActions(Realm& realm, const proto::ResetDailyWarehouseActions_in&,
                  proto::ResetDailyWarehouseActions_out& reply) {
    const auto& constants = realm.world().data.globalconstants(0);
    go::Warehouse& warehouse = warehouseOf(realm);
    // The price depends on the actions used and on the earlier resets, so it is worked out before
    // either counter changes.
    pay(realm,
        {{cm::DIAMOND, renewalPrice(warehouse.actions(), constants.resetwarehouseactionsprice(),
                                    warehouse.resetcounter(), constants.resetwarehouseactionspricestep())}},
        *reply.mutable_update());
    warehouse.set_actions(0);
    warehouse.set_resetcounter(warehouse.resetcounter() + 1);
    reportWarehouse(realm, *reply.mutable_update());
}

/// The actions and the price of their reset start over at midnight.
void renewActions(Realm& realm) {
    go::Warehouse& warehouse = warehouseOf(realm);
    if (warehouse.refreshedat() > realm.nowMs()) {
        return;
    }
    // The first tick, with no time set yet, only fixes the next renewal and leaves the counters as
    // they are.
    const bool renewed = warehouse.has_refreshedat();
    // Rounds up to the next whole day: halfway through day 2 gives the start of day 3, and exactly
    // the start of day 3 gives day 4, so the new time always lies ahead.
    warehouse.set_refreshedat((realm.nowMs() / kDayMs + 1) * kDayMs);
    if (renewed) {
        warehouse.set_actions(0);
        warehouse.set_resetcounter(0);
        proto::Update update;
        reportWarehouse(realm, update);
        realm.pushUpdate(update);
    }
}

}  // namespace

void addWarehouse(Handlers& handlers) {
    handlers.on(keep);
    handlers.on(restore);
    handlers.on(resetActions);
    handlers.onTick(renewActions);
}

}  // namespace sandbox
