/*
 * Builds the unit slots of a defence army and refills them from its columns. A slot's place in
 * units_ is the index of the column it shows, so the order of the addDefenceUnit calls decides
 * which column stands where.
 */
#include "screens/army/defence/CityArmyDefence.h"

#include <limits>

#include "logic/model/army/Army.h"
#include "screens/army/ArmyViewUnit.h"
#include "ui/layout/LayoutHelper.h"

ArmyViewUnit* CityArmyDefence::addDefenceUnit(int x, int y, float scale, bool grid) {
    ArmyViewUnit* unit = ArmyViewUnit::load();
    if (grid) {
        const engine::Size tile = GraphicUtils::LayoutHelper::sharedInstance()->getTileSize();
        // Tile (88, 15) lands at x = 36.5 tile widths, (88 − 15) / 2, and y = 51.5 tile heights,
        // (88 + 15) / 2.
        unit->setPosition({tile.width / 2 * static_cast<float>(x - y), tile.height / 2 * static_cast<float>(x + y)});
    } else {
        unit->setPosition({static_cast<float>(x), static_cast<float>(y)});
    }
    unit->setScale(scale);
    unit->setHelpIconVisible(false);
    // Behind every other control of the city: a slot is pressed only where nothing else is.
    unit->setButtonsTouchPriority(std::numeric_limits<int>::max());
    units_.emplace_back(unit);
    return unit;
}

void CityArmyDefence::fillDefenceUnits(const mclient::Army& army, const engine::EventHandler& select) {
    for (size_t index = 0; index < units_.size(); ++index) {
        ArmyViewUnit& slot = *units_[index];
        // Emptied before the column is looked up, so a slot whose column is gone does not keep its
        // former unit.
        slot.clear();
        slot.doUnselect();
        slot.setBtnSelectEvent(select);
        const auto* column = dynamic_cast<const mclient::Column*>(army.getChild(static_cast<int>(index)));
        if (!column) {
            continue;
        }
        for (const mclient::Unit* unit : column->getUnits()) {
            slot.setUnit(unit->getTypeID(), unit->getCount(), column->getID(), true);
            slot.setLevel(unit->getLevel());
        }
    }
}
