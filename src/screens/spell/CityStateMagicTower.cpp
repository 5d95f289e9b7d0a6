/*
 * Shows the spell table centred while the city is in this state, and lets the tutorial go on once
 * the state is left. The table's shop button switches the city to the shop state. The registration
 * at the end must have run before then: it makes the layouts loadable by name and ties the state
 * to its id.
 */
#include "screens/spell/CityStateMagicTower.h"

#include "engine/control/Button.h"
#include "engine/layout/LayoutRegistry.h"
#include "screens/city/CityStates.h"
#include "screens/city/CityView.h"
#include "screens/shop/CityStateShop.h"
#include "screens/spell/MagicTowerTable.h"
#include "screens/spell/SpellInfoView.h"
#include "screens/tutorial/TutorialLayer.h"

namespace {

constexpr const char* kMagicStonesLot = "gp_sparks_pack";

}  // namespace

void CityStateMagicTower::onIn() {
    MagicTowerTable* table = MagicTowerTable::load();
    table->getButtonShop()->addHandler(this, &CityStateMagicTower::onButtonShopPress, engine::Control::kTouchUpInside);
    showCentred(table);
}

void CityStateMagicTower::onLeave() {
    CityWindowState::onLeave();
    TutorialLayer::sharedController()->continueTutorial();
}

void CityStateMagicTower::onButtonShopPress() {
    // Set before the switch, so that the shop state has its target when it comes in.
    cityView_->getStateShop()->setArrowToItem(kMagicStonesLot);
    cityView_->setState(CityStateId::Shop);
}

void registerSpells() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<MagicTowerSpellIcon>("MagicTowerSpellIcon");
    registry.add<MagicTowerTable>("MagicTowerTable");
    registry.add<MagicTowerTableCell>("MagicTowerTableCell");
    registry.add<SpellInfoView>("MagicTowerSpell");
    CityStates::add<CityStateMagicTower>(CityStateId::MagicTower);
}
