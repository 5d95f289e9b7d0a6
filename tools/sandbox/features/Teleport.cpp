#include <algorithm>

#include "map_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Armies.h"
#include "sandbox/features/Items.h"
#include "sandbox/features/Land.h"
#include "sandbox/features/Map.h"
#include "sandbox/features/People.h"

namespace sandbox {
namespace {

constexpr int kMaxDoublings = 20;
constexpr int kWorldCells = kWorldJars * kJarCells;

/// Moves the player's city, and reports its new place with the counters.
void moveCity(Realm& realm, int cx, int cy, proto::Update& update) {
    go::City& city = realm.city();
    city.set_x(cx);
    city.set_y(cy);
    go::UpdateCity& change = *update.add_cities();
    change.set_type(cm::CHANGE);
    change.mutable_city()->set_id(city.id());
    change.mutable_city()->set_x(city.x());
    change.mutable_city()->set_y(city.y());
    update.mutable_country()->set_id(realm.country().id());
    *update.mutable_country()->mutable_teleportdata() = realm.country().teleportdata();
}

/// A city moves only with every army at home, and not while a raid is on its way to it.
void refuseWhileArmiesAreOut(Realm& realm) {
    const auto& armies = realm.city().attackarmies();
    if (std::any_of(armies.begin(), armies.end(), [](const pb::army::Army& army) { return army.id() != 0; })) {
        throw Refusal{cm::ARMY_ON_THE_WAY};
    }
    if (isUnderAttack(realm)) {
        throw Refusal{cm::UNDER_ATTACK};
    }
}

/// Each teleport costs twice as much as the one before, unless an item pays for it. The city hops along a fixed round,
/// which stays on the map, and on to the next cell where it may stand.
void teleportAtRandom(Realm& realm, const proto::RandomTeleport_in& request, proto::RandomTeleport_out& reply) {
    refuseWhileArmiesAreOut(realm);
    proto::Update& update = *reply.mutable_update();
    const int count = realm.country().teleportdata().randomteleportcounter();
    constexpr std::pair<int, int> kHops[] = {{8, 3}, {-3, 6}, {-5, -9}};
    const auto [dx, dy] = kHops[count % std::size(kHops)];
    int cx = std::clamp(realm.city().x() + dx, 0, kWorldCells - 1);
    const int cy = std::clamp(realm.city().y() + dy, 0, kWorldCells - 1);
    for (int tried = 0; !isFreeCityPoint(realm, cx, cy); ++tried) {
        if (tried == kWorldCells) {
            throw Refusal{cm::WRONG_TARGET_LOCATION};
        }
        cx = (cx + 1) % kWorldCells;
    }

    if (request.has_itemid() && request.itemid() >= 0) {
        sandbox::spendItem(realm, static_cast<int>(request.itemid()), go::ICI_TELEPORT_RANDOM, update);
    } else {
        const std::int64_t firstPrice = realm.world().data.globalconstants(0).randomteleportstartprice();
        pay(realm, {{cm::DIAMOND, firstPrice << std::min(count, kMaxDoublings)}}, update);
    }
    realm.country().mutable_teleportdata()->set_randomteleportcounter(count + 1);
    moveCity(realm, cx, cy, update);
}

/// When the player last used a glory reward, if ever.
go::GloryRewardData* lastUseOf(go::GloryHall& hall, std::int64_t rewardId) {
    for (go::GloryRewardData& use : *hall.mutable_gloryrewarddata()) {
        if (use.gloryrewardid() == rewardId) {
            return &use;
        }
    }
    return nullptr;
}

/// The glory reward that teleports, when the player's glory has reached it and it has rested since its last use.
const go::GloryReward* readyGloryTeleport(Realm& realm, go::GloryHall& hall) {
    for (const go::GloryReward& reward : realm.world().data.gloryrewards()) {
        const go::GloryRewardData* used = lastUseOf(hall, reward.id());
        if (reward.type() == go::GRT_TELEPORT && reward.minglory() <= hall.gloryvalue() &&
            (!used || used->cooldowntill() < realm.nowMs())) {
            return &reward;
        }
    }
    return nullptr;
}

/// One of the player's items that teleports to a chosen place.
go::Item* teleportItem(Realm& realm, int itemId) {
    go::Item* item = findById(*realm.user().mutable_items(), itemId);
    const go::ItemType* type = item ? findById(realm.world().data.itemtypes(), item->itemtypeid()) : nullptr;
    const go::ItemCommand* command =
        type ? findById(realm.world().data.itemcommands(), type->itemcommandid()) : nullptr;
    return command && command->commandid() == go::ICI_TELEPORT && item->count() > 0 ? item : nullptr;
}

/// To a free place of the map, within the levels of its zone, with every army at home. It costs the zone's price,
/// doubled for each teleport to a chosen place before; or one teleport item; or the glory reward that teleports.
void teleport(Realm& realm, const proto::Teleport_in& request, proto::Teleport_out& reply) {
    if (request.cityid() != realm.city().id()) {
        throw Refusal{cm::CB_CITYNOTFIND};
    }
    const int cx = request.x();
    const int cy = request.y();
    if (!isFreeCityPoint(realm, cx, cy)) {
        throw Refusal{cm::WRONG_TARGET_LOCATION};
    }
    const go::Zone* zone = findById(realm.world().data.zones(), zoneOfJar(cx / kJarCells, cy / kJarCells));
    if (!zone) {
        throw Refusal{cm::WRONG_TARGET_LOCATION};
    }
    const int hallLevel = realm.profile().thlevel();
    if ((zone->has_minlevel() && hallLevel < zone->minlevel()) ||
        (zone->has_maxlevel() && hallLevel > zone->maxlevel())) {
        throw Refusal{cm::THLEVELERROR};
    }
    refuseWhileArmiesAreOut(realm);

    proto::Update& update = *reply.mutable_update();
    if (request.useglory()) {
        go::GloryHall& hall = realm.record<go::GloryHall>("gloryHall");
        const go::GloryReward* reward = readyGloryTeleport(realm, hall);
        if (!reward) {
            throw Refusal{cm::LOW_GLORY};
        }
        go::GloryRewardData* used = lastUseOf(hall, reward->id());
        if (!used) {
            used = hall.add_gloryrewarddata();
            used->set_gloryrewardid(reward->id());
        }
        used->set_cooldowntill(realm.nowMs() + reward->colldowntimesec() * 1000);
        *reply.mutable_gloryhall() = hall;
        reply.mutable_gloryhall()->set_id(realm.user().id());
    } else if (request.has_itemid()) {
        if (!teleportItem(realm, request.itemid())) {
            throw Refusal{cm::LOW_ITEMS};
        }
        sandbox::spendItem(realm, static_cast<int>(request.itemid()), go::ICI_TELEPORT, update);
    } else {
        const int count = realm.country().teleportdata().nonrandomteleportcounter();
        pay(realm, {{cm::DIAMOND, std::int64_t{zone->startprice()} << std::min(count, kMaxDoublings)}}, update);
    }
    go::TeleportData& counters = *realm.country().mutable_teleportdata();
    counters.set_nonrandomteleportcounter(counters.nonrandomteleportcounter() + 1);
    moveCity(realm, cx, cy, update);
}

}  // namespace

void addTeleport(Handlers& handlers) {
    handlers.on(teleportAtRandom);
    handlers.on(teleport);
}

}  // namespace sandbox
