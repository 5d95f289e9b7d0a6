#pragma once

#include <cstdint>

class City;

namespace mclient {
class Army;
}

/// How many units of a type stand where; the army windows share them.
namespace army {

/// In the army's columns; 0 for no army.
int unitsOfType(const mclient::Army* army, int64_t typeId);
/// Ordered in the city's buildings, and made by crafts whose recipe yields units of the type.
int unitsInHiring(const City& city, int64_t typeId);
/// Whether an army of the city is out in the world: one that the clan's help could reach.
bool anyArmyOut(const City& city);

}  // namespace army
