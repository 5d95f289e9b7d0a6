/*
 * Shows the notifications view in a framed window over the map and forgets it on leaving. The
 * troll comes from the map view and is subscribed only after the window has been dressed and
 * placed.
 */
#include "screens/notice/MapStateNotifications.h"

#include "screens/map/MapView.h"
#include "screens/notice/NotificationTroll.h"
#include "screens/notice/NotificationsView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/widget/window/AdvancedWindow.h"

void MapStateNotifications::onIn() {
    NotificationTroll* troll = mapView->getNotificationTroll();
    troll->setState(NotificationTroll::TROLL_QUIET);
    content_ = NotificationsView::load(troll);
    // With no view the method stops here, before the window, the subscription and the tutorial
    // step.
    if (!content_) {
        offInfo();
        return;
    }
    content_->setPosition({});
    AdvancedWindow* window = showFramed(content_, mapView->getBottomScreenCenter());
    NotificationsView::dressWindow(window, content_);
    keepClearOfHud(*window);
    troll->doSubscribe();
    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateNotifications);
    TutorialLayer::sharedController()->playTutorial();
}

void MapStateNotifications::onLeave() {
    MapWindowState::onLeave();
    // Keeps getContent() from returning a view whose window has been left.
    content_ = nullptr;
}
