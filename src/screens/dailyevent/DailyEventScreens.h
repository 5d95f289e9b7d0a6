#pragma once

/// Registers the daily event window.
void registerDailyEventScreens();
