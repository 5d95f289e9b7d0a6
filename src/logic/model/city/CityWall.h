#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "static.pb.h"

class City;

/// The wall of a city as the defence window and the battle replay draw it: twelve pieces of four building types, in
/// the city's own tile coordinates, from one end to the other.
namespace cityWall {

inline constexpr int64_t kTypes[] = {28743, 13887, 13889, 12968};

/// The levels of the city's wall buildings by type; none without a city.
std::map<int64_t, int> levelsOf(const City* city);
/// The pieces in their fixed order, each at the level that `levels` gives its type. A type without a level gives its
/// pieces at `missingLevel`, or leaves them out when there is none.
std::vector<go::Building> pieces(const std::map<int64_t, int>& levels, std::optional<int> missingLevel = std::nullopt);

}  // namespace cityWall
