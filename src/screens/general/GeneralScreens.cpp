/*
 * Ties each layout name of the general screens to the class that is built for it.
 */
#include "screens/general/GeneralScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/general/GeneralAddToArmy.h"
#include "screens/general/GeneralAvatar.h"
#include "screens/general/GeneralChangePerkCell.h"
#include "screens/general/GeneralChangePerkWindow.h"
#include "screens/general/GeneralPerk.h"
#include "screens/general/GeneralPortrait.h"

// The names must stay equal to those that the classes pass to loadLayout, as GeneralPerk::load
// does with "GeneralPerk"; change both together.
void registerGeneralScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<GeneralPortrait>("GeneralPortrait");
    registry.add<GeneralAvatar>("GeneralAvatar");
    registry.add<GeneralAddToArmy>("GeneralAddToArmy");
    registry.add<GeneralPerk>("GeneralPerk");
    registry.add<GeneralChangePerkCell>("GeneralChangePerkCell");
    registry.add<GeneralChangePerkWindow>("GeneralChangePerkWindow");
}
