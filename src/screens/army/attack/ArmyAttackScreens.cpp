/*
 * Fills the shared layout registry, keyed by class name, and the map's state table, keyed by state
 * id. Each string repeats the name of its class, so renaming a class means changing its key by
 * hand too.
 */
#include "screens/army/attack/ArmyAttackScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/attack/ArmyViewCannon.h"
#include "screens/army/attack/ArmyViewColumnCell.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/army/attack/MapStateArmyAttack.h"
#include "screens/map/MapStates.h"

void registerArmyAttackScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<ArmyAttackView>("ArmyAttackView");
    registry.add<ArmyViewColumnCell2>("ArmyViewColumnCell2");
    registry.add<ArmyViewCannon>("ArmyViewCannon");
    registry.add<ArmyViewColumnCell>("ArmyViewColumnCell");
    MapStates::add<MapStateArmyAttack>(MapStateId::ArmyAttack);
}
