#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "sandbox/Realm.h"

// What the features that spend, earn and wait have in common. Whatever takes an `Update` reports its change there.
namespace sandbox {

using Process = pb::process::Process;

inline constexpr std::int64_t kHourMs = 3'600'000;
inline constexpr std::int64_t kDayMs = 24 * kHourMs;

/// The world's global constants.
const pb::constants::GlobalConstants& constants(Realm& realm);
/// Amounts by resource, diamonds included.
using Price = std::map<cm::Resource, std::int64_t>;

/// The stat of a type's level step, without modifiers; 0 when there is none.
template <class Type>
std::int64_t statOf(const Type& type, int level, pb::statvalue::StatName name) {
    for (const auto& step : type.levelsteps()) {
        for (const auto& stat : step.stats()) {
            if (step.level() == level && stat.statname() == name && stat.valuedivider() != 0) {
                return stat.value() / stat.valuedivider();
            }
        }
    }
    return 0;
}

/// These throw a `Refusal` when there is no such thing.
const go::BuildingType& buildingTypeOf(Realm& realm, std::int64_t typeId);
go::Building& buildingOf(Realm& realm, int buildingId);
Process& processOf(go::Building& building, const std::string& processId);

/// A number that no building or process has had.
int nextId(Realm& realm);

std::int64_t amountOf(Realm& realm, cm::Resource resource);
/// What the stores hold at most; without a limit, the largest number.
std::int64_t capacityOf(Realm& realm, cm::Resource resource);
/// Refuses a price that the player cannot pay. Any `topUpDiamonds` are taken too, and make up for what is missing.
void pay(Realm& realm, Price price, proto::Update& update, std::int64_t topUpDiamonds = 0);
/// The diamonds that renew a day's count: `price`, doubled once every `step` renewals (never with a step of 0).
/// A day with nothing of its count used has nothing to renew, and is refused.
std::int64_t renewalPrice(int used, std::int64_t price, int renewals, int step);
/// The diamonds that finish at once what has `leftMs` to go: every minute begun, at the speed-up factor's price.
std::int64_t speedUpPrice(Realm& realm, std::int64_t leftMs);
/// Gold, ore and wood that the stores cannot hold are lost, whether found, won or bought: no store holds more than
/// its capacity, as the client shows none fuller. Returns what the stores took.
std::int64_t earn(Realm& realm, cm::Resource resource, std::int64_t count, proto::Update& update);

/// Adds a process to the building. The caller completes it, and then reports it.
Process& startProcess(Realm& realm, go::Building& building, pb::process::BuildingState state, std::int64_t seconds);
void endProcess(go::Building& building, Process process, proto::Update& update);

/// A building's processes are left out, since they have records of their own.
void report(proto::Update& update, cm::ActionType type, const go::Building& building);
void report(proto::Update& update, cm::ActionType type, const Process& process);

}  // namespace sandbox
