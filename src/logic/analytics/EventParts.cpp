/*
 * Supplies the building blocks of the event factories: filling the four naming fields, looking up
 * model data for the extra fields, and the common last step that sends the list if asked. Lookups
 * of buildings and capacities go to the client's real city, while unit levels come from its
 * current country. Missing data is mapped to null, an empty optional or -1, which the factories
 * then handle.
 */
#include "logic/analytics/EventParts.h"

#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/city/City.h"
#include "logic/model/stat/Technology.h"
#include "logic/rules/StaticData.h"

namespace eventParts {

UpsightEvent makeEvent(std::string st1, std::string st2, std::string st3, std::string name) {
    UpsightEvent event;
    event.st1 = std::move(st1);
    event.st2 = std::move(st2);
    event.st3 = std::move(st3);
    event.name = std::move(name);
    return event;
}

UpsightEvent unitsReceived(const char* source, int64_t unitTypeId, int64_t count) {
    UpsightEvent event = makeEvent("army", "receive", source, std::to_string(unitTypeId));
    event.value = static_cast<int32_t>(count);
    event.numericData["level"] = std::to_string(predictedUnitLevel(unitTypeId));
    return event;
}

// The list is returned whether or not it was sent, so a caller can pass `send` as false and use
// the events itself.
UpsightEvent::List finish(UpsightEvent::List events, bool send) {
    if (send) {
        UpsightEvent::autoSending(events, true);
    }
    return events;
}

// `cityId` has to lead to an existing city, because the result of that lookup is used without a
// test; the building may be missing.
const Building* confirmedBuilding(int cityId, int64_t buildingId) {
    return Client::sharedInstance()->getRealCityById(cityId)->getBuildingByID(static_cast<int>(buildingId));
}

std::optional<int> unitLevel(const Country& country, int64_t unitTypeId) {
    const auto* type = StaticData::find(StaticData::current().getUnitTypes(), unitTypeId);
    // Empty both when the unit type is not in the static data and when the country lacks its
    // technology.
    const mclient::Technology* technology = type ? country.TechByID(type->technologyid()) : nullptr;
    return technology ? std::optional(technology->getLevel()) : std::nullopt;
}

int predictedUnitLevel(int64_t unitTypeId) {
    return unitLevel(*Client::sharedInstance()->getCountry(), unitTypeId).value_or(-1);
}

std::optional<int64_t> percentOfCapacity(int cityId, cm::Resource resource, int64_t amount) {
    if (resource != cm::GOLD && resource != cm::ORE && resource != cm::WOOD) {
        return std::nullopt;
    }
    const int64_t capacity = Client::sharedInstance()->getRealCityById(cityId)->getResourceCapacity(resource);
    // The division drops the fraction: 500 of 1500 gives 33. A capacity of zero gives 0 instead of
    // dividing by zero, and amounts above the capacity give more than 100.
    return capacity == 0 ? 0 : amount * 100 / capacity;
}

const char* targetName(cm::TargetType type) {
    switch (type) {
    case cm::TT_CITY:
        return "castle";
    case cm::TT_EXT:
        return "camp";
    case cm::TT_CAVE:
        return "cave";
    case cm::TT_NULL:
        return "undefined_target";
    case cm::TT_MORWICK:
        return "morwick";
    case cm::TT_EXPEDITION:
        return "expedition";
    case cm::TT_INVADER:
        return "invader";
    default:
        return "";
    }
}

}  // namespace eventParts
