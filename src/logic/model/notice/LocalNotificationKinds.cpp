/*
 * Words the local notifications of each kind and passes them to add with a key, a delay in
 * seconds, a text, a type and, for some, parameters. The kinds that depend on caves, the portal or
 * armies also remove their notification when there is nothing left to wait for. The kinds about
 * buildings, research, crafting and units take their title from the static data and add nothing if
 * it is empty, so no text goes out with a gap in place of the name.
 */
#include "logic/core/FormatText.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/platform/notifications/LocalNotifications.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"

namespace {

constexpr TextId kLoadingFailedText{30100700};
constexpr TextId kTutorialWaitsText{30100703};
constexpr TextId kCrystalsFullText{30100706};
constexpr TextId kCavesResetText{30100709};
constexpr TextId kPortalReadyText{40549580};
constexpr TextId kArmiesHomeText{40549575};
constexpr TextId kBuiltText{20016560};
constexpr TextId kUpgradedText{20016564};
constexpr TextId kRemovedText{20016567};
constexpr TextId kTrainedText{20016570};
constexpr TextId kResearchedText{20016573};
constexpr TextId kCraftedOneText{20016576};
constexpr TextId kCraftedManyText{30100751};
constexpr std::pair<int, TextId> kInactiveTexts[] = {
    {3, TextId{30121183}}, {5, TextId{30121184}}, {7, TextId{30121185}}, {15, TextId{30121186}}};

constexpr const char* kPortalKey = "self:portalclick";
constexpr const char* kArmiesKey = "self:armyback";
constexpr const char* kTypeParam = "objectTypeId";
// Two hours.
constexpr float kRetrySeconds = 7200;
constexpr int kDaySeconds = 86400;

/// Only from the language file: a title that it lacks is empty.
template <class Types>
std::string downloadedTitle(const Types& types, int64_t id) {
    const auto* type = StaticData::find(types, id);
    const std::string* title = type ? StaticData::find(StaticData::current().getStringMap(), type->titleid()) : nullptr;
    return title ? *title : "";
}

// Goes through locString instead of reading the string map directly. An unknown type or a title id
// of 0 gives an empty title.
template <class Types>
std::string localizedTitle(const Types& types, int64_t id) {
    const auto* type = StaticData::find(types, id);
    return type && type->titleid() != 0 ? locString(TextId{type->titleid()}) : "";
}

std::string buildingTitle(int64_t typeId) {
    return downloadedTitle(StaticData::current().getBuildingTypes(), typeId);
}

// The division comes before the conversion to float, so part of a second is dropped: 2999 ms gives
// 2, and anything under 1000 ms gives 0.
float wholeSeconds(int64_t ms) {
    const int64_t seconds = ms / 1000;
    return static_cast<float>(seconds);
}

}  // namespace

void LocalNotifications::addLoadingFailed() {
    const std::string text = locString(kLoadingFailedText);
    // The English sentence stands in when the language text is empty, so the notification has
    // words even if the texts did not load.
    add("self:loader", kRetrySeconds, text.empty() ? "Good time for try again!" : text, LN_LOADING_FAILED);
}

void LocalNotifications::addTutorialFailed() {
    add("self:tutorial", kRetrySeconds, locString(kTutorialWaitsText), LN_TUTORIAL_FAILED);
}

void LocalNotifications::addCrystallMax(float delay) {
    add("self:crystall", delay, locString(kCrystalsFullText), LN_CRYSTALL_MAX);
}

void LocalNotifications::addCaveReset(float delay) {
    add("self:cave", delay, locString(kCavesResetText), LN_CAVE_RESET);
}

// Waits for the reset only when the day's caves are all used. With some left, or without a hall,
// the notification is removed by its type. If they are used up but the reset time has already
// passed, nothing is added or removed. A reset at 90500 with now at 30000 leaves 60500 ms, so the
// delay is 60 seconds.
void LocalNotifications::addCaveResetAuto() {
    const Client& client = *Client::sharedInstance();
    const Building* hall = client.getCurRealCity()->getHall();
    const go::DailyCaves& caves = client.getRealCountry()->getDailyCaves();
    if (!hall || truncatedTo<int>(hall->getStat(pb::statvalue::MAX_DAILY_CAVES)) != caves.caves()) {
        remove(LN_CAVE_RESET);
    } else if (const int64_t left = saturatedDifference(caves.refreshedat(), ProcessCenter::now()); left > 0) {
        addCaveReset(wholeSeconds(left));
    }
}

// The delay is in seconds already; 0 or less means that there is nothing to wait for.
void LocalNotifications::addPortalClick(int delay) {
    if (delay <= 0) {
        remove(kPortalKey);
    } else {
        add(kPortalKey, static_cast<float>(delay), locString(kPortalReadyText), LN_PORTAL_CLICK);
    }
}

void LocalNotifications::addArmyReturn() {
    // One notification covers all armies, timed by the last to return: with returns at 5000 and
    // 9000 and now at 2000, it is due in 7 seconds. Without armies the value stays 0, which lies
    // in the past, so the notification is removed.
    int64_t lastReturn = 0;
    for (const mclient::Army* army : Client::sharedInstance()->getCurCity()->getArmyAttack()) {
        lastReturn = std::max(lastReturn, army->getReturnTime());
    }
    if (const int64_t left = saturatedDifference(lastReturn, ProcessCenter::now()); left > 0) {
        add(kArmiesKey, wholeSeconds(left), locString(kArmiesHomeText), LN_ARMY_RETURN);
    } else {
        remove(kArmiesKey);
    }
}

// Only 3, 5, 7 and 15 days have a text, and any other number adds nothing. The day count is part
// of the key, so the four notifications have separate keys. For 3 days the delay is 259200
// seconds.
void LocalNotifications::addInactive(int days) {
    for (const auto& [after, text] : kInactiveTexts) {
        if (after == days) {
            add("self:inactive" + std::to_string(days), static_cast<float>(days * kDaySeconds), locString(text),
                LN_INACTIVE, {{"days", days}});
        }
    }
}

void LocalNotifications::addBuilding(const std::string& key, float delay, int64_t typeId) {
    if (const std::string title = buildingTitle(typeId); !title.empty()) {
        add(key, delay, formatText(locString(kBuiltText), title), LN_BUILDING, {{kTypeParam, typeId}});
    }
}

// Shares its type with a new building; the extra "level" parameter tells the two apart.
void LocalNotifications::addBuildingUpgrade(const std::string& key, float delay, int64_t typeId, int level) {
    if (const std::string title = buildingTitle(typeId); !title.empty()) {
        add(key, delay, formatText(locString(kUpgradedText), title, level), LN_BUILDING,
            {{kTypeParam, typeId}, {"level", level}});
    }
}

void LocalNotifications::addBuildingDestroy(const std::string& key, float delay, int64_t typeId) {
    if (const std::string title = buildingTitle(typeId); !title.empty()) {
        add(key, delay, formatText(locString(kRemovedText), title), LN_BUILDING_DESTROY, {{kTypeParam, typeId}});
    }
}

// Names the research through the knowledge types, but puts its id under the same parameter as the
// other kinds.
void LocalNotifications::addTechUpgrade(const std::string& key, float delay, int64_t knowledgeId, int level) {
    const std::string title = downloadedTitle(StaticData::current().getKnowledgeTypes(), knowledgeId);
    if (!title.empty()) {
        add(key, delay, formatText(locString(kResearchedText), title, level), LN_TECH_UPGRADE,
            {{kTypeParam, knowledgeId}, {"level", level}});
    }
}

void LocalNotifications::addCraft(const std::string& key, float delay, int64_t receiptId, int count) {
    const std::string title = localizedTitle(StaticData::current().getCraftReceiptMap(), receiptId);
    if (!title.empty()) {
        // Both texts are given the title and the count. Only a count of exactly 1 takes the
        // singular one.
        add(key, delay, formatText(locString(count == 1 ? kCraftedOneText : kCraftedManyText), title, count), LN_CRAFT,
            {{kTypeParam, receiptId}, {"count", count}});
    }
}

// Uses one text for any count, unlike addCraft.
void LocalNotifications::addUnit(const std::string& key, float delay, int64_t unitTypeId, int count) {
    const std::string title = localizedTitle(StaticData::current().getUnitTypes(), unitTypeId);
    if (!title.empty()) {
        add(key, delay, formatText(locString(kTrainedText), title, count), LN_UNIT,
            {{kTypeParam, unitTypeId}, {"count", count}});
    }
}
