/*
 * Builds the events of game actions that are not purchases: file errors, collected crafts,
 * cancelled training, watched fights, tutorial steps, push responses and milestones. Each factory
 * gathers its data, fills one event and passes it through the shared last step, which sends it
 * when `send` is set. The craft and training factories read the process from the model by its key,
 * so they have to be called while that process is still there. If it cannot be found they return
 * an empty list and send nothing.
 */
#include "logic/analytics/EventParts.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/rules/StaticData.h"

using namespace eventParts;
using pb::process::Process;
using std::to_string;
using List = UpsightEvent::List;

namespace {

// A null building is accepted, so callers can pass a failed building lookup straight in and test
// one result at the end.
const Process* findProcess(const Building* building, const std::string& key) {
    return building ? StaticData::find(building->getProcesses(), key) : nullptr;
}

// Null for a missing process and for one that makes something other than a craft. A non-null
// recipe therefore proves that the process exists, and the callers use the process without testing
// it again.
const go::CraftReceipt* recipeOf(const Process* process) {
    if (!process || process->processoutput() != pb::process::TO_CRAFT) {
        return nullptr;
    }
    return StaticData::find(StaticData::current().getCraftReceiptMap(), process->spec());
}

UpsightEvent fileMetric(const char* name, const std::string& filename, int level) {
    UpsightEvent event = makeEvent("technical_metrics", "", "", name);
    event.level = level;
    event.textData["filename"] = filename;
    return event;
}

UpsightEvent milestone(const char* group, const std::string& name) {
    // The milestone version from the static data becomes the second field, so the same milestone
    // is counted separately under each version.
    const int64_t version =
        StaticData::current().getGlobalIntByKey(pb::constants::GlobalConstants::kMilestoneVersionFieldNumber);
    return makeEvent("Milestones", to_string(version), group, name);
}

/// A replay is watched of a fight with a town, a camp, a cave or a fortress's room; the other targets go unnamed.
const char* fightPlace(cm::TargetType type) {
    const bool watchable = type == cm::TT_CITY || type == cm::TT_EXT || type == cm::TT_CAVE || type == cm::TT_MORWICK;
    return watchable ? targetName(type) : "";
}

}  // namespace

List UpsightEvent::createWriteFileError(const std::string& filename, bool flag, bool send) {
    return finish({fileMetric("write_file_failed", filename, flag ? 1 : 0)}, send);
}

List UpsightEvent::createProtobufParseError(const std::string& filename, bool send) {
    return finish({fileMetric("protobuf_parse_failed", filename, 1)}, send);
}

List UpsightEvent::createCraftCollect(int cityId, int64_t buildingId, const std::string& processKey, bool send) {
    const Process* process = findProcess(confirmedBuilding(cityId, buildingId), processKey);
    const go::CraftReceipt* recipe = recipeOf(process);
    // The state is tested as a bit mask: a process that is producing passes even if other state
    // bits are set as well.
    if (!recipe || !(process->buildingstate() & pb::process::PRODUCING)) {
        return {};
    }
    const StaticData& data = StaticData::current();
    // The recipe's result must also be a known building type; otherwise no event is made, just as
    // for an unknown unit type below.
    if (recipe->type() == cm::OT_BUILDING && data.getBuildingTypes().contains(recipe->spec())) {
        UpsightEvent event = makeEvent("building", "craft", "", to_string(recipe->spec()));
        // For buildings the amount comes from the process, while for units it comes from the
        // recipe.
        event.value = static_cast<int32_t>(process->value());
        return finish({event}, send);
    }
    if (recipe->type() == cm::OT_UNIT && data.getUnitTypes().contains(recipe->spec())) {
        return finish({unitsReceived("craft", recipe->spec(), recipe->count())}, send);
    }
    return {};
}

List UpsightEvent::createCraftCampCollect(int64_t campId, const std::string& processKey, int efficiency, bool send) {
    // Unlike the castle's craft above, this reads the current city rather than the confirmed one,
    // and finds the building through the camp's altar.
    const City* city = Client::sharedInstance()->getCurCity();
    const go::Tower* camp = StaticData::find(city->getCampList(), campId);
    const Process* process = findProcess(camp ? city->getBuildingByID(camp->altar().id()) : nullptr, processKey);
    const go::CraftReceipt* recipe = recipeOf(process);
    // Camps report resource recipes alone, and the producing state is not required here.
    if (!recipe || recipe->type() != cm::OT_RESOURCE) {
        return {};
    }
    const std::string resource = to_string(recipe->spec());
    // The resource number appears twice, as the second field and as the name.
    UpsightEvent event = makeEvent("resource_receive", resource, "siege", resource);
    event.value = static_cast<int32_t>(recipe->count());
    event.numericData["recipe_id"] = to_string(process->spec());
    event.numericData["efficiency"] = to_string(efficiency);
    return finish({event}, send);
}

List UpsightEvent::createArmyUnitTrainCancel(int cityId, int64_t buildingId, const std::string& processKey, bool send) {
    const Process* process = findProcess(confirmedBuilding(cityId, buildingId), processKey);
    if (!process) {
        return {};
    }
    // Cancelling is reported as a negative receipt: a process of 20 units gives the value -20. The
    // cast comes before the minus so that the negation is done on a signed 64-bit number.
    return finish({unitsReceived("cancel", process->spec(), -static_cast<int64_t>(process->value()))}, send);
}

List UpsightEvent::createFightWatch(cm::TargetType targetType, bool watch, int level, bool send) {
    // For a target that `fightPlace` does not name, the event still goes out, with an empty second
    // field.
    UpsightEvent event = makeEvent("fight_watch", fightPlace(targetType), "", watch ? "watch" : "close");
    event.level = level;
    return finish({event}, send);
}

List UpsightEvent::createTutor(const std::string& st2, const std::string& name, bool send) {
    return finish({makeEvent("tutorial", st2, "", name)}, send);
}

List UpsightEvent::createPushNotificationResponse(const std::string& st2, bool send) {
    return finish({makeEvent("push", st2, "response", "no option info")}, send);
}

List UpsightEvent::createMilestonesChatMsgSend(bool send) {
    return finish({milestone("Misc", "chat_msg")}, send);
}

List UpsightEvent::createMilestonesNeighbourSector(bool send) {
    return finish({milestone("Research", "neighbour_sector")}, send);
}

List UpsightEvent::createMilestonesCoordinatesMap(bool send) {
    return finish({milestone("Research", "coordinates_map")}, send);
}

List UpsightEvent::createMilestonesPvp(const std::string& name, bool send) {
    return finish({milestone("1st_attack_pvp", name)}, send);
}
