/*
 * Splits gains into what the city's stores can take and what would be lost. The resourcesOf
 * overloads and resourcesOfDrop bring different sources into one list of amounts, and listedShares
 * merges that list by resource. shareOfStores then fills in the stored part as a forecast from the
 * room left now, while shareReceived fills it from the amounts that really came. No state is kept,
 * so a forecast holds only until the city's amounts or capacities change.
 */
#include "logic/model/city/StoreRoom.h"

#include <algorithm>

#include "logic/model/city/City.h"
#include "logic/model/city/StoredResource.h"
#include "logic/rules/StaticData.h"

namespace {

/// The listed amounts of the stored resources, added up by resource.
std::vector<StoreShare> listedShares(const std::vector<ResourceAmount>& gains) {
    std::vector<StoreShare> shares;
    for (const ResourceAmount& gain : gains) {
        if (!StoredResource::find(gain.resource) || gain.amount <= 0) {
            continue;
        }
        // A linear search over a vector keeps the order of first listing, which a map would lose.
        // Gold 100, wood 50 and gold 30 give gold 130, then wood 50.
        const auto same = std::ranges::find(shares, gain.resource, &StoreShare::resource);
        if (same == shares.end()) {
            shares.push_back({gain.resource, gain.amount, 0});
        } else {
            same->listed += gain.amount;
        }
    }
    return shares;
}

}  // namespace

std::vector<StoreShare> shareOfStores(const City& city, const std::vector<ResourceAmount>& gains) {
    std::vector<StoreShare> shares = listedShares(gains);
    for (StoreShare& share : shares) {
        // With a capacity of 1000 and 700 held, 300 of a listed 500 are stored and 200 lost.
        // Holding 1200 would make the room -200, so it is raised to 0 and the stored part never
        // turns negative.
        const int64_t room = std::max<int64_t>(
            city.getResourceCapacity(share.resource) - city.getCurrentAmount(cm::OT_RESOURCE, share.resource), 0);
        share.stored = std::min(share.listed, room);
    }
    return shares;
}

std::vector<ResourceAmount> resourcesOf(const cm::GameObject& linked) {
    // The number is checked before it is cast to the enum, so one that names no resource gives an
    // empty list. The other overloads check each line in the same way and skip only the line that
    // fails.
    if (linked.type() != cm::OT_RESOURCE || !cm::Resource_IsValid(static_cast<int>(linked.spec()))) {
        return {};
    }
    return {{static_cast<cm::Resource>(linked.spec()), linked.count()}};
}

std::vector<ResourceAmount> resourcesOf(const google::protobuf::RepeatedPtrField<cm::ValuedResource>& bonuses) {
    std::vector<ResourceAmount> resources;
    for (const cm::ValuedResource& bonus : bonuses) {
        if (const auto spec = static_cast<int>(bonus.description().spec());
            bonus.description().type() == cm::OT_RESOURCE && cm::Resource_IsValid(spec)) {
            resources.push_back({static_cast<cm::Resource>(spec), bonus.amount()});
        }
    }
    return resources;
}

std::vector<ResourceAmount> resourcesOf(const std::vector<cm::RobData>& loot) {
    std::vector<ResourceAmount> resources;
    for (const cm::RobData& line : loot) {
        if (const auto spec = static_cast<int>(line.spec());
            line.type() == cm::OT_RESOURCE && cm::Resource_IsValid(spec)) {
            resources.push_back({static_cast<cm::Resource>(spec), line.stealvalue()});
        }
    }
    return resources;
}

std::vector<ResourceAmount> resourcesOfDrop(int64_t dropId) {
    std::vector<ResourceAmount> resources;
    const go::Drop* drop = StaticData::find(StaticData::current().getDropMap(), dropId);
    if (!drop) {
        return resources;
    }
    for (const go::DropLine& line : drop->lines()) {
        if (const auto spec = static_cast<int>(line.dropspec());
            line.droptype() == cm::OT_RESOURCE && cm::Resource_IsValid(spec)) {
            // A drop is counted at its upper bound, so a warning built on it covers the largest
            // gain that the line allows.
            resources.push_back({static_cast<cm::Resource>(spec), line.maxdropvalue()});
        }
    }
    return resources;
}

std::vector<StoreShare> shortOfRoom(const City& city, const std::vector<ResourceAmount>& gains) {
    std::vector<StoreShare> shares = shareOfStores(city, gains);
    std::erase_if(shares, [](const StoreShare& share) { return share.lost() <= 0; });
    return shares;
}

std::vector<StoreShare> shareReceived(const std::vector<ResourceAmount>& listed,
                                      const std::map<cm::Resource, int64_t>& received) {
    std::vector<StoreShare> shares = listedShares(listed);
    for (StoreShare& share : shares) {
        const auto came = received.find(share.resource);
        // A resource that is missing from `received` counts as wholly lost, and a surplus is cut
        // to the listed amount: 700 received of 500 listed gives 500 stored and 0 lost.
        // listedShares lets in positive amounts only, so the bounds of the clamp are in order.
        share.stored = std::clamp<int64_t>(came == received.end() ? 0 : came->second, 0, share.listed);
    }
    return shares;
}
