#pragma once

#include <cstdint>

#include "army.pb.h"
#include "morwick.pb.h"

/// A fight in a room of a clan fortress. The room is fought as a place, as a camp is: only the fight's target tells
/// that it is a fortress's, and which room it was.
namespace roomFight {

/// The room type of a fight at a fortress's room; none for any other target or a room that the static data lacks.
const pb::morwick::MorwickRoomType* roomOf(const pb::army::TargetData& target);

/// The influence that a won room counts for the clan; 0 for a fight that was lost and for any other target.
int64_t influenceWon(const pb::army::TargetData& target, bool won);

}  // namespace roomFight
