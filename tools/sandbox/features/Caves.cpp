#include <algorithm>
#include <cmath>

#include "army_command.pb.h"
#include "game.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/GloryHall.h"

// The caves: each room is guarded by the army that its type lists, and the player may enter the hall's number of caves
// a day. Entering them is the attack's business; here the guards are handed out and the day's count is renewed, for a
// price, once a cave of the day has been entered.
namespace sandbox {
namespace {

go::DailyCaves& dailyCaves(Realm& realm) {
    return *realm.country().mutable_dailycaves();
}

void reportCaves(Realm& realm, proto::Update& update) {
    *update.mutable_country()->mutable_dailycaves() = dailyCaves(realm);
}

void caveArmy(Realm& realm, const proto::GetCaveArmy_in& request, proto::GetCaveArmy_out& reply) {
    const auto& caves = realm.world().data.cavetypes();
    const auto cave = std::find_if(caves.begin(), caves.end(),
                                   [&](const go::CaveType& type) { return type.id() == request.cavetypeid(); });
    if (cave == caves.end()) {
        throw Refusal{cm::NOTFIND};
    }
    const auto room = std::find_if(cave->rooms().begin(), cave->rooms().end(),
                                   [&](const go::CaveRoom& each) { return each.id() == request.caveroomid(); });
    if (room == cave->rooms().end() || room->army().empty()) {
        throw Refusal{cm::NOTFIND};
    }
    *reply.mutable_army() = room->army(0);
}

void resetCaves(Realm& realm, const proto::ResetDailyCaves_in& request, proto::ResetDailyCaves_out& reply) {
    const auto& constants = realm.world().data.globalconstants(0);
    go::DailyCaves& caves = dailyCaves(realm);
    const std::int64_t price = renewalPrice(caves.caves(), constants.resetcavesprice(), caves.resetcounter() + 1,
                                            constants.resetcavespricestep());
    if (request.useglory()) {
        *reply.mutable_gloryhall() = useGloryReward(realm, go::GRT_CLEARCAVECOUNT);
    } else {
        pay(realm, {{cm::DIAMOND, price}}, *reply.mutable_update());
    }
    caves.set_caves(0);
    caves.set_resetcounter(caves.resetcounter() + 1);
    reportCaves(realm, *reply.mutable_update());
}

/// The day's caves start over at midnight.
void renewCaves(Realm& realm) {
    go::DailyCaves& caves = dailyCaves(realm);
    if (caves.has_refreshedat() && caves.refreshedat() > realm.nowMs()) {
        return;
    }
    const bool renewed = caves.has_refreshedat();
    caves.set_refreshedat((realm.nowMs() / kDayMs + 1) * kDayMs);
    if (renewed) {
        caves.set_caves(0);
        caves.set_resetcounter(0);
    }
    proto::Update update;
    reportCaves(realm, update);
    realm.pushUpdate(update);
}

}  // namespace

void addCaves(Handlers& handlers) {
    handlers.on(caveArmy);
    handlers.on(resetCaves);
    handlers.onTick(renewCaves);
}

}  // namespace sandbox
