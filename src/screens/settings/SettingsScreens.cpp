/*
 * Ties each layout name to its class; SettingView::load passes the same "SettingView" string to
 * loadLayout.
 */
#include "screens/settings/SettingsScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/settings/BrowserView.h"
#include "screens/settings/SettingView.h"

void registerSettingsScreens() {
    engine::LayoutRegistry::instance().add<SettingView>("SettingView");
    engine::LayoutRegistry::instance().add<BrowserView>("BrowserView");
}
