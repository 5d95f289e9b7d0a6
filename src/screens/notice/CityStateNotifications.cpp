/*
 * Shows the notifications view in a framed window over the city and forgets it on leaving. The
 * troll is quieted and passed to the view first, and is subscribed only once the window stands.
 */
#include "screens/notice/CityStateNotifications.h"

#include "screens/city/CityHud.h"
#include "screens/city/CityView.h"
#include "screens/notice/NotificationTroll.h"
#include "screens/notice/NotificationsView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/widget/window/AdvancedWindow.h"

void CityStateNotifications::onIn() {
    NotificationTroll* troll = cityView_->getHud().getNotificationTroll();
    troll->setState(NotificationTroll::TROLL_QUIET);
    content_ = NotificationsView::load(troll);
    if (!content_) {
        // With no view, the window, the subscription and the tutorial step are all skipped.
        offInfo();
        return;
    }
    content_->setPosition({});
    AdvancedWindow* window = showFramed(content_, cityView_->getBottomScreenCenter());
    NotificationsView::dressWindow(window, content_);
    keepClearOfHud(*window);
    troll->doSubscribe();
    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateNotifications, content_);
    TutorialLayer::sharedController()->playTutorial();
}

void CityStateNotifications::onLeave() {
    CityWindowState::onLeave();
    // Cleared so that getContent() cannot return a view from a window that has been left.
    content_ = nullptr;
}
