/*
 * Makes the HUD's view classes known to the layout registry by name and adds HudManager to the
 * game's view model. The buttons with a static load method pass the same names to loadLayout, so a
 * renamed class has to change in both places.
 */
#include "screens/hud/HudPanels.h"

#include "engine/layout/LayoutRegistry.h"
#include "logic/model/game/Game.h"
#include "screens/hud/AdBox.h"
#include "screens/hud/Hud.h"
#include "screens/hud/ResourceBar.h"
#include "screens/hud/ResourcePanelView.h"
#include "screens/hud/SettingTopPanel.h"
#include "screens/hud/UserPanel.h"
#include "screens/notice/NotificationTroll.h"
#include "ui/window/root/ViewModel.h"

void registerHudPanels() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<ActionButtonHud>("ActionButtonHud");
    registry.add<AdBox>("AdBox");
    registry.add<ChatButton>("ChatButton");
    registry.add<EventButtonHud>("EventButtonHud");
    registry.add<Hud>("Hud");
    registry.add<HudButton>("HudButton");
    registry.add<NotificationTroll>("NotificationTroll");
    registry.add<ResourceBar>("ResourceBar");
    registry.add<ResourcePanelView>("ResourcePanelView");
    registry.add<SettingButtonHud>("SettingButtonHud");
    registry.add<SettingTopPanel>("SettingTopPanel");
    registry.add<SettingTopPanelTexture>("SettingTopPanelTexture");
    registry.add<ShieldIcon>("ShieldIcon");
    registry.add<SquareButtonHud>("SquareButtonHud");
    registry.add<TimerHud>("TimerHud");
    registry.add<UserPanel>("UserPanel");
    registry.add<UserStatus>("UserStatus");
    // The manager goes to the view model and not to the layout registry; the view model must exist
    // by the time this runs.
    Game::getViewModel()->add<HudManager>();
}
