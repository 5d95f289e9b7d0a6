/*
 * Turns a measured resource delta into analytics events, one for each resource in it, which share
 * an action, a name and optional numbers. Gains are built by received(); costs go through spent(),
 * which takes the same list and reverses its signs. The public factories choose the labels, in
 * several cases by looking up a building, technology or unit in the client's model, and pass the
 * list to finish() with the caller's send flag. Because those lookups read current levels, the
 * moment of the call decides which level is reported.
 */
#include "logic/analytics/EventParts.h"
#include "logic/analytics/UpsightResourceDelta.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/stat/Technology.h"

using namespace eventParts;
using std::to_string;
using List = UpsightEvent::List;

namespace {

// The events follow the key order of the delta's map, and an entry of zero gets an event too.
// createBuy() depends on this one-to-one match.
List received(UpsightEvent::Delta delta, const char* action, const std::string& name,
              const UpsightEvent::Data& numbers = {}) {
    List events;
    for (const auto& [resource, amount] : delta->deltas) {
        UpsightEvent& event = events.emplace_back(makeEvent("resource_receive", to_string(resource), action, name));
        event.value = static_cast<int32_t>(amount);
        // A map insert keeps keys that exist already, so these numbers cannot replace the player's
        // "id" that the constructor stored.
        event.numericData.insert(numbers.begin(), numbers.end());
    }
    return events;
}

/// What the action took counts as positive.
List spent(UpsightEvent::Delta delta, const char* action, const std::string& name,
           const UpsightEvent::Data& numbers = {}) {
    List events = received(delta, action, name, numbers);
    for (UpsightEvent& event : events) {
        event.st1 = "resource_spent";
        // Negating in 64 bits keeps the lowest 32-bit value from overflowing during the negation.
        // A delta of -500 is reported as 500 spent, and a gain of 20 as -20.
        event.value = static_cast<int32_t>(-int64_t{event.value});
    }
    return events;
}

UpsightEvent::Data atLevel(int level) {
    return {{"level", to_string(level)}};
}

// The name tells where the loot came from. A camp gives its bare type id, while a cave has a
// prefix: room 7 becomes "cave_7".
std::string lootSource(const mclient::TargetData* target) {
    if (!target) {
        return "targetNull";
    }
    switch (target->targetType) {
    case cm::TT_CITY:
        return "castle";
    case cm::TT_EXT:
        return to_string(target->towerTypeId);
    case cm::TT_CAVE:
        return "cave_" + to_string(target->roomId);
    default:
        return "undefined";
    }
}

// Gives the event name and the numbers that go with it. Here the id travels as "target_id", so the
// name stays the same for all targets of one kind.
std::pair<std::string, UpsightEvent::Data> describeAttack(const mclient::TargetData& target) {
    const auto withId = [](int64_t id) { return UpsightEvent::Data{{"target_id", to_string(id)}}; };
    switch (target.targetType) {
    case cm::TT_CITY:
        return {"castle", withId(0)};
    case cm::TT_EXT:
        return {"camp", withId(target.towerTypeId)};
    case cm::TT_CAVE:
        return {"cave", withId(target.roomId)};
    case cm::TT_NULL:
        return {"null", {}};
    case cm::TT_MORWICK:
        return {"morwick", withId(target.towerTypeId)};
    case cm::TT_EXPEDITION:
        return {"expedition", withId(target.towerTypeId)};
    default:
        // An unlisted type keeps its number visible in the name: type 42 would be reported as
        // "?42?", without a target id.
        return {'?' + to_string(target.targetType) + '?', {}};
    }
}

}  // namespace

List UpsightEvent::createDeltaResourcesEvents(Delta delta, bool send) {
    return finish(received(delta, "unknown", "source of change (need set)"), send);
}

List UpsightEvent::createPickupResource(Delta delta, int cityId, int64_t buildingId, bool send) {
    const Building* mine = confirmedBuilding(cityId, buildingId);
    // Without the building there is no type or level to report, so the result is empty whatever
    // `send` says.
    if (!mine) {
        return {};
    }
    return finish(received(delta, "mine", to_string(mine->getTypeID()), atLevel(mine->getLevel())), send);
}

List UpsightEvent::createArmyRelease(Delta delta, const mclient::TargetData* target, bool send) {
    return finish(received(delta, "fight", lootSource(target)), send);
}

List UpsightEvent::createArmyAttack(Delta delta, const mclient::TargetData* target, bool send) {
    // The target is dereferenced at once, so it must not be null here, unlike in
    // createArmyRelease().
    const auto [name, numbers] = describeAttack(*target);
    return finish(spent(delta, "fight_send", name, numbers), send);
}

List UpsightEvent::createArmyDefence(Delta delta, int64_t hours, bool send) {
    return finish(spent(delta, "defence", to_string(hours)), send);
}

List UpsightEvent::createCancel(Delta delta, const std::string& name, bool send) {
    return finish(received(delta, "cancel", name), send);
}

List UpsightEvent::createBuilding(Delta delta, int cityId, int64_t buildingId, bool send) {
    const Building* building = confirmedBuilding(cityId, buildingId);
    if (!building) {
        return {};
    }
    const std::string type = to_string(building->getTypeID());
    const int level = building->getLevel();
    // Level 0 means a site whose first construction is being paid, so no level is attached. For a
    // standing building the level bought is reported: a level 4 building gives "upgrade" with
    // level 5. The call must therefore come before the level rises.
    return finish(level == 0 ? spent(delta, "construct", type) : spent(delta, "upgrade", type, atLevel(level + 1)),
                  send);
}

List UpsightEvent::createCraftRes(Delta delta, int64_t recipeId, bool send) {
    return finish(spent(delta, "craft", to_string(recipeId)), send);
}

List UpsightEvent::createTechnologyUpgrageRes(Delta delta, int64_t technologyId, bool send) {
    const mclient::Technology* technology = Client::sharedInstance()->getRealCountry()->TechByID(technologyId);
    if (!technology) {
        return createDeltaResourcesEvents(delta, false);
    }
    // The spend buys the next level, so a technology at level 2 is reported with level 3.
    return finish(spent(delta, "research", to_string(technologyId), atLevel(technology->getLevel() + 1)), send);
}

List UpsightEvent::createArmyUnitTrainRes(Delta delta, int64_t unitTypeId, bool send) {
    const std::optional<int> level = unitLevel(*Client::sharedInstance()->getRealCountry(), unitTypeId);
    if (!level) {
        return createDeltaResourcesEvents(delta, false);
    }
    // Training does not change the unit's level, so the current one is reported without adding
    // one.
    return finish(spent(delta, "army_train", to_string(unitTypeId), atLevel(*level)), send);
}

List UpsightEvent::createThiefBuyForRes(Delta delta, const std::string& name, bool send) {
    return finish(spent(delta, "thief", name), send);
}

List UpsightEvent::createAchievement(Delta delta, int achievementId, int level, bool send) {
    const std::string name = to_string(achievementId);
    List events = received(delta, "achievement", name);
    // One extra event follows the resource events and carries the achievement's level. It is added
    // even when the delta is empty.
    events.emplace_back(makeEvent("gamebalance", "achievement", "", name)).level = level;
    return finish(std::move(events), send);
}

List UpsightEvent::createBuy(Delta delta, int cityId, bool send) {
    List events = received(delta, "buy", "");
    // The events were made from the same map, so a second walk over it in step finds the event of
    // each resource.
    auto event = events.begin();
    for (const auto& [resource, amount] : delta->deltas) {
        if (const auto percent = percentOfCapacity(cityId, resource, amount)) {
            event->name = to_string(*percent);
        }
        // The step is taken even when no percentage is known. Otherwise a later resource's
        // percentage would land on the wrong event.
        ++event;
    }
    return finish(std::move(events), send);
}
