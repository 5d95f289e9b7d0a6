#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <google/protobuf/repeated_field.h>

#include "common.pb.h"

class City;

/// An amount of one resource that a prize, a purchase or a loot lists.
struct ResourceAmount {
    cm::Resource resource;
    int64_t amount;
};

/// How much of a listed amount of gold, ore or wood the stores take in, and what they have no room for.
struct StoreShare {
    cm::Resource resource;
    int64_t listed;
    int64_t stored;

    int64_t lost() const { return listed - stored; }
};

/// The shares of the stored resources among `gains`, one a resource in the order first listed, each against the room
/// that the city's stores have left now. Resources that no store limits are left out: they arrive whole.
std::vector<StoreShare> shareOfStores(const City& city, const std::vector<ResourceAmount>& gains);

/// The resources among a lot's or an offer's goods, as they list them.
std::vector<ResourceAmount> resourcesOf(const cm::GameObject& linked);
std::vector<ResourceAmount> resourcesOf(const google::protobuf::RepeatedPtrField<cm::ValuedResource>& bonuses);
/// The resources of a loot, as its lines list them.
std::vector<ResourceAmount> resourcesOf(const std::vector<cm::RobData>& loot);
/// The resources that the drop of that id lists, each at the most that its line gives; none for an unknown drop.
std::vector<ResourceAmount> resourcesOfDrop(int64_t dropId);

/// Only those shares of which something would be lost.
std::vector<StoreShare> shortOfRoom(const City& city, const std::vector<ResourceAmount>& gains);

/// The shares of what has come, once the server has said how much of each resource it added.
std::vector<StoreShare> shareReceived(const std::vector<ResourceAmount>& listed,
                                      const std::map<cm::Resource, int64_t>& received);
