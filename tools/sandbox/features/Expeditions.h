#pragma once

#include <vector>

#include "army.pb.h"
#include "army_command.pb.h"
#include "static.pb.h"

#include "sandbox/Realm.h"

namespace sandbox {

// Expeditions: spots that the target finder turns up and puts on the map, where an army goes exploring. Nobody guards
// them; what the army meets there is one of its expedition's events.

/// Whether camps of that type are expedition spots.
bool isExpeditionSpot(const go::TowerType& type);

/// Takes off the map the spots that no expedition is on its way to, and gives those that the map showed.
std::vector<cm::Location> clearExpeditionSpots(Realm& realm);

/// What the notices of an expedition say of it.
proto::Expedition_ntfc_task expeditionNotice(Realm& realm, const pb::army::Army& army);

/// At its attack time an expedition meets one of its events, drawn by weight: part of the army comes back, at the
/// event's speed, with the chest that the finder showed for the spot, and a letter tells what happened. The spot is
/// gone from the map.
void exploreAtTarget(Realm& realm, pb::army::Army& army);

}  // namespace sandbox
