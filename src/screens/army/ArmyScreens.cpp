/*
 * Ties each layout name to the class that is built for it. The strings must match the names that
 * the loaders ask for, such as the "ArmyViewTableCell" in ArmyViewTableCell::Load, or the layout
 * would not find its class.
 */
#include "screens/army/ArmyScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/ArmyViewTableCell.h"
#include "screens/army/ArmyViewUnit.h"
#include "screens/army/PostViewLetterCellFightTable.h"
#include "screens/army/PostViewUnitCell.h"
#include "screens/army/UnitInfoView.h"

void registerArmyScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<ArmyViewUnit>("ArmyViewUnit");
    registry.add<ArmyViewTable>("ArmyViewTable");
    registry.add<ArmyViewTableCell>("ArmyViewTableCell");
    registry.add<PostViewUnitCell>("PostViewUnitCell");
    registry.add<PostViewLetterCellFightTable>("PostViewLetterCellFightTable");
    registry.add<UnitInfoView>("UnitInfoView");
}
