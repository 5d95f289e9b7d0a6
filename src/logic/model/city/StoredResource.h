/*
 * Ties each resource that has a store limit to its capacity and price stats in one table.
 * StoredResource::find looks up a row, and its null answer is how callers tell that a resource has
 * no such limit.
 */
#pragma once

#include "common.pb.h"
#include "statvalue.pb.h"

/// A resource that the city keeps in stores, with the stats that concern it.
struct StoredResource {
    /// Null for any other resource.
    static const StoredResource* find(cm::Resource resource);

    cm::Resource resource;
    pb::statvalue::StatName capacity;
    pb::statvalue::StatName upgradePrice;
    pb::statvalue::StatName sciencePrice;
};

// Being inline, the table is one object for the whole program, so pointers to its rows agree
// everywhere.
inline constexpr StoredResource kStoredResources[] = {
    {cm::ORE, pb::statvalue::ORE_CAPACITY, pb::statvalue::UPGRADE_PRICE_ORE, pb::statvalue::UPGRADE_SCIENCE_PRICE_ORE},
    {cm::WOOD, pb::statvalue::WOOD_CAPACITY, pb::statvalue::UPGRADE_PRICE_WOOD,
     pb::statvalue::UPGRADE_SCIENCE_PRICE_WOOD},
    {cm::GOLD, pb::statvalue::GOLD_CAPACITY, pb::statvalue::UPGRADE_PRICE_GOLD,
     pb::statvalue::UPGRADE_SCIENCE_PRICE_GOLD},
};

// Defined below the table because it walks it. The returned row is static and must not be freed.
inline const StoredResource* StoredResource::find(cm::Resource resource) {
    for (const StoredResource& stored : kStoredResources) {
        if (stored.resource == resource) {
            return &stored;
        }
    }
    return nullptr;
}
