#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "army.pb.h"
#include "command.pb.h"

#include "sandbox/Realm.h"

namespace sandbox {

/// What the boosters that an army carries do to one of its stats, applied as the client applies them.
struct Modifier {
    float base = 0;
    float absolute = 0;
    float relative = 1;
};

Modifier modifierOf(Realm& realm, const pb::army::Army& army, pb::statvalue::StatName name);

float applied(float value, const Modifier& modifier);

/// Pieces by item type.
using ItemCounts = std::map<std::int64_t, std::int64_t>;

/// The boosters of an order, refused unless the player holds them (in the bag, or among those `carried` by the army
/// that the order keeps on), the target allows them, each keeps to its maximum and no two share a conflict group.
/// One piece of each goes, and is spent when the army goes.
std::vector<pb::army::ArmyInventoryItem> boostersOf(Realm& realm, const pb::army::Army& order,
                                                    const std::set<std::int64_t>& groups,
                                                    const ItemCounts& carried = {});

void spendBoosters(Realm& realm, const std::vector<pb::army::ArmyInventoryItem>& boosters, proto::Update& update);

}  // namespace sandbox
