/*
 * Decides which boosters a marching army may carry, takes them from the player's items, and works
 * out what they do to a value. boostersOf checks an order against the groups that the target
 * allows and returns the accepted list, which spendBoosters then pays for. modifierOf gathers the
 * effect of an army's boosters on one statistic, and applied puts that effect on a number.
 * Anything not allowed is refused with LOW_ITEMS, which ends the whole order.
 */
#include "sandbox/features/Boosters.h"

#include <algorithm>

#include "sandbox/Handlers.h"
#include "sandbox/features/Items.h"

namespace sandbox {
namespace {

using pb::army::Army;
using pb::statvalue::StatName;

constexpr int kMaxBoosters = 2;

/// Whether a group link puts the item type into one of the groups.
bool isInGroups(Realm& realm, std::int64_t itemTypeId, const std::set<std::int64_t>& groups) {
    const auto& links = realm.world().data.grouplinks();
    return std::any_of(links.begin(), links.end(), [&](const go::GroupLink& link) {
        return link.objecttype() == cm::OT_ITEM && link.spec() == itemTypeId && groups.contains(link.groupid());
    });
}

}  // namespace

// Adds up over every booster in the army, counting each entry once whatever its count; unknown
// item types are passed over.
Modifier modifierOf(Realm& realm, const Army& army, StatName name) {
    Modifier modifier;
    for (const pb::army::ArmyInventoryItem& booster : army.inventory_items()) {
        const go::ItemType* type = findById(realm.world().data.itemtypes(), booster.item_type_id());
        if (!type) {
            continue;
        }
        for (const pb::statvalue::ModValue& mod : type->mods()) {
            const pb::statvalue::StatValue& stat = mod.value();
            // A zero divider has to be skipped here, before the division below.
            if (stat.statname() != name || mod.filrer().empty() || stat.valuedivider() == 0) {
                continue;
            }
            // The stored number is an integer scaled by its divider: 150 with a divider of 10
            // means 15.
            const auto value = static_cast<float>(static_cast<double>(stat.value()) / stat.valuedivider());
            if (stat.valuetype() == cm::RELATIVE) {
                // Relative modifiers multiply each other: one of 20 gives a factor of 1.2, two of
                // them 1.44.
                modifier.relative *= static_cast<float>(stat.value()) / 100 + 1;
            } else if (stat.valuetype() == cm::ABSOLUTE) {
                modifier.absolute += value;
            } else if (stat.valuetype() == cm::BASE) {
                modifier.base += value;
            }
        }
    }
    return modifier;
}

float applied(float value, const Modifier& modifier) {
    // With a value of 100, base 10, absolute 50 and relative 1.2, this gives 110 * 1.5 * 1.2 =
    // 198.
    return (value + modifier.base) * (modifier.absolute / 100 + 1) * modifier.relative;
}

std::vector<pb::army::ArmyInventoryItem> boostersOf(Realm& realm, const Army& order,
                                                    const std::set<std::int64_t>& groups, const ItemCounts& carried) {
    std::vector<pb::army::ArmyInventoryItem> boosters;
    std::set<std::int64_t> conflictGroups;
    for (const pb::army::ArmyInventoryItem& booster : order.inventory_items()) {
        if (booster.count() <= 0) {
            continue;
        }
        const go::ItemType* type = findById(realm.world().data.itemtypes(), booster.item_type_id());
        // Pieces the army already carries count as held along with those in the player's items.
        const auto kept = carried.find(booster.item_type_id());
        std::int64_t held = kept == carried.end() ? 0 : kept->second;
        for (const go::Item& item : realm.user().items()) {
            held += item.itemtypeid() == booster.item_type_id() ? item.count() : 0;
        }
        // The missing type is tested first because the later tests read it. The insert fails when
        // a conflict group is already taken, which also refuses the same type listed twice. A
        // maximum of zero means no limit.
        if (!type || type->mods().empty() || !isInGroups(realm, type->id(), groups) || booster.count() > held ||
            (type->max_count_in_army() > 0 && booster.count() > type->max_count_in_army()) ||
            !conflictGroups.insert(type->conflict_items_group_id()).second) {
            throw Refusal{cm::LOW_ITEMS};
        }
        boosters.push_back(booster);
        // Mends pieces spent for nothing: the limits and the march count a booster's modifiers once for its type,
        // so an army carries, and the player pays, one piece of each whatever the order asks.
        boosters.back().set_count(1);
    }
    // Entries with no count were skipped above, so they don't use up one of the places.
    if (boosters.size() > kMaxBoosters) {
        throw Refusal{cm::LOW_ITEMS};
    }
    return boosters;
}

void spendBoosters(Realm& realm, const std::vector<pb::army::ArmyInventoryItem>& boosters, proto::Update& update) {
    Spending items(realm);
    for (const pb::army::ArmyInventoryItem& booster : boosters) {
        items.spendOfType(booster.item_type_id(), booster.count(), cm::LOW_ITEMS);
    }
    // One commit after the loop covers all boosters and writes the result into the update.
    items.commit(update);
}

}  // namespace sandbox
