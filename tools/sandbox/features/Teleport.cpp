#include "map_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Items.h"

namespace sandbox {
namespace {

constexpr int kMaxDoublings = 20;

/// Each teleport costs twice as much as the one before, unless an item pays for it. The city hops along a fixed round,
/// which stays on the map.
void teleportAtRandom(Realm& realm, const proto::RandomTeleport_in& request, proto::RandomTeleport_out& reply) {
    proto::Update& update = *reply.mutable_update();
    const int count = realm.country().teleportdata().randomteleportcounter();
    if (request.has_itemid() && request.itemid() >= 0) {
        spendItem(realm, request.itemid(), go::ICI_TELEPORT_RANDOM, update);
    } else {
        const std::int64_t firstPrice = realm.world().data.globalconstants(0).randomteleportstartprice();
        pay(realm, {{cm::DIAMOND, firstPrice << std::min(count, kMaxDoublings)}}, update);
    }

    realm.country().mutable_teleportdata()->set_randomteleportcounter(count + 1);
    update.mutable_country()->set_id(realm.country().id());
    *update.mutable_country()->mutable_teleportdata() = realm.country().teleportdata();

    constexpr std::pair<int, int> kHops[] = {{8, 3}, {-3, 6}, {-5, -9}};
    const auto [dx, dy] = kHops[count % std::size(kHops)];
    go::City& city = realm.city();
    city.set_x(city.x() + dx);
    city.set_y(city.y() + dy);
    go::UpdateCity& change = *update.add_cities();
    change.set_type(cm::CHANGE);
    change.mutable_city()->set_id(city.id());
    change.mutable_city()->set_x(city.x());
    change.mutable_city()->set_y(city.y());
}

}  // namespace

void addTeleport(Handlers& handlers) {
    handlers.on(teleportAtRandom);
}

}  // namespace sandbox
