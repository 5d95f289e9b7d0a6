/*
 * Ties the names of the battle layouts to the classes built for them; BufsGrid::Load passes the
 * same name to loadLayout, so a rename has to be made in both places.
 */
#include "screens/battle/BattleScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/battle/ArmyResultAnimationCell.h"
#include "screens/battle/ArmyResultAnimationSummary.h"
#include "screens/battle/ArmyResultAnimationView.h"
#include "screens/battle/BufsGrid.h"

void registerBattleScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<ArmyResultAnimationView>("ArmyResultAnimationView");
    registry.add<ArmyResultAnimationCell>("ArmyResultAnimationCell");
    registry.add<ArmyResultAnimationSummary>("ArmyResultAnimationSummary");
    registry.add<BufsGrid>("BufsGrid");
}
