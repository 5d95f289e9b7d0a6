/*
 * Builds the events of everything bought with crystals. A price is first split into one event per
 * currency, then the common helper labels those events with what was bought, and the last step
 * sends them if asked. A purchase that cost nothing therefore gives no buying event, though
 * construction, training and the thief search add an event of their own that does not depend on
 * the price. Speed-ups take another path: the kind, object and level are worked out from the state
 * of the process.
 */
#include "logic/analytics/EventParts.h"
#include "logic/analytics/UpsightDiamSpend.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/stat/Technology.h"

using namespace eventParts;
using pb::process::Process;
using std::to_string;
using List = UpsightEvent::List;

namespace {

constexpr int kNoLevel = -1;

// Labels the price events and leaves their second field, the currency, and their value as they
// are. An empty `spend` gives an empty list.
List bought(UpsightEvent::Spend spend, const char* kind, const std::string& name,
            const UpsightEvent::Data& numbers = {}) {
    List events = UpsightEvent::createOnlyDiamondsDifference(spend);
    for (UpsightEvent& event : events) {
        event.st1 = "buying";
        event.st3 = kind;
        event.name = name;
        // `insert` keeps an entry that is already there, so `numbers` can add keys but not
        // overwrite them.
        event.numericData.insert(numbers.begin(), numbers.end());
    }
    return events;
}

UpsightEvent::Data times(int count) {
    return {{"N", to_string(count)}};
}

/// The event of the work itself, then those of its price.
List buildingWork(const char* work, int typeId, int level, UpsightEvent::Spend spend) {
    UpsightEvent event = makeEvent("building", work, "", to_string(typeId));
    event.numericData["level"] = to_string(level);
    // `event.name` is read here, before the event is moved into the list below.
    List events = bought(spend, work, event.name, {{"level", to_string(level)}});
    events.insert(events.begin(), std::move(event));
    return events;
}

// The level being researched, one above the present one: a technology at level 4 gives 5. An
// unknown technology gives -1.
int nextTechnologyLevel(int64_t technologyId) {
    const mclient::Technology* technology = Client::sharedInstance()->getCountry()->TechByID(technologyId);
    return technology ? technology->getLevel() + 1 : kNoLevel;
}

// More detailed than the function of the same name in `eventParts`, and chosen by its argument
// type: a camp is named by its tower type and a cave by its room, so room 12 gives "cave_12".
std::string targetName(const pb::army::TargetData& target) {
    switch (target.targettype()) {
    case cm::TT_CITY:
        return "castle";
    case cm::TT_EXT:
        return to_string(target.towertypeid());
    case cm::TT_CAVE:
        return "cave_" + to_string(target.roomid());
    case cm::TT_NULL:
        return "null";
    case cm::TT_MORWICK:
        return "morwick";
    case cm::TT_EXPEDITION:
        return "expedition";
    default:
        return "default";
    }
}

// What was sped up. An empty `objectId` or a negative level means unknown, and the event then
// leaves that part out.
struct SpedUp {
    const char* kind = "";
    std::optional<int64_t> objectId = {};
    int level = kNoLevel;
};

SpedUp describeProduction(const Process& process) {
    switch (process.processoutput()) {
    case pb::process::TO_UNIT:
        return {"speedup_army_train", process.spec(), predictedUnitLevel(process.spec())};
    case pb::process::TO_CRAFT:
        return {"speedup_craft", process.spec()};
    case pb::process::TO_TECHNOLOGY:
        return {"speedup_research", process.spec()};
    // Other outputs give an empty kind but still count as a known state, unlike the empty optional
    // of `describe`.
    default:
        return {};
    }
}

/// Nothing for a state that cannot be sped up, which includes every combination of states.
std::optional<SpedUp> describe(const Process& process) {
    const Building* building = confirmedBuilding(process.cityid(), process.buildingid());
    const int level = building ? building->getLevel() : kNoLevel;
    const auto work = [building](const char* kind, int toLevel) {
        // Without a building the passed level is dropped. This matters for upgrades, where -1 + 1
        // would be 0 and would pass for a real level.
        return building ? SpedUp{kind, building->getTypeID(), toLevel} : SpedUp{kind};
    };
    switch (process.buildingstate()) {
    case pb::process::BUILDING:
        // A building under construction is reported with level 1, the level it will have, and an
        // upgrade likewise with the level it leads to.
        return work("speedup_construct", 1);
    case pb::process::DESTROYING:
        return work("speedup_delete", level);
    case pb::process::BUILDINGUPGRADE:
        return work("speedup_upgrade", level + 1);
    case pb::process::PRODUCING:
        return describeProduction(process);
    case pb::process::TECHUPGRADE:
        return SpedUp{"speedup_research", process.spec(), nextTechnologyLevel(process.spec())};
    default:
        return std::nullopt;
    }
}

}  // namespace

List UpsightEvent::createOnlyDiamondsDifference(Spend spend) {
    List events;
    const auto add = [&](const char* currency, int64_t amount) {
        // Zero and negative amounts make no event. Crystals 30 and bonus crystals 5 give two
        // events; crystals 30 and bonus crystals 0 give one.
        if (amount > 0) {
            events.emplace_back(makeEvent("", currency, "", "")).value = static_cast<int32_t>(amount);
        }
    };
    if (spend) {
        add("crystal", spend->crystals);
        add("bonus_crystal", spend->bonusCrystals);
    }
    return events;
}

UpsightEvent UpsightEvent::createSpeedUpSingle(const Process& process, const std::string& currency) {
    // The name is a marker that stays in place when no object id is found.
    UpsightEvent event = makeEvent("buying", currency, "", "ERROR_STATISTIC_COLLECTING");
    if (const std::optional<SpedUp> spedUp = describe(process)) {
        event.st3 = spedUp->kind;
        if (spedUp->objectId) {
            event.name = to_string(*spedUp->objectId);
        }
        if (spedUp->level >= 0) {
            event.numericData["level"] = to_string(spedUp->level);
        }
    } else {
        event.st1 = "Unknown  BuildingState in SpeedUp command";
    }
    // Checked after the state, so when both are unknown this text replaces the other one.
    if (process.ftid().empty()) {
        event.st1 = "Unknown  SpeedUpType";
    }
    // Whole seconds left, cut towards zero: a finish 5500 ms ahead gives 5. Anything a second or
    // more overdue gives -1, however late it is.
    const int64_t seconds = saturatedDifference(process.finishtimems(), ProcessCenter::now()) / 1000;
    event.numericData["time"] = to_string(std::max<int64_t>(seconds, -1));
    return event;
}

List UpsightEvent::createSpeedUp(const Process& process, Spend spend, bool send) {
    List events;
    // The price events serve just as a source of currency and amount; each is replaced by a full
    // speed-up event with the same value.
    for (const UpsightEvent& price : createOnlyDiamondsDifference(spend)) {
        events.emplace_back(createSpeedUpSingle(process, price.st2)).value = price.value;
    }
    return finish(std::move(events), send);
}

List UpsightEvent::createCraft(int64_t recipeId, Spend spend, bool send) {
    return finish(bought(spend, "craft", to_string(recipeId)), send);
}

List UpsightEvent::createArmy(const pb::army::Army& army, int hours, Spend spend, bool send) {
    // Needed for the defence too: without target data there is no event, even though the defence
    // branch does not read it.
    if (!army.has_targetdata()) {
        return {};
    }
    // An army id of 0 stands for the defence, named by its hours; other ids are attacks, named by
    // their target.
    return finish(army.id() != 0 ? bought(spend, "attack", targetName(army.targetdata()))
                                 : bought(spend, "defence", to_string(hours)),
                  send);
}

List UpsightEvent::createBuyShield(int64_t shieldId, Spend spend, bool send) {
    return finish(bought(spend, "shield", to_string(shieldId)), send);
}

List UpsightEvent::createThiefNext(const std::string& name, Spend spend, bool send) {
    int64_t price = 0;
    if (spend) {
        // Bonus crystals take precedence: 10 bonus and 40 ordinary crystals give 10, while 0 and
        // 40 give 40. With no `spend` the price stays 0.
        price = spend->bonusCrystals > 0 ? spend->bonusCrystals : std::max<int64_t>(spend->crystals, 0);
    }
    List events = bought(spend, "thief", name);
    // The search itself is reported after its price events, and also when it was free.
    events.emplace_back(makeEvent("search", "search", "thief", name)).numericData["v"] = to_string(price);
    return finish(std::move(events), send);
}

List UpsightEvent::createNickChange(int count, Spend spend, bool send) {
    return finish(bought(spend, "misc", "name_change", times(count)), send);
}

List UpsightEvent::createTeleport(const std::string& name, int count, Spend spend, bool send) {
    return finish(bought(spend, "misc", name, times(count)), send);
}

List UpsightEvent::createArsenalReset(int count, Spend spend, bool send) {
    return finish(bought(spend, "misc", "reset_arsenal", times(count)), send);
}

List UpsightEvent::createSpy(Spend spend, bool send) {
    return finish(bought(spend, "misc", "spying"), send);
}

List UpsightEvent::createClanCreate(Spend spend, bool send) {
    return finish(bought(spend, "misc", "clan_create"), send);
}

List UpsightEvent::createBuildingConstact(int buildingTypeId, int level, Spend spend, bool send) {
    return finish(buildingWork("construct", buildingTypeId, level, spend), send);
}

List UpsightEvent::createBuildingUpgrade(int buildingTypeId, int level, Spend spend, bool send) {
    return finish(buildingWork("upgrade", buildingTypeId, level, spend), send);
}

List UpsightEvent::createBuildingUpgradeOnlyCrystallPriceBuilding(int buildingTypeId, int level, Spend spend,
                                                                  bool send) {
    return finish(buildingWork("crystal_building", buildingTypeId, level, spend), send);
}

List UpsightEvent::createBuildingDelete(int buildingTypeId, Spend spend, bool send) {
    // There is no target level for a deletion, so both the work event and the price events carry a
    // level of -1.
    return finish(buildingWork("delete", buildingTypeId, kNoLevel, spend), send);
}

List UpsightEvent::createArmyUnitTrain(int64_t unitTypeId, int64_t count, Spend spend, bool send) {
    List events = bought(spend, "army_train", to_string(unitTypeId), {{"count", to_string(count)}});
    // The received units come first and are reported whatever the price; the price events follow.
    events.insert(events.begin(), unitsReceived("barrack", unitTypeId, count));
    return finish(std::move(events), send);
}

List UpsightEvent::createTechnologyUpgrade(int64_t technologyId, Spend spend, bool send) {
    const Data numbers = {{"level", to_string(nextTechnologyLevel(technologyId))}};
    return finish(bought(spend, "research", to_string(technologyId), numbers), send);
}

List UpsightEvent::createThiefBuyForCrystals(int count, Spend spend, bool send) {
    return finish(bought(spend, "thief", "crystal_castle", times(count)), send);
}

List UpsightEvent::createArmySpeedUp(const std::string& name, int64_t time, Spend spend, bool send) {
    return finish(bought(spend, "speedup_attack", name, {{"time", to_string(time)}}), send);
}

List UpsightEvent::createResetDaily(const std::string& name, int count, Spend spend, bool send) {
    return finish(bought(spend, "misc", name, times(count)), send);
}

List UpsightEvent::createBuyResource(cm::Resource resource, int64_t count, int cityId, Spend spend, bool send) {
    Data numbers = {{"count", to_string(count)}};
    // Resources without stores get no percentage at all, which keeps them apart from a store whose
    // share is 0.
    if (const auto percent = percentOfCapacity(cityId, resource, count)) {
        numbers["percent"] = to_string(*percent);
    }
    return finish(bought(spend, "resources", to_string(resource), numbers), send);
}
