#pragma once

#include <vector>

#include "common.pb.h"

#include "sandbox/Realm.h"

namespace sandbox {

/// Map cells are 400 background pixels square, and a jar is 10 x 10 cells.
inline constexpr int kCellPixels = 400;
inline constexpr int kJarCells = 10;

/// Whether a city, a camp or a cave may stand on the cell at global cell (cx, cy). Locations stand at the centre of
/// their cell, and the land keeps its woods, rocks and water off open cells.
inline bool isOpenCell(int cx, int cy) {
    return (cx * 7 + cy * 3) % 5 != 3;
}

/// The cities of the world's people, the player's own among them, that stand in jar (jarX, jarY), as the map shows
/// them.
std::vector<cm::Location> citiesInJar(Realm& realm, int jarX, int jarY);

}  // namespace sandbox
