#pragma once

/// Registers the settings window and the browser.
void registerSettingsScreens();
