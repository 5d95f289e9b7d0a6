#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common.pb.h"

#include "logic/analytics/UpsightEvent.h"

class Building;
class Country;

/// What the event factories share.
namespace eventParts {

UpsightEvent makeEvent(std::string st1, std::string st2, std::string st3, std::string name);
UpsightEvent unitsReceived(const char* source, int64_t unitTypeId, int64_t count);
/// How every factory ends.
UpsightEvent::List finish(UpsightEvent::List events, bool send);
/// How the events name a fight's target: "castle", "camp", …; empty for a type that has no name.
const char* targetName(cm::TargetType type);

/// A building of the confirmed model, or null.
const Building* confirmedBuilding(int cityId, int64_t buildingId);
/// The level of the unit type's technology in `country`.
std::optional<int> unitLevel(const Country& country, int64_t unitTypeId);
/// The same in the predicted country, -1 when it is unknown.
int predictedUnitLevel(int64_t unitTypeId);
/// `amount` in percent of the confirmed city's stores. Only gold, ore and wood have stores.
std::optional<int64_t> percentOfCapacity(int cityId, cm::Resource resource, int64_t amount);

}  // namespace eventParts
