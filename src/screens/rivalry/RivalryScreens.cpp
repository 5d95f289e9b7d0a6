/*
 * Ties layout names to the classes built for them; it has to run before any of these layouts is
 * loaded.
 */
#include "screens/rivalry/RivalryScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/rivalry/RivalryRows.h"
#include "screens/rivalry/RivalryWindow.h"
#include "ui/window/root/WindowRegistration.h"

void registerRivalryScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<RivalryFaqCell>(RivalryFaqCell::kLayout);
    registry.add<RivalryRankCell>(RivalryRankCell::kLayout);
    registry.add<RivalryRatingCell>(RivalryRatingCell::kLayout);
    registry.add<RivalryAvatarButton>(RivalryAvatarButton::kLayout);
    // This class has no kLayout constant, so the name is written out here.
    registry.add<RivalryUnlockButton>("RivalryUnlockButton");
    registerWindow<RivalryWindow, RivalryWindowManager>(WindowState::RIVALRY, "RivalryWindow");
}
