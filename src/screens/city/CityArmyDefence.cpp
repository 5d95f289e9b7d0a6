/*
 * Creates defence slots one at a time and keeps a reference to each, so the index in
 * getDefenceUnit is the order of adding.
 */
#include "screens/city/CityArmyDefence.h"

#include <limits>

#include "screens/army/ArmyViewUnit.h"
#include "screens/city/grid/GridObjectTile.h"

ArmyViewUnit* CityArmyDefence::addDefenceUnit(int x, int y, float scale, bool onGrid) {
    ArmyViewUnit* slot = ArmyViewUnit::load();
    if (!slot) {
        // A failed load adds nothing, so the next slot that does load takes this index.
        return nullptr;
    }
    if (onGrid) {
        slot->setPosition(GridObjectTile::bottomVertex({static_cast<float>(x), static_cast<float>(y)}));
    } else {
        slot->setPosition({static_cast<float>(x), static_cast<float>(y)});
    }
    slot->setScale(scale);
    slot->setHelpIconVisible(false);
    slot->setButtonsTouchPriority(std::numeric_limits<int>::max());
    units_.emplace_back(slot);
    return slot;
}

ArmyViewUnit* CityArmyDefence::getDefenceUnit(int index) const {
    return index >= 0 && index < getSizeDefenceArmy() ? units_[index].get() : nullptr;
}
