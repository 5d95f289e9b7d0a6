#pragma once

#include <array>
#include <vector>

#include "engine/base/Invocation.h"
#include "engine/base/Ref.h"

class ArmyViewUnit;

namespace mclient {
class Army;
}

/// The four unit slots that stand in front of a city for the columns of its defence army. The city and a guest city
/// each put them on their own layer.
class CityArmyDefence {
public:
    struct Place {
        int x;
        int y;
    };
    /// Grid tiles of the city, in the order of the columns whose slots stand there: 2, 0, 1, 3.
    static constexpr std::array<Place, 4> kSlotPlaces{{{88, 15}, {71, 24}, {71, 10}, {71, -3}}};
    static constexpr float kSlotScale = 0.35f;

    /// Loads, places and scales a slot and appends it; the caller adds it to a layer. With `grid` (x, y) is a tile.
    ArmyViewUnit* addDefenceUnit(int x, int y, float scale, bool grid);
    size_t getSizeDefenceArmy() const { return units_.size(); }
    /// Null outside 0 .. size − 1.
    ArmyViewUnit* getDefenceUnit(size_t index) const { return index < units_.size() ? units_[index].get() : nullptr; }

    /// Slot i shows the last unit of the army's column i, or nothing; a press runs `select`.
    void fillDefenceUnits(const mclient::Army& army, const engine::EventHandler& select);

protected:
    ~CityArmyDefence() = default;

private:
    std::vector<engine::Ref<ArmyViewUnit>> units_;
};
