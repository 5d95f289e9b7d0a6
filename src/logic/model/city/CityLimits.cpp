/*
 * Works out what the city's hall lets the player build, now and at later levels. The limits come
 * from the BTCOUNT mods of a hall step: forEachLimit expands the groups of each mod into building
 * types, and limitsOf gathers them in a map. The methods differ in which step they ask hallStep
 * for and in what they set against it. Only updateAvaliableBuildingCount keeps its result, in
 * availableBuildings_, so it has to run again when the buildings or the hall's level change.
 * getStorageForUpgrade stands apart and compares the levels of storages instead of limits.
 */
#include <algorithm>

#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/city/StoredResource.h"
#include "logic/rules/RestrictParser.h"
#include "logic/rules/StaticData.h"

namespace {

using pb::statvalue::LevelStep;

// One cap for all cannon types together, on top of the limit that each type has of its own.
constexpr int kMaxCannons = 12;
constexpr int kFirstShopGroup = 1;
constexpr int kLastShopGroup = 5;

/// Calls `visit(building type id, limit)` for each building limit of a hall's step, in order.
template <class Visit>
void forEachLimit(const LevelStep& step, Visit visit) {
    for (const auto& mod : step.mods()) {
        if (mod.value().statname() != pb::statvalue::BTCOUNT) {
            continue;
        }
        for (const auto& filter : mod.filrer()) {
            // A filter names a group, not a type. A group that the static data does not know is
            // passed over.
            const auto* members = StaticData::find(StaticData::current().getGroupLinks(), filter.whereid());
            if (!members) {
                continue;
            }
            for (const auto& [type, typeId] : *members) {
                if (type == cm::OT_BUILDING) {
                    visit(typeId, static_cast<int>(mod.value().value()));
                }
            }
        }
    }
}

City::BuildingCounts limitsOf(const LevelStep* step) {
    City::BuildingCounts limits;
    if (step) {
        // A type can be visited more than once, through several mods or groups; the last limit
        // visited stands.
        forEachLimit(*step, [&](int64_t typeId, int limit) { limits[typeId] = limit; });
    }
    return limits;
}

/// The hall's step that many levels above its own, or null.
const LevelStep* hallStep(const Building* hall, int levelsUp) {
    const auto* type = hall ? StaticData::find(StaticData::current().getBuildingTypes(), hall->getTypeID()) : nullptr;
    return type ? findLevelStep(*type, hall->getLevel() + levelsUp) : nullptr;
}

/// Whether the type costs no diamonds, and nothing that the stores could not hold. One without a price is free.
bool isPriceWithinReach(const go::BuildingType& type, const Building& hall) {
    // The price is read from the second step, so a type with fewer than two steps counts as free.
    // A price equal to the capacity still passes: with room for 1000, 1000 is within reach and
    // 1001 is not.
    return type.levelsteps_size() < 2 || std::ranges::none_of(type.levelsteps(1).stats(), [&](const auto& price) {
               return price.statname() == pb::statvalue::UPGRADE_PRICE_DIAMOND ||
                      std::ranges::any_of(kStoredResources, [&](const StoredResource& stored) {
                          return price.statname() == stored.upgradePrice &&
                                 static_cast<double>(price.value()) > hall.getStat(stored.capacity);
                      });
           });
}

}  // namespace

void City::updateAvaliableBuildingCount() {
    availableBuildings_.clear();
    const Building* hall = getHall();
    if (!hall) {
        return;
    }
    BuildingCounts remaining = limitsOf(hallStep(hall, 0));
    int cannons = 0;
    for (const Building* building : buildings_) {
        // A type that the hall does not list starts from 0 and goes negative here, so it can never
        // come out as available.
        --remaining[building->getTypeID()];
        cannons += building->getFunctionType() == go::CANON;
    }

    for (const auto& [typeId, type] : StaticData::current().getBuildingTypes()) {
        if (!type.forsale() || type.groupid() < kFirstShopGroup || type.groupid() > kLastShopGroup) {
            continue;
        }
        // This creates the group's entry even if none of its types turns out to be available.
        BuildingCounts& group = availableBuildings_[type.groupid()];
        const bool isCannon = type.function() == go::CANON;
        // Cannons are held to the tighter of two limits. With 9 standing and 5 left for this type,
        // min(5, 12 - 9) offers 3.
        const int available = isCannon ? std::min(remaining[typeId], kMaxCannons - cannons) : remaining[typeId];
        std::string reason;
        if (available > 0 && isPriceWithinReach(type, *hall) &&
            !RestrictParser::restrictForId(reason, typeId, proto::CBPlaceBuilding, 1)) {
            group[typeId] = available;
            // What is offered counts against the shared cap at once. After those 3 the total is
            // 12, and cannon types reached later get 0.
            cannons += isCannon ? available : 0;
        }
    }
    informer_.onChangeAvaliableBuildings();
}

int City::getNextAvalibleBuildingType(int64_t typeId, int count) const {
    // Climbs one hall level at a time until hallStep finds no step, which also ends the search at
    // once without a hall. For a count of 2 and limits of 2 and then 3 on the next two levels, the
    // second of them is returned.
    for (int levelsUp = 1; const LevelStep* step = hallStep(getHall(), levelsUp); ++levelsUp) {
        if (limitsOf(step)[typeId] > count) {
            return step->level();
        }
    }
    return -1;
}

City::BuildingCounts City::getNextCityHallBuildingList() const {
    const LevelStep* step = hallStep(getHall(), 0);
    const LevelStep* nextStep = hallStep(getHall(), 1);
    if (!step || !nextStep) {
        return {};
    }
    const BuildingCounts nextLimits = limitsOf(nextStep);
    BuildingCounts changes;
    forEachLimit(*step, [&](int64_t typeId, int current) {
        if (current < 0) {
            return;
        }
        // A type that the next step does not list becomes -1, which keeps it apart from one listed
        // with a limit of 0.
        const int* listed = StaticData::find(nextLimits, typeId);
        const int next = listed ? *listed : -1;
        if (next <= 0) {
            changes[typeId] = next;
        } else if (next == current) {
            // An earlier visit to the same type may have left an entry, which must not outlive a
            // visit that finds no change.
            changes.erase(typeId);
        } else {
            // The sign tells growth from a first appearance: 2 now and 5 next gives 3, while 0 now
            // and 3 next gives -3.
            changes[typeId] = current > 0 ? next - current : -next;
        }
    });
    return changes;
}

Building* City::getStorageForUpgrade(cm::Resource resource) const {
    const StoredResource* stored = StoredResource::find(resource);
    const StatName capacity = stored ? stored->capacity : pb::statvalue::UNKNOWN;
    const auto addsCapacity = [&](const pb::statvalue::ModValue& mod) {
        return mod.value().statname() == capacity && mod.value().value() >= 1;
    };

    const Building* hall = getHall();
    Building* lowest = nullptr;
    for (Building* building : buildings_) {
        // The bar starts at the hall's level and drops to that of the best find. Under a hall of
        // level 8, storages of 7, 5 and 5 yield the first one of level 5, as equal levels do not
        // replace it. The test for a hall must stay first, since the last one reads its level.
        if (!hall || building->getFunctionType() != go::STORAGE ||
            building->getLevel() >= (lowest ? lowest : hall)->getLevel()) {
            continue;
        }
        const LevelStep* step = building->getLevelModifier()->getLevelStep();
        if (step && std::ranges::any_of(step->mods(), addsCapacity)) {
            lowest = building;
        }
    }
    return lowest;
}
