/*
 * Reduces armies to counts by unit type and does sums on them: stats, garrison prices and changes
 * to the city's reserve. Levels come from the knowledges of the player's country, while the stats
 * for a level come from the world's data, so a troop's figure joins the two through its technology
 * id. Garrison orders are priced and timed here with arithmetic that saturates. Changes to the
 * reserve are written both to the city and to the update that tells the client.
 */
#include "sandbox/features/Troops.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sandbox/Economy.h"

namespace sandbox {
namespace {

// The id of a building in the city, not of a building type; hallStatOf goes from one to the other.
constexpr int kHallId = 0;

}  // namespace

// Stacks of one type are merged across columns: 30 in column 0 and 20 in column 2 give 50. Stacks
// without units leave no entry, and isManned relies on that.
Troops troopsOf(const pb::army::Army& army) {
    Troops troops;
    for (const pb::army::Column& column : army.columns()) {
        for (const pb::unit::Unit& unit : column.unit()) {
            if (unit.count() > 0) {
                troops[unit.unittypeid()] += unit.count();
            }
        }
    }
    return troops;
}

const pb::unit::UnitType& troopTypeOf(Realm& realm, std::int64_t unitTypeId) {
    const pb::unit::UnitType* type = findById(realm.world().data.unittypes(), unitTypeId);
    if (!type || !findById(realm.country().knowledges(), type->technologyid())) {
        throw Refusal{cm::INCORRECTUNITS};
    }
    return *type;
}

// Gives 0 without the knowledge, where troopTypeOf refuses.
int troopLevelOf(Realm& realm, const pb::unit::UnitType& type) {
    const go::Knowledge* knowledge = findById(realm.country().knowledges(), type.technologyid());
    return knowledge ? knowledge->level() : 0;
}

std::int64_t troopStatOf(Realm& realm, const pb::unit::UnitType& type, int level, pb::statvalue::StatName name) {
    const go::KnowledgeType* knowledge = findById(realm.world().data.knowledges(), type.technologyid());
    return knowledge ? statOf(*knowledge, level, name) : 0;
}

std::int64_t hallStatOf(Realm& realm, pb::statvalue::StatName name) {
    const go::Building& hall = buildingOf(realm, kHallId);
    return statOf(buildingTypeOf(realm, hall.buildingtypeid()), hall.level(), name);
}

pb::army::Army withFourColumns(pb::army::Army army) {
    for (int id = 0; id < kColumns; ++id) {
        if (!findById(army.columns(), id)) {
            army.add_columns()->set_id(id);
        }
    }
    // Missing columns were added at the end, so 2, 0 has become 2, 0, 1, 3 and needs sorting.
    auto& columns = *army.mutable_columns();
    std::sort(columns.begin(), columns.end(), [](const auto& a, const auto& b) { return a.id() < b.id(); });
    return army;
}

std::int64_t saturatedProduct(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        // Neither factor can be 0 after an overflow, so their signs alone tell which end was
        // passed.
        return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    return product;
}

std::int64_t saturatedSum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // A sum overflows only when both terms have the same sign, so the sign of one is enough.
        return b < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    return sum;
}

// Multiplies before it divides, to keep the fraction until the end: 7 * 50 / 100 gives 3, while 50
// / 100 first would give 0.
std::int64_t scaled(std::int64_t a, std::int64_t b, std::int64_t c) {
    // Two 64-bit factors always fit in 128 bits.
    const __int128 value = static_cast<__int128>(a) * b / c;
    return static_cast<std::int64_t>(std::clamp<__int128>(value, std::numeric_limits<std::int64_t>::min(),
                                                          std::numeric_limits<std::int64_t>::max()));
}

std::int64_t truncated(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // The largest 64-bit integer becomes 2^63 as a double, one more than fits, so an equal value
    // must be caught here too: casting it would be undefined.
    if (value >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return value <= static_cast<double>(std::numeric_limits<std::int64_t>::min())
               ? std::numeric_limits<std::int64_t>::min()
               : static_cast<std::int64_t>(value);
}

std::int64_t troopsStatOf(Realm& realm, const Troops& troops, pb::statvalue::StatName stat) {
    std::int64_t sum = 0;
    for (const auto& [typeId, count] : troops) {
        const pb::unit::UnitType& type = troopTypeOf(realm, typeId);
        // The floor of 1 applies to each type before adding: 10 units at 3 and 500 units at 0 give
        // 30 + 1 = 31. No troops give 0.
        sum = saturatedSum(sum,
                           std::max<std::int64_t>(
                               saturatedProduct(troopStatOf(realm, type, troopLevelOf(realm, type), stat), count), 1));
    }
    return sum;
}

bool isManned(const pb::army::Army& army) {
    return !troopsOf(army).empty();
}

// The price is taken from the defence army as it stands, so its troops must be in place before the
// call.
void orderGarrison(Realm& realm, std::int64_t startMs) {
    pb::army::DefencePrice& order = *realm.city().mutable_defencearmy()->mutable_defenceprice();
    order.set_starttime(startMs);
    order.set_interval(kGarrisonOrderHours);
    // What the order is worth, so that troops saved in its place are paid for in part by the time it has left.
    order.set_summ(garrisonDayPrice(realm, troopsOf(realm.city().defencearmy())));
}

std::int64_t garrisonDayPrice(Realm& realm, const Troops& troops) {
    return troopsStatOf(realm, troops, pb::statvalue::DEFENCE_PRICE_PER_HOUR_1000);
}

std::int64_t garrisonOrderEndMs(Realm& realm) {
    const pb::army::DefencePrice& order = realm.city().defencearmy().defenceprice();
    // Bounded: an order of more hours than milliseconds hold would make its end undefined.
    return saturatedSum(order.starttime(), saturatedProduct(order.interval(), 3'600'000));
}

// Reuses the first city record, so that several changes in one request end up together. That
// record must be the player's city, since its type and id are set again here.
go::City& cityChange(Realm& realm, proto::Update& update) {
    go::UpdateCity& record = update.cities().empty() ? *update.add_cities() : *update.mutable_cities(0);
    record.set_type(cm::CHANGE);
    record.mutable_city()->set_id(realm.city().id());
    return *record.mutable_city();
}

// The sign is 1 to add and -1 to take away.
void changeReserve(Realm& realm, const Troops& troops, int sign, proto::Update& update) {
    auto& reserve = *realm.city().mutable_reserve();
    go::City& change = cityChange(realm, update);
    for (const auto& [troop, count] : troops) {
        const std::int64_t typeId = troop;
        auto stack = std::find_if(reserve.begin(), reserve.end(),
                                  [&](const pb::unit::Unit& unit) { return unit.unittypeid() == typeId; });
        if (stack == reserve.end()) {
            pb::unit::Unit& added = *reserve.Add();
            added.set_unittypeid(typeId);
            const pb::unit::UnitType* type = findById(realm.world().data.unittypes(), typeId);
            added.set_level(type ? std::max(troopLevelOf(realm, *type), 1) : 1);
            // Adding may move the field's storage, so the iterator is taken afresh.
            stack = reserve.end() - 1;
        }
        // Taking 10 from a stack of 7 leaves 0 and refuses nothing; a caller that needs the full
        // number has to check it beforehand.
        stack->set_count(static_cast<int>(std::max<std::int64_t>(stack->count() + sign * count, 0)));
        auto& reported = *change.mutable_reserve();
        // The report holds the stack's new total, not the difference, so a second change of the
        // same type replaces the first.
        const auto earlier = std::find_if(reported.begin(), reported.end(),
                                          [&](const pb::unit::Unit& unit) { return unit.unittypeid() == typeId; });
        *(earlier == reported.end() ? reported.Add() : &*earlier) = *stack;
    }
}

}  // namespace sandbox
