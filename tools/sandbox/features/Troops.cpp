#include "sandbox/features/Troops.h"

#include <algorithm>
#include <cmath>

#include "sandbox/Economy.h"

namespace sandbox {
namespace {

constexpr int kHallId = 0;

}  // namespace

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

std::int64_t strengthOf(Realm& realm, const pb::army::Army& army) {
    std::int64_t strength = 0;
    for (const pb::army::Column& column : army.columns()) {
        for (const pb::unit::Unit& unit : column.unit()) {
            const pb::unit::UnitType* type = findById(realm.world().data.unittypes(), unit.unittypeid());
            if (type && unit.count() > 0) {
                const int level = std::max(unit.level(), 1);
                strength += unit.count() * (troopStatOf(realm, *type, level, pb::statvalue::DAMAGE) +
                                            troopStatOf(realm, *type, level, pb::statvalue::HITPOINTS));
            }
        }
    }
    return strength;
}

pb::army::Army withFourColumns(pb::army::Army army) {
    for (int id = 0; id < kColumns; ++id) {
        if (!findById(army.columns(), id)) {
            army.add_columns()->set_id(id);
        }
    }
    auto& columns = *army.mutable_columns();
    std::sort(columns.begin(), columns.end(), [](const auto& a, const auto& b) { return a.id() < b.id(); });
    return army;
}

void thin(pb::army::Army& army, double share) {
    for (pb::army::Column& column : *army.mutable_columns()) {
        auto& units = *column.mutable_unit();
        for (pb::unit::Unit& unit : units) {
            const auto fallen = static_cast<int>(std::ceil(unit.count() * std::clamp(share, 0.0, 1.0)));
            unit.set_count(unit.count() - fallen);
        }
        units.erase(std::remove_if(units.begin(), units.end(), [](const auto& unit) { return unit.count() <= 0; }),
                    units.end());
    }
}

bool isManned(const pb::army::Army& army) {
    return !troopsOf(army).empty();
}

Battle fight(std::int64_t attack, std::int64_t defence) {
    if (attack <= 0) {
        return {};
    }
    if (attack > defence) {
        const double ratio = static_cast<double>(defence) / (2.0 * static_cast<double>(attack));
        return {.attackerWins = true, .attackerLoss = ratio, .defenderLoss = 1 - ratio};
    }
    const double ratio = static_cast<double>(attack) / (2.0 * static_cast<double>(defence));
    return {.attackerWins = false, .attackerLoss = 1 - ratio, .defenderLoss = ratio};
}

go::City& cityChange(Realm& realm, proto::Update& update) {
    go::UpdateCity& record = update.cities().empty() ? *update.add_cities() : *update.mutable_cities(0);
    record.set_type(cm::CHANGE);
    record.mutable_city()->set_id(realm.city().id());
    return *record.mutable_city();
}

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
            stack = reserve.end() - 1;
        }
        stack->set_count(static_cast<int>(std::max<std::int64_t>(stack->count() + sign * count, 0)));
        auto& reported = *change.mutable_reserve();
        const auto earlier = std::find_if(reported.begin(), reported.end(),
                                          [&](const pb::unit::Unit& unit) { return unit.unittypeid() == typeId; });
        *(earlier == reported.end() ? reported.Add() : &*earlier) = *stack;
    }
}

}  // namespace sandbox
