/*
 * Turns the levels of a city's wall buildings into drawable pieces: levelsOf collects one level
 * per building type, and pieces spreads these over the fixed places. Neither keeps any state.
 */
#include "logic/model/city/CityWall.h"

#include <algorithm>

#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"

namespace cityWall {
namespace {

struct Place {
    int id;
    int x;
    int y;
    int64_t typeId;
};

// Seven of the places share type 13887, so a single level sets all seven.
constexpr Place kPlaces[] = {
    {1, 2, 30, 13889},  {2, 1, 26, 28743},   {3, 1, 21, 13887},   {4, 1, 16, 13887},
    {5, 1, 11, 13887},  {6, 1, 6, 13887},    {7, 0, 0, 12968},    {8, 1, -7, 28743},
    {9, 1, -12, 13887}, {10, 1, -17, 13887}, {11, 1, -22, 13887}, {12, 2, -26, 13889},
};

}  // namespace

std::map<int64_t, int> levelsOf(const City* city) {
    std::map<int64_t, int> levels;
    if (!city) {
        return levels;
    }
    for (const auto& building : city->getBuildings()) {
        if (std::find(std::begin(kTypes), std::end(kTypes), building->getTypeID()) != std::end(kTypes)) {
            // Of several buildings of one type, the last in the city's list sets the level.
            levels[building->getTypeID()] = building->getLevel();
        }
    }
    return levels;
}

std::vector<go::Building> pieces(const std::map<int64_t, int>& levels, std::optional<int> missingLevel) {
    std::vector<go::Building> walls;
    for (const Place& place : kPlaces) {
        const auto level = levels.find(place.typeId);
        if (level == levels.end() && !missingLevel) {
            continue;
        }
        go::Building& wall = walls.emplace_back();
        wall.set_id(place.id);
        wall.set_x(place.x);
        wall.set_y(place.y);
        // The check above guarantees that `missingLevel` is set whenever the type has no level.
        // With only 13887 at level 4 and a missing level of 1, seven pieces get 4 and five get 1.
        wall.set_level(level != levels.end() ? level->second : *missingLevel);
        wall.set_buildingtypeid(place.typeId);
    }
    return walls;
}

}  // namespace cityWall
