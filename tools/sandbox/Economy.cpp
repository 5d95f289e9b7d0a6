/*
 * Keeps the books of the player's resources and of the processes in his buildings. Payments and
 * earnings read the amount held, apply their limits and end in one setter, which puts the same new
 * total into the realm and into the caller's update. Diamonds belong to the user, the other
 * resources to accounts of the city. Lookups that find nothing and prices that cannot be paid
 * throw a `Refusal`.
 */
#include "sandbox/Economy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <google/protobuf/wrappers.pb.h>

namespace sandbox {
namespace {

constexpr int kHallId = 0;
/// Above the ids of the samples.
constexpr int kFirstId = 1000;
// Limits the shift in `renewalPrice`: a price grows at most 2^20 = 1,048,576 times.
constexpr int kMostRenewalDoublings = 20;

const std::map<cm::Resource, pb::statvalue::StatName> kCapacities = {
    {cm::GOLD, pb::statvalue::GOLD_CAPACITY},
    {cm::ORE, pb::statvalue::ORE_CAPACITY},
    {cm::WOOD, pb::statvalue::WOOD_CAPACITY},
};

template <class Record>
Record& found(Record* record, cm::ErrorCodes otherwise) {
    if (!record) {
        throw Refusal{otherwise};
    }
    return *record;
}

}  // namespace

/// The hall's own capacity, and what the other buildings add to it.
std::int64_t capacityOf(Realm& realm, cm::Resource resource) {
    const auto stat = kCapacities.find(resource);
    if (stat == kCapacities.end()) {
        return std::numeric_limits<std::int64_t>::max();
    }
    std::int64_t capacity = 0;
    for (const go::Building& building : realm.city().building()) {
        const go::BuildingType& type = buildingTypeOf(realm, building.buildingtypeid());
        // Only the hall counts with its stat, while base modifiers of the current level count for
        // every building, the hall included.
        if (building.id() == kHallId) {
            capacity += statOf(type, building.level(), stat->second);
        }
        for (const auto& step : type.levelsteps()) {
            for (const auto& mod : step.mods()) {
                if (step.level() == building.level() && mod.value().statname() == stat->second &&
                    mod.value().valuetype() == cm::BASE) {
                    capacity += mod.value().value();
                }
            }
        }
    }
    return capacity;
}

namespace {

// Adds an empty account when the city has none for the resource, so callers need not check first.
cm::Account& accountIn(go::City& city, cm::Resource resource) {
    for (cm::Account& account : *city.mutable_accounts()) {
        if (account.resource() == resource) {
            return account;
        }
    }
    cm::Account& account = *city.add_accounts();
    account.set_resource(resource);
    return account;
}

void setAmount(Realm& realm, cm::Resource resource, std::int64_t amount, proto::Update& update) {
    if (resource == cm::DIAMOND) {
        realm.user().set_diamonds(amount);
        update.mutable_user()->set_id(realm.user().id());
        update.mutable_user()->set_diamonds(amount);
        return;
    }
    // Payments in several resources share the update's first city record. It carries new totals,
    // not differences.
    go::UpdateCity& record = update.cities().empty() ? *update.add_cities() : *update.mutable_cities(0);
    record.set_type(cm::CHANGE);
    record.mutable_city()->set_id(realm.city().id());
    accountIn(*record.mutable_city(), resource).set_count(amount);
    accountIn(realm.city(), resource).set_count(amount);
}

}  // namespace

const go::BuildingType& buildingTypeOf(Realm& realm, std::int64_t typeId) {
    return found(findById(realm.world().data.buildingtypes(), typeId), cm::CB_BUILDINGTYPENOTFIND);
}

go::Building& buildingOf(Realm& realm, int buildingId) {
    return found(findById(*realm.city().mutable_building(), buildingId), cm::CB_BUILDINGNOTFIND);
}

Process& processOf(go::Building& building, const std::string& processId) {
    return found(findById(*building.mutable_processes(), processId), cm::PROCESSNOTFIND);
}

// The counter is a record of the realm, so it is saved with the player and numbers do not start
// over after a restart. A count of 7 gives 1007.
int nextId(Realm& realm) {
    auto& used = realm.record<google::protobuf::Int32Value>("usedIds");
    used.set_value(used.value() + 1);
    return kFirstId + used.value();
}

const pb::constants::GlobalConstants& constants(Realm& realm) {
    return realm.world().data.globalconstants(0);
}

std::int64_t amountOf(Realm& realm, cm::Resource resource) {
    return resource == cm::DIAMOND ? realm.user().diamonds() : accountIn(realm.city(), resource).count();
}

// With a top-up, a store that falls short is emptied instead of refused: a price of 500 gold
// against 300 held, topped up with 20 diamonds, leaves no gold and takes the 20 diamonds. The
// diamonds themselves must always be covered.
void pay(Realm& realm, Price price, proto::Update& update, std::int64_t topUpDiamonds) {
    price[cm::DIAMOND] += std::max<std::int64_t>(topUpDiamonds, 0);
    // The line above makes a diamond entry even for nothing; without this, an unchanged amount
    // would be reported.
    std::erase_if(price, [](const auto& part) { return part.second <= 0; });
    // All parts are checked before the first is taken, so a refusal leaves no price half paid.
    for (const auto& [resource, count] : price) {
        if (count > amountOf(realm, resource) && (resource == cm::DIAMOND || topUpDiamonds <= 0)) {
            throw Refusal{resource == cm::DIAMOND ? cm::LOWDIAMONDS : cm::CB_NOTENOUGHTRESOURCES};
        }
    }
    for (const auto& [resource, count] : price) {
        setAmount(realm, resource, std::max<std::int64_t>(amountOf(realm, resource) - count, 0), update);
    }
}

std::int64_t renewalPrice(int used, std::int64_t price, int renewals, int step) {
    if (used <= 0) {
        throw Refusal{cm::FORBIDEN};
    }
    // The division rounds down: a price of 10 with a step of 2 is 10 << 2 = 40 after five
    // renewals.
    return price << (step > 0 ? std::min(renewals / step, kMostRenewalDoublings) : 0);
}

std::int64_t speedUpPrice(Realm& realm, std::int64_t leftMs) {
    // 61,000 ms count as 2 minutes; at a factor of 1.5 that makes 3 diamonds. A fraction of a
    // diamond is dropped.
    const double minutes = std::ceil(static_cast<double>(leftMs) / 60'000);
    return static_cast<std::int64_t>(minutes * realm.world().data.globalconstants(0).speed_up_factor());
}

std::int64_t earn(Realm& realm, cm::Resource resource, std::int64_t count, proto::Update& update) {
    const std::int64_t held = amountOf(realm, resource);
    const std::int64_t amount = std::min(held + count, capacityOf(realm, resource));
    // A store already above its capacity keeps what it has: 1,200 held against 1,000 earns nothing
    // and loses nothing. With 900 held, earning 300 adds and returns 100.
    if (amount <= held) {
        return 0;
    }
    setAmount(realm, resource, amount, update);
    return amount - held;
}

// The returned reference points into the building's own list, so finish with it before adding or
// removing processes there.
Process& startProcess(Realm& realm, go::Building& building, pb::process::BuildingState state, std::int64_t seconds) {
    Process& process = *building.add_processes();
    process.set_id("process:" + std::to_string(nextId(realm)));
    process.set_ftid(process.id());
    process.set_cityid(building.cityid());
    process.set_buildingid(building.id());
    process.set_buildingstate(state);
    process.set_starttimems(realm.nowMs());
    process.set_finishtimems(realm.nowMs() + seconds * 1000);
    return process;
}

// Takes the process by value, because the caller's may lie in the list that is erased here, and
// the report still needs it afterwards.
void endProcess(go::Building& building, Process process, proto::Update& update) {
    auto& processes = *building.mutable_processes();
    processes.erase(std::remove_if(processes.begin(), processes.end(),
                                   [&](const Process& other) { return other.id() == process.id(); }),
                    processes.end());
    report(update, cm::REMOVE, process);
}

void report(proto::Update& update, cm::ActionType type, const go::Building& building) {
    go::UpdateBuilding& record = *update.add_buildings();
    record.set_type(type);
    *record.mutable_building() = building;
    // Clears the copy in the update only; the building itself keeps its processes.
    record.mutable_building()->clear_processes();
}

void report(proto::Update& update, cm::ActionType type, const Process& process) {
    go::UpdateProcess& record = *update.add_processes();
    record.set_type(type);
    *record.mutable_process() = process;
}

}  // namespace sandbox
