/*
 * Ties WindowState::DAILY_EVENT to the factory and the manager of the daily event window.
 */
#include "screens/dailyevent/DailyEventScreens.h"

#include "screens/dailyevent/DailyEventWindow.h"
#include "ui/window/root/WindowRegistration.h"

void registerDailyEventScreens() {
    registerFactoryWindow<DailyEventWindowFactory, DailyEventWindowManager>(WindowState::DAILY_EVENT);
}
