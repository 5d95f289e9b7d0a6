/*
 * Plays out an army's visit to an expedition spot and keeps the map's marks for such spots in
 * step. On arrival one roll picks the event, the share of troops that survives and the speed of
 * the way home. The army is changed first, then the spot leaves the map and the finder, and only
 * then do the notice and the letter go out, so that both tell of the army as it now is. An army
 * that lost everyone gives up its id at the very end.
 */
#include "sandbox/features/Expeditions.h"

#include <algorithm>
#include <string>

#include "map_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/features/Finder.h"
#include "sandbox/features/Land.h"
#include "sandbox/features/Mail.h"
#include "sandbox/features/Map.h"
#include "sandbox/features/Marches.h"
#include "sandbox/features/People.h"
#include "sandbox/features/Troops.h"

namespace sandbox {
namespace {

using pb::army::Army;

constexpr int kFullShare = 100;
/// The target finder's tab of expeditions.
constexpr int kExpeditionsTab = 3;

// A place on the map is stored as a zone and an offset in it, while an army's target holds
// whole-map cells. The two can be compared only after this conversion.
std::pair<int, int> cellOf(const cm::Location& place) {
    return {place.zonex() * kJarCells + place.inzonex(), place.zoney() * kJarCells + place.inzoney()};
}

// A tower type that the world's data lacks counts as no spot, so its mark stays on the map.
bool isSpotMark(Realm& realm, const cm::Location& place) {
    const go::TowerType* type = findById(realm.world().data.towertype(), place.citytypeid());
    return type && isExpeditionSpot(*type);
}

bool isBound(Realm& realm, std::pair<int, int> cell) {
    const auto& marches = realm.city().attackarmies();
    // Target type, march state and cell must all match: an army bound for the same cell on other
    // business does not hold the spot.
    return std::any_of(marches.begin(), marches.end(), [&](const Army& army) {
        return army.targetdata().targettype() == cm::TT_EXPEDITION && isMarchingThere(army) &&
               std::pair{army.targetdata().wx(), army.targetdata().wy()} == cell;
    });
}

/// The spot leaves the map, and a map that looks on it.
void unmark(Realm& realm, std::pair<int, int> cell) {
    // The cell alone is not enough: a mark of another kind on the same cell has to stay.
    tellWhatStands(realm, unmarkPlaces(realm, [&](const cm::Location& place) {
                       return cellOf(place) == cell && isSpotMark(realm, place);
                   }));
}

/// The event of the expedition whose weight range holds the roll.
const go::ExpEvenType* eventOf(Realm& realm, const go::ExpeditionType& expedition, std::uint64_t roll) {
    std::int64_t total = 0;
    for (const go::ExpEvent& event : expedition.events()) {
        total += std::max(0, event.probability());
    }
    // An expedition without events, or with no positive weight, draws nothing; going on would take
    // a remainder by zero.
    if (total == 0) {
        return nullptr;
    }
    // With weights 50, 30 and 20 a roll of 265 leaves 65; the first event brings it to 15 and the
    // second to -15, so the second is drawn. An event of weight zero or less cannot turn it
    // negative and is passed over.
    auto left = static_cast<std::int64_t>(roll % static_cast<std::uint64_t>(total));
    for (const go::ExpEvent& event : expedition.events()) {
        left -= std::max(0, event.probability());
        if (left < 0) {
            return findById(realm.world().data.expeventtypes(), event.eventtypeid());
        }
    }
    return nullptr;
}

/// A share from the range, both ends included; a range without a top is its bottom.
int shareIn(int bottom, int top, std::uint64_t roll) {
    if (top <= bottom) {
        return bottom;
    }
    // For a range from 40 to 60 a roll of 50 gives 40 + 50 % 21 = 48.
    return bottom + static_cast<int>(roll % static_cast<std::uint64_t>(top - bottom + 1));
}

std::int64_t countOf(const Army& army) {
    std::int64_t count = 0;
    for (const pb::unit::Unit& unit : unitsOf(army)) {
        count += unit.count();
    }
    return count;
}

}  // namespace

bool isExpeditionSpot(const go::TowerType& type) {
    return type.has_expeditiontypeid() && type.expeditiontypeid() != 0;
}

std::vector<cm::Location> clearExpeditionSpots(Realm& realm) {
    return unmarkPlaces(
        realm, [&](const cm::Location& place) { return isSpotMark(realm, place) && !isBound(realm, cellOf(place)); });
}

proto::Expedition_ntfc_task expeditionNotice(Realm& realm, const Army& army) {
    proto::Expedition_ntfc_task notice;
    notice.set_id(army.id());
    notice.set_armyid(army.id());
    notice.set_arrivetime(army.attacktime());
    notice.set_ftid(army.attackftid());
    // A target whose tower type is unknown still gets its notice, only without a title.
    if (const go::TowerType* spot = findById(realm.world().data.towertype(), army.targetdata().towertypeid())) {
        notice.set_targettitleid(spot->title2id());
    }
    return notice;
}

void exploreAtTarget(Realm& realm, Army& army) {
    const pb::army::TargetData& target = army.targetdata();
    const go::TowerType* spot = findById(realm.world().data.towertype(), target.towertypeid());
    const go::ExpeditionType* expedition =
        spot ? findById(realm.world().data.expeditiontypes(), spot->expeditiontypeid()) : nullptr;
    // One roll serves all three draws; dividing it before the second and third keeps them from
    // repeating the remainder that chose the event. Without an event, everyone returns at the
    // normal speed.
    const std::uint64_t roll = landHash(army.id(), army.attacktime(), 11);
    const go::ExpEvenType* event = expedition ? eventOf(realm, *expedition, roll) : nullptr;
    const int back = event ? shareIn(event->minarmyback(), event->maxarmyback(), roll / 101) : kFullShare;
    const int speed = event ? shareIn(event->minspeedback(), event->maxspeedback(), roll / 10'301) : kFullShare;

    // Counted before the losses, as the letter compares this figure with what is left.
    const std::int64_t before = countOf(army);
    for (pb::army::Column& column : *army.mutable_columns()) {
        for (pb::unit::Unit& unit : *column.mutable_unit()) {
            // The division rounds down: of 7 units at 50 percent 3 return, and a single unit at 99
            // percent is lost. The clamp keeps a share from adding troops or making the count
            // negative.
            unit.set_count(unit.count() * std::clamp(back, 0, kFullShare) / kFullShare);
        }
    }
    // The way home takes the way out at the event's speed.
    army.set_pathtime(army.pathtime() * kFullShare / std::max(speed, 1));
    army.set_returnftid(ftIdFor(realm, "return"));
    // The chest is what the finder showed for the spot; a spot that shows none brings the event's.
    const std::int64_t finds = spot && spot->dropid() != 0 ? spot->dropid() : event ? event->dropid() : 0;
    // Without an event there is no chest, even where the spot names one. The drop id only finds
    // the box; the loot carries the box's own id.
    if (event && finds != 0) {
        const auto& chests = realm.world().data.dropbox();
        const auto chest =
            std::find_if(chests.begin(), chests.end(), [&](const go::DropBox& box) { return box.dropid() == finds; });
        if (chest != chests.end()) {
            cm::RobData& entry = *army.add_loot();
            entry.set_type(cm::OT_DROPBOX);
            entry.set_spec(chest->id());
            entry.set_stealvalue(1);
            entry.set_initvalue(1);
            entry.set_index(army.loot_size() - 1);
        }
    }
    unmark(realm, {target.wx(), target.wy()});
    forgetFinderTarget(realm, kExpeditionsTab, target.wx(), target.wy());

    proto::Update update;
    // Nobody may be left to come home.
    reportMannedOrGone(update, army);
    proto::Expedition_end_ntfc_task ended;
    *ended.mutable_task() = expeditionNotice(realm, army);
    *ended.mutable_upate() = update;
    realm.push(proto::Expedition_end_ntfc, ended, update);
    if (event) {
        const std::string where = expedition->name().empty() ? "the wilds" : "the " + expedition->name();
        const std::string met = "Your expedition to " + where + " met " + event->name() + ". ";
        const std::string home = !isManned(army)
                                     ? "None of your " + std::to_string(before) + " troops came back."
                                     : std::to_string(countOf(army)) + " of " + std::to_string(before) +
                                           " troops are on their way home" +
                                           (army.loot().empty() ? "." : " with a chest of what they found.");
        postGameLetter(realm, go::EXPEDITION, met + home, event->SerializePartialAsString());
    }
    // This comes last because the notice above takes its ids from the army.
    if (!isManned(army)) {
        army.clear_id();
    }
}

}  // namespace sandbox
