#include "sandbox/features/Temple.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Troops.h"

// The temple keeps the wounded for a while: they are healed for gold into the reserve, or given up. The client never
// asks for the list; it is pushed after each login and after each change.
namespace sandbox {
namespace {

namespace stat = pb::statvalue;
using Wounded = proto::UpdateHospitalInfo_ntfc_task;
using Pack = pb::hospital::HospitalUnit;

constexpr std::int64_t kTempleType = 42162436;

Wounded& woundedOf(Realm& realm) {
    return realm.record<Wounded>("hospital");
}

const go::Building* templeOf(Realm& realm) {
    const auto& buildings = realm.city().building();
    const auto temple = std::find_if(buildings.begin(), buildings.end(), [](const go::Building& building) {
        return building.buildingtypeid() == kTempleType && building.level() > 0;
    });
    return temple == buildings.end() ? nullptr : &*temple;
}

bool isSame(const Pack& one, const Pack& other) {
    return one.unit().unittypeid() == other.unit().unittypeid() && one.unit().count() == other.unit().count() &&
           one.available_until() == other.available_until();
}

/// Gold for each unit: the troop's knowledge, which may ask for fractions of a coin.
double healPriceOf(Realm& realm, const pb::unit::UnitType& type) {
    const go::KnowledgeType* knowledge = findById(realm.world().data.knowledges(), type.technologyid());
    const int level = troopLevelOf(realm, type);
    if (knowledge) {
        for (const stat::LevelStep& step : knowledge->levelsteps()) {
            for (const stat::StatValue& value : step.stats()) {
                if (step.level() == level && value.statname() == stat::HOSPITAL_HEAL_PRICE_PER_UNIT) {
                    return value.valuedivider() == 0 ? 0 : static_cast<double>(value.value()) / value.valuedivider();
                }
            }
        }
    }
    return 0;
}

/// The packs asked for, out of a copy of the list; refuses any that it does not hold or that has run out.
std::vector<Pack> takePacks(Realm& realm, const google::protobuf::RepeatedPtrField<Pack>& asked, Wounded& left) {
    left = woundedOf(realm);
    std::vector<Pack> taken;
    for (const Pack& pack : asked) {
        auto& units = *left.mutable_units();
        const auto found =
            std::find_if(units.begin(), units.end(), [&](const Pack& held) { return isSame(held, pack); });
        if (found == units.end() || found->available_until() <= realm.nowMs()) {
            throw Refusal{cm::INCORRECTDATA};
        }
        taken.push_back(*found);
        units.erase(found);
    }
    return taken;
}

void pushWounded(Realm& realm) {
    realm.push(proto::UpdateHospitalInfo_ntfc, woundedOf(realm));
}

/// The price is that of each pack rounded up, and must be the one that the player was shown.
void heal(Realm& realm, const proto::HealUnits_in& request, proto::HealUnits_out& reply) {
    if (!templeOf(realm) || request.units().empty()) {
        throw Refusal{cm::FORBIDEN};
    }
    Wounded left;
    std::int64_t price = 0;
    Troops troops;
    for (const Pack& pack : takePacks(realm, request.units(), left)) {
        const pb::unit::UnitType& type = troopTypeOf(realm, pack.unit().unittypeid());
        price += static_cast<std::int64_t>(std::ceil(healPriceOf(realm, type) * pack.unit().count()));
        troops[type.id()] += pack.unit().count();
    }
    if (request.has_expected_price() && request.expected_price() != price) {
        throw Refusal{cm::INCORRECTDATA};
    }
    pay(realm, {{cm::GOLD, price}}, *reply.mutable_update());
    woundedOf(realm) = left;
    changeReserve(realm, troops, 1, *reply.mutable_update());
    pushWounded(realm);
}

void giveUp(Realm& realm, const proto::RefuseHealUnits_in& request, proto::RefuseHealUnits_out&) {
    Wounded left;
    takePacks(realm, request.units(), left);
    woundedOf(realm) = left;
    pushWounded(realm);
}

std::int64_t templeStatOf(const go::Building& temple, Realm& realm, stat::StatName name) {
    return statOf(*findById(realm.world().data.buildingtypes(), kTempleType), temple.level(), name);
}

/// A pack of the sample has no deadline until the sandbox first meets it; one that has run out is gone. After each
/// login the player is told the list.
class HospitalRules {
public:
    void operator()(Realm& realm) {
        const go::Building* temple = templeOf(realm);
        const std::int64_t ttlSec = temple ? templeStatOf(*temple, realm, stat::HOSPITAL_HEAL_TTL) : 0;
        auto& units = *woundedOf(realm).mutable_units();
        for (Pack& pack : units) {
            if (pack.available_until() == 0) {
                pack.set_available_until(realm.nowMs() + ttlSec * 1000);
            }
        }
        units.erase(std::remove_if(units.begin(), units.end(),
                                   [&](const Pack& pack) { return pack.available_until() <= realm.nowMs(); }),
                    units.end());
        if (const std::int64_t login = realm.user().lastlogintimems(); login != *toldAtLogin_) {
            *toldAtLogin_ = login;
            pushWounded(realm);
        }
    }

private:
    /// Shared by the copies that the handlers keep.
    std::shared_ptr<std::int64_t> toldAtLogin_ = std::make_shared<std::int64_t>(-1);
};

}  // namespace

void woundInFight(Realm& realm, const pb::army::Army& before, const pb::army::Army& left) {
    const go::Building* temple = templeOf(realm);
    if (!temple) {
        return;
    }
    Troops lost = troopsOf(before);
    for (const auto& [unitTypeId, count] : troopsOf(left)) {
        lost[unitTypeId] -= count;
    }
    const std::int64_t percent = templeStatOf(*temple, realm, stat::HOSPITAL_HEAL_PERCENTS);
    const std::int64_t until = realm.nowMs() + templeStatOf(*temple, realm, stat::HOSPITAL_HEAL_TTL) * 1000;
    bool wounded = false;
    for (const auto& [unitTypeId, count] : lost) {
        const std::int64_t taken = count * percent / 100;
        if (taken <= 0) {
            continue;
        }
        Pack& pack = *woundedOf(realm).add_units();
        pack.mutable_unit()->set_unittypeid(unitTypeId);
        pack.mutable_unit()->set_count(static_cast<std::int32_t>(taken));
        pack.set_available_until(until);
        wounded = true;
    }
    if (wounded) {
        pushWounded(realm);
    }
}

void addTemple(Handlers& handlers) {
    handlers.on(heal);
    handlers.on(giveUp);
    handlers.onTick(HospitalRules());
}

}  // namespace sandbox
