#include "screens/army/ArmyScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/army/ArmyResultAnimationCannon.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/ArmyViewTableCell.h"
#include "screens/army/ArmyViewUnit.h"
#include "screens/army/PostViewLetterCellFightTable.h"
#include "screens/army/PostViewUnitCell.h"
#include "screens/army/UnitInfoView.h"
#include "screens/army/booster/BoostAddToArmy.h"
#include "screens/army/booster/BoosterSelectionPanel.h"

void registerArmyScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<ArmyViewUnit>("ArmyViewUnit");
    registry.add<ArmyViewTable>("ArmyViewTable");
    registry.add<ArmyViewTableCell>("ArmyViewTableCell");
    registry.add<PostViewUnitCell>("PostViewUnitCell");
    registry.add<PostViewLetterCellFightTable>("PostViewLetterCellFightTable");
    registry.add<UnitInfoView>("UnitInfoView");
    registry.add<ArmyResultAnimationCannon>("ArmyResultAnimationCannon");
    registry.add<BoostAddToArmy>("BoostAddToArmy");
    registry.add<BoosterSelectionPanel>("BoosterSelectionPanel");
}
