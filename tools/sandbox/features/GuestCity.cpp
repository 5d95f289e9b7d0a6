#include <algorithm>

#include "army_command.pb.h"
#include "game.pb.h"
#include "map_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Armies.h"
#include "sandbox/features/Fights.h"
#include "sandbox/features/People.h"
#include "sandbox/features/Tasks.h"
#include "sandbox/features/Troops.h"

namespace sandbox {
namespace {

constexpr int kHallId = 0;
/// What a guest's column record says of a column that has units, until its contents are bought.
constexpr std::int64_t kHiddenColumn = 0;
constexpr std::int64_t kEmptyColumn = -1;
/// A bought column shows its count give or take a fifth.
constexpr int kCountSpread = 5;

/// The people whose columns the player has bought, in `usersWhoOpenColumn`.
pb::army::OpenColumns& openColumns(Realm& realm) {
    return realm.record<pb::army::OpenColumns>("openColumns");
}

bool areOpen(Realm& realm, std::int64_t userId) {
    const auto& users = openColumns(realm).userswhoopencolumn();
    return std::find(users.begin(), users.end(), userId) != users.end();
}

cm::Location* personWith(Realm& realm, std::int64_t userId) {
    for (cm::Location& person : *people(realm).mutable_locations()) {
        if (person.sud_().id() == userId) {
            return &person;
        }
    }
    return nullptr;
}

/// A person's city is laid out like the player's first one, with no building above its hall.
void addBuildings(Realm& realm, const cm::Location& person, go::GuestCity& city) {
    const int hallLevel = std::max(person.sud_().thlevel(), 1);
    const auto sample = realm.world().sample<proto::Login_out>("player");
    for (go::Building building : sample.country().cities(0).building()) {
        building.clear_processes();
        building.set_cityid(-1);
        if (building.level() > 0) {
            building.set_level(building.id() == kHallId ? hallLevel : std::min(building.level(), hallLevel));
        }
        *city.add_buildings() = building;
    }
}

/// The four columns of the garrison: hidden until bought, then the type and a range of counts, `count` to `columnId`.
void addColumns(Realm& realm, const cm::Location& person, go::GuestCity& city) {
    const bool open = areOpen(realm, person.sud_().id());
    const pb::army::Army garrison = garrisonOf(person);
    for (const pb::army::Column& column : garrison.columns()) {
        pb::unit::Unit& record = *city.add_units();
        record.set_level(1);
        if (column.unit().empty()) {
            record.set_unittypeid(kEmptyColumn);
            continue;
        }
        const pb::unit::Unit& stack = column.unit(0);
        record.set_unittypeid(open ? stack.unittypeid() : kHiddenColumn);
        record.set_count(open ? stack.count() - stack.count() / kCountSpread : 0);
        record.set_columnid(open ? stack.count() + stack.count() / kCountSpread : 0);
    }
    city.set_columnalreadyopen(open ? 1 : 0);
}

/// A person's city, found by their id or by its place on the map.
void showGuestCity(Realm& realm, const proto::GetGuestCity_in& request, proto::GetGuestCity_out& reply) {
    const cm::Location* person =
        request.userid() >= 0 ? personWith(realm, request.userid()) : personAt(realm, request.x(), request.y());
    if (!person) {
        throw Refusal{request.userid() >= 0 ? cm::NOTFIND : cm::WRONG_TARGET_LOCATION};
    }
    *reply.mutable_city() = guestCityOf(realm, *person);
    proto::Update update;
    advanceTasks(realm, go::TASK_DO_CMD, 1, update, proto::GetGuestCity);
    if (update.taskdata_size() > 0) {
        realm.pushUpdate(update);
    }
}

/// Opens a person's columns for good, for the price of the constant in diamonds; open ones cost nothing.
void buyColumns(Realm& realm, const proto::BuyColumn_in& request, proto::BuyColumn_out& reply) {
    if (request.has_cityid() && request.cityid() != realm.city().id()) {
        throw Refusal{cm::CB_CITYNOTFIND};
    }
    const cm::Location* person = personWith(realm, request.userid());
    if (!person) {
        throw Refusal{cm::NOTFIND};
    }
    if (!areOpen(realm, request.userid())) {
        pay(realm, {{cm::DIAMOND, realm.world().data.globalconstants(0).pricetoopencolumn()}}, *reply.mutable_update());
        openColumns(realm).add_userswhoopencolumn(request.userid());
    }
    *reply.mutable_city() = guestCityOf(realm, *person);
}

}  // namespace

go::GuestCity guestCityOf(Realm& realm, const cm::Location& person) {
    const cm::ShortUserData owner = *profileOf(realm, person.sud_().id());
    const int level = owner.thlevel();
    go::GuestCity city;
    city.set_nick(owner.nickname());
    city.set_guildid(owner.guildid());
    city.set_strength(owner.strength());
    city.mutable_coordinates()->set_x(person.zonex() * kJarCells + person.inzonex());
    city.mutable_coordinates()->set_y(person.zoney() * kJarCells + person.inzoney());
    city.set_type(cm::TT_CITY);
    if (person.cooldowntill() > realm.nowMs()) {
        city.set_cooldowntill(person.cooldowntill());
    }
    *city.mutable_sud() = owner;
    addBuildings(realm, person, city);
    for (const cm::Resource resource : {cm::GOLD, cm::ORE, cm::WOOD}) {
        cm::Account& store = *city.add_storages();
        store.set_resource(resource);
        store.set_count(storedBy(person, resource));
    }
    addColumns(realm, person, city);
    city.set_deltastrengthifwin(kValorWonPerLevel * level);
    city.set_deltastrengthifloose(kValorLostPerLevel * level);
    city.set_percentsattackwins(static_cast<int>(30 + owner.id() * 7 % 50));
    city.set_percentsdefencewins(static_cast<int>(25 + owner.id() * 11 % 60));
    return city;
}

void addGuestCity(Handlers& handlers) {
    handlers.on(showGuestCity);
    handlers.on(buyColumns);
}

}  // namespace sandbox
