#include "screens/hud/HudPanels.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/hud/HudButtons.h"
#include "screens/hud/ResourceBar.h"
#include "screens/hud/ResourcePanelView.h"
#include "screens/hud/UserPanel.h"

void registerHudPanels() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<ActionButtonHud>("ActionButtonHud");
    registry.add<ChatButton>("ChatButton");
    registry.add<EventButtonHud>("EventButtonHud");
    registry.add<ResourceBar>("ResourceBar");
    registry.add<ResourcePanelView>("ResourcePanelView");
    registry.add<SettingButtonHud>("SettingButtonHud");
    registry.add<ShieldIcon>("ShieldIcon");
    registry.add<SquareButtonHud>("SquareButtonHud");
    registry.add<TimerHud>("TimerHud");
    registry.add<UserPanel>("UserPanel");
    registry.add<UserStatus>("UserStatus");
}
