/*
 * Enters the notification states, layouts and window into their registries. It has to run before
 * any of them is looked up there.
 */
#include "screens/notice/NoticeScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/city/CityStates.h"
#include "screens/map/MapStates.h"
#include "screens/notice/CityStateNotifications.h"
#include "screens/notice/DailyQuestCell.h"
#include "screens/notice/EpicDropNotificationView.h"
#include "screens/notice/MapStateNotifications.h"
#include "screens/notice/NotificationCell.h"
#include "screens/notice/NotificationCellView.h"
#include "screens/notice/NotificationWindow.h"
#include "screens/notice/NotificationsRandomTable.h"
#include "screens/notice/NotificationsView.h"
#include "screens/notice/RareDrop.h"
#include "ui/window/root/WindowRegistration.h"

void registerNoticeScreens() {
    // City and map have separate registries, so the notifications state is added to each with its
    // own class.
    CityStates::add<CityStateNotifications>(CityStateId::Notifications);
    MapStates::add<MapStateNotifications>(MapStateId::Notifications);

    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    // The name is the key to the layout: EpicDropNotificationView::load() asks for the very string
    // registered here, so a name must change in both places.
    registry.add<NotificationCell>(NotificationCell::kLayout);
    registry.add<DailyQuestCell>(DailyQuestCell::kLayout);
    registry.add<RareDrop>("RareDrop");
    registry.add<NotificationCellView>("NotificationCellView");
    registry.add<NotificationsView>("NotificationsView");
    registry.add<NotificationStoryCellView>("NotificationStoryCellView");
    registry.add<EpicDropNotificationView>("EpicDropNotificationView");
    // Ties the window and its manager to the NOTIFICATION state, the one that a daily task's help
    // button removes.
    registerWindow<NotificationWindow, NotificationWindowManager>(WindowState::NOTIFICATION,
                                                                  NotificationWindow::kLayout);
}
