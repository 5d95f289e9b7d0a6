/*
 * Computes changes to the player's state as differences and reconciles a predicted change with the
 * server's reply. Amounts are handled by subtraction: an update is measured against the confirmed
 * copy, and a prediction against the actual change, to give the correction still owed. Buildings
 * and processes are paired record by record instead, which yields id replacements and a list of
 * repairs. A delta keeps all of this in one protobuf update, which applying and discarding pass to
 * the country in the same way; they differ in how they treat diamonds.
 */
#include "logic/command/cmdDelta.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/base/Log.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/city/City.h"

namespace gameCommand {
namespace {

using pb::process::Process;

/// Where a key comes twice, the first record counts.
std::map<int, const go::City*> citiesOf(const proto::Update& update) {
    // The map points into `update`, so it must not outlive the update or be used after its cities
    // change.
    std::map<int, const go::City*> cities;
    for (const go::UpdateCity& record : update.cities()) {
        cities.emplace(record.city().id(), &record.city());
    }
    return cities;
}

std::map<cm::Resource, int64_t> amountsOf(const go::City& city) {
    // As with cities, a resource listed twice counts once, with its first amount.
    std::map<cm::Resource, int64_t> amounts;
    for (const cm::Account& account : city.accounts()) {
        amounts.emplace(account.resource(), account.count());
    }
    return amounts;
}

comparationState compareAmounts(int64_t a, int64_t b) {
    return a == b ? EQUAL : a > b ? GREATER : LESS;
}

template <class Map, class Compare>
comparationState compareMaps(const Map& a, const Map& b, Compare compare) {
    // Equal sizes, together with finding each key of `a` in `b`, prove that the key sets are the
    // same. A mismatch makes the state DIFFERENT, and no later entry can change it back. With the
    // same two keys, amounts 5 and 1 against 3 and 1 give GREATER; 5 and 1 against 3 and 4 give
    // DIFFERENT.
    comparationState state = a.size() == b.size() ? EQUAL : DIFFERENT;
    for (const auto& [key, value] : a) {
        const auto other = b.find(key);
        state = cmdDelta::concantinateStates(state, other == b.end() ? DIFFERENT : compare(value, other->second));
    }
    return state;
}

void append(proto::Update& update, cm::ActionType type, const go::Building& building) {
    go::UpdateBuilding& record = *update.add_buildings();
    record.set_type(type);
    *record.mutable_building() = building;
}

void append(proto::Update& update, cm::ActionType type, const Process& process) {
    go::UpdateProcess& record = *update.add_processes();
    record.set_type(type);
    *record.mutable_process() = process;
}

bool answers(const go::UpdateBuilding& real, const go::UpdateBuilding& fake) {
    const go::Building& a = real.building();
    const go::Building& b = fake.building();
    // A predicted addition has a temporary id that the server can't know, so it is recognised by
    // building type and position. Changes and removals refer to an existing building and go by id.
    const bool same = fake.type() == cm::ADD
                          ? a.buildingtypeid() == b.buildingtypeid() && a.x() == b.x() && a.y() == b.y()
                          : a.id() == b.id();
    return same && real.type() == fake.type();
}

void matchBuildings(const proto::Update& predicted, const proto::Update& reply, cmdMatchResult& match,
                    proto::Update& out) {
    // Addresses of the reply's records that answered a prediction. They stay valid because `reply`
    // is not modified; the last loop uses them to find the records nobody predicted.
    std::set<const go::UpdateBuilding*> taken;
    for (const go::UpdateBuilding& fake : predicted.buildings()) {
        const auto real = std::find_if(reply.buildings().begin(), reply.buildings().end(),
                                       [&](const go::UpdateBuilding& record) { return answers(record, fake); });
        if (real == reply.buildings().end()) {
            engine::trace("=FAKE Doesn't match fake building %d", fake.building().id());
            // Mends a match that ended here: the temporary building stayed in the predicted copy, and the records of
            // the reply after it never reached it.
            if (fake.type() == cm::ADD) {
                append(out, cm::REMOVE, fake.building());
            }
            continue;
        }
        taken.insert(&*real);
        // Also needed by `matchProcesses`, which looks up building ids under this city.
        match.cityId = real->building().cityid();
        if (fake.type() == cm::ADD) {
            // Temporary id first, real id second: a building predicted as -3 and created as 870 is
            // stored as (-3, 870).
            match.buildings.emplace_back(fake.building().id(), real->building().id());
        }
        // The predicted copy already holds the building, so even an addition is passed on as a
        // CHANGE that brings in the server's values. A confirmed removal leaves nothing to update.
        if (fake.type() != cm::REMOVE) {
            append(out, cm::CHANGE, real->building());
        }
    }
    // As the reply's unmatched processes do: without them a building that only the server made would be lost from the
    // predicted copy.
    for (const go::UpdateBuilding& real : reply.buildings()) {
        if (!taken.contains(&real)) {
            *out.add_buildings() = real;
        }
    }
}

void matchProcesses(const proto::Update& predicted, const proto::Update& reply, cmdMatchResult& match,
                    proto::Update& out) {
    std::set<const go::UpdateProcess*> taken;
    for (const go::UpdateProcess& fake : predicted.processes()) {
        Process process = fake.process();
        // Translates a temporary building id through the pairs found by `matchBuildings`. With the
        // pair (-3, 870), a process in building -3 is now looked for in 870, while one in an
        // unmatched building -4 keeps -4 and is skipped below.
        process.set_buildingid(match.realBuildingId(match.cityId, process.buildingid()));
        if (process.buildingid() < 0) {
            // It goes with its building, which nothing matched; the processes after it are matched all the same.
            engine::trace("=FAKE no found such building - %d [ADD]", process.buildingid());
            continue;
        }
        const auto real =
            std::find_if(reply.processes().begin(), reply.processes().end(), [&](const go::UpdateProcess& record) {
                // The process's own id takes no part, since the server gives a new process an id
                // of its own. The kind of action, the building and the building's state must
                // agree.
                return record.type() == fake.type() && record.process().buildingstate() == process.buildingstate() &&
                       record.process().buildingid() == process.buildingid();
            });
        if (real == reply.processes().end()) {
            engine::trace("=FAKE Doesn't match fake process - %s [%s]", process.id().c_str(),
                          cm::ActionType_Name(fake.type()).c_str());
            // Mends a match that ended here: the temporary process stayed in the predicted copy, and the server's own
            // never reached it.
            if (fake.type() == cm::ADD) {
                // `process` is the translated copy, so this removal names the real building, not
                // the temporary one.
                append(out, cm::REMOVE, process);
            }
            continue;
        }
        taken.insert(&*real);
        match.cityId = real->process().cityid();
        if (fake.type() == cm::ADD) {
            match.processes.push_back({process.buildingid(), process.id(), real->process().id()});
        }
        if (fake.type() != cm::REMOVE) {
            append(out, cm::CHANGE, real->process());
        }
    }
    // Processes that only the server knows about are passed on with their original action, and
    // they supply the city even when no prediction matched.
    for (const go::UpdateProcess& real : reply.processes()) {
        if (!taken.contains(&real)) {
            *out.add_processes() = real;
            match.cityId = real.process().cityid();
        }
    }
}

}  // namespace

// The update holds absolute amounts: 70 diamonds against a confirmed 100 become -30. It must
// therefore run before the update reaches the confirmed copy, or the differences would come out as
// 0.
cmdDelta cmdDelta::createWithUpdate(const ModelPack& confirmed, const proto::Update& update) {
    cmdDelta delta;
    // A user without diamonds tells no change of them; read as 0 it would take every diamond from the prediction.
    if (update.user().has_diamonds() && update.user().diamonds() != confirmed.user->diamonds()) {
        delta.setDiamonds(update.user().diamonds() - confirmed.user->diamonds());
    }
    for (const go::UpdateCity& record : update.cities()) {
        const City* city = confirmed.country->CityByID(record.city().id());
        for (const cm::Account& account : record.city().accounts()) {
            delta.addAmount(record.city().id(), account.resource(),
                            account.count() - city->getCurrentAmount(cm::OT_RESOURCE, account.resource()));
        }
    }
    return delta;
}

cmdDelta cmdDelta::create(const cmdDelta& predicted, const cmdDelta& actual) {
    cmdDelta correction;
    // A side without a user reads as 0 diamonds, so a change that only one side knows is still
    // counted. An actual -30 against a predicted -50 gives +20.
    if (const int64_t diamonds = actual.records_.user().diamonds() - predicted.records_.user().diamonds()) {
        correction.setDiamonds(diamonds);
    }
    std::map<int, std::map<cm::Resource, int64_t>> differences;
    // Adds the actual amounts and subtracts the predicted ones; entries start at 0, so a resource
    // may be missing on either side. Predicted -100 and actual -80 leave +20, and a +5 that was
    // not predicted stays +5.
    for (const auto& [delta, sign] : {std::pair(&actual, 1), std::pair(&predicted, -1)}) {
        for (const auto& [cityId, city] : citiesOf(delta->records_)) {
            for (const auto& [resource, count] : amountsOf(*city)) {
                differences[cityId][resource] += sign * count;
            }
        }
    }
    // The nested map keeps all the resources of a city together, as `addAmount` needs to put them
    // in one record. Zero differences are left out, so a correct prediction gives an empty
    // correction.
    for (const auto& [cityId, amounts] : differences) {
        for (const auto& [resource, difference] : amounts) {
            if (difference != 0) {
                correction.addAmount(cityId, resource, difference);
            }
        }
    }
    return correction;
}

comparationState cmdDelta::compare(const cmdDelta& a, const cmdDelta& b) {
    // A delta that has a user differs from one that has none, even if the diamonds are 0. Past
    // this point both have one or neither does.
    if (a.records_.has_user() != b.records_.has_user()) {
        return DIFFERENT;
    }
    return concantinateStates(
        compareAmounts(a.records_.user().diamonds(), b.records_.user().diamonds()),
        compareMaps(citiesOf(a.records_), citiesOf(b.records_),
                    [](const go::City* x, const go::City* y) { return compareAccounts(*x, *y); }));
}

comparationState cmdDelta::compareAccounts(const go::City& a, const go::City& b) {
    return compareMaps(amountsOf(a), amountsOf(b), compareAmounts);
}

// EQUAL gives way to the other state, and two alike stay as they are. GREATER with LESS is
// DIFFERENT, and DIFFERENT with anything remains DIFFERENT.
comparationState cmdDelta::concantinateStates(comparationState a, comparationState b) {
    if (a == EQUAL || a == b) {
        return b;
    }
    return b == EQUAL ? a : DIFFERENT;
}

cmdMatchResult cmdDelta::matchAction(const cmdDelta& predicted, const proto::Update& reply, proto::Update& out) {
    cmdMatchResult match;
    // Buildings must come first: processes are matched by the real building ids that this call
    // collects in `match`.
    matchBuildings(predicted.records_, reply, match, out);
    matchProcesses(predicted.records_, reply, match, out);
    return match;
}

bool cmdDelta::apply(const ModelPack& pack) const {
    Client::sharedInstance()->updateUserIncremental(records_.user());
    applyToCountry(pack);
    return true;
}

bool cmdDelta::discard(const ModelPack& pack) const {
    if (records_.has_user()) {
        // Adds to the current balance instead of replacing it, so a discard delta must hold the
        // opposite sign: +50 takes back a predicted cost of 50.
        pack.user->set_diamonds(pack.user->diamonds() + records_.user().diamonds());
    }
    applyToCountry(pack);
    return true;
}

void cmdDelta::applyToCountry(const ModelPack& pack) const {
    if (!records_.cities().empty() || !records_.buildings().empty() || !records_.processes().empty()) {
        pack.country->updateIncremental(records_);
    }
}

// Replaces any earlier difference, whereas `addAmount` appends an account at each call.
void cmdDelta::setDiamonds(int64_t difference) {
    records_.mutable_user()->set_diamonds(difference);
}

void cmdDelta::addAmount(int cityId, cm::Resource resource, int64_t difference) {
    auto& cities = *records_.mutable_cities();
    // Only the last record is checked, so the amounts of one city must be added one after another.
    // The order 1, 2, 1 would make a second record for city 1, which `citiesOf` then ignores.
    if (cities.empty() || cities.rbegin()->city().id() != cityId) {
        go::UpdateCity& record = *cities.Add();
        record.set_type(cm::CHANGE);
        record.mutable_city()->set_id(cityId);
    }
    cm::Account& account = *cities.rbegin()->mutable_city()->add_accounts();
    account.set_resource(resource);
    account.set_count(difference);
}

void cmdDelta::add(cm::ActionType type, const go::Building& building) {
    append(records_, type, building);
}

void cmdDelta::add(cm::ActionType type, const Process& process) {
    append(records_, type, process);
}

// Rewrites building ids, both in the building records and in the processes that refer to them. Ids
// without a replacement, or from a city other than the matched one, stay the same.
void cmdDelta::updateFakeId(const cmdMatchResult& match) {
    for (go::UpdateBuilding& record : *records_.mutable_buildings()) {
        go::Building& building = *record.mutable_building();
        building.set_id(match.realBuildingId(building.cityid(), building.id()));
    }
    for (go::UpdateProcess& record : *records_.mutable_processes()) {
        Process& process = *record.mutable_process();
        process.set_buildingid(match.realBuildingId(process.cityid(), process.buildingid()));
    }
}

int64_t cmdDelta::amount(int cityId, cm::Resource resource) const {
    const auto cities = citiesOf(records_);
    const auto city = cities.find(cityId);
    // An unknown city gives 0, and so does an unknown resource, because `operator[]` adds a zero
    // entry to the temporary map.
    return city == cities.end() ? 0 : amountsOf(*city->second)[resource];
}

}  // namespace gameCommand
