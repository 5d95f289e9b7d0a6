#pragma once

#include <vector>

#include "engine/base/Ref.h"

class ArmyViewUnit;

/// The four slots of a city's defence army, which stand on the ground in front of the city. The scene that derives
/// from it puts the slots on its own layer and fills them.
class CityArmyDefence {
public:
    struct Place {
        int x;
        int y;
    };
    /// Grid tiles of the city.
    static constexpr Place kPlaces[] = {{71, 24}, {71, 10}, {88, 15}, {71, -3}};
    /// The order in which the scenes add the slots: the first stands apart, the others in a row.
    static constexpr int kPlaceOrder[] = {2, 0, 1, 3};
    static constexpr float kSlotScale = 0.35f;

    /// A new slot at a grid tile (or at the point itself without `onGrid`), scaled, not yet on any layer.
    ArmyViewUnit* addDefenceUnit(int x, int y, float scale, bool onGrid);
    int getSizeDefenceArmy() const { return static_cast<int>(units_.size()); }
    /// Null outside 0 .. size − 1.
    ArmyViewUnit* getDefenceUnit(int index) const;

private:
    std::vector<engine::Ref<ArmyViewUnit>> units_;
};
