/*
 * Ties layout class names to the C++ views created for them.
 */
#include "screens/army/centre/ArmyCentreScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/army/centre/ArmyBar.h"
#include "screens/army/centre/ArmyCenterView.h"
#include "screens/army/centre/ArmyInfo.h"
#include "screens/army/centre/KingdomBarCamp.h"
#include "screens/army/help/BattleHelp.h"

void registerArmyCentre() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<ArmyCenterView>("ArmyCenterView");
    // The string is the lookup key and differs from the class name ArmyBar, so renaming the class
    // must not change it.
    registry.add<ArmyBar>("KingdomBarArmy");
    registry.add<KingdomBarCamp>("KingdomBarCamp");
    registry.add<ArmyInfo>("ArmyInfo");
    registry.add<BattleHelp>("BattleHelp");
}
