/*
 * Shows the mail window over the city and acts on the buttons of friends' gift letters. onIn loads
 * the view at startTab_, connects its callbacks, frames it in a window and then loads the letters'
 * details. A reply to a gift opens the friends window, and its action button switches to the
 * attack notice; other letters get no response from these two handlers.
 */
#include "screens/post/CityStatePost.h"

#include "logic/model/Client.h"
#include "logic/model/mail/Letter.h"
#include "logic/model/mail/PostOffice.h"
#include "screens/city/CityView.h"
#include "screens/post/PostViewLetterCell.h"
#include "screens/startup/LoadingView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

// A null sender, a sender of another type and a cell without a letter all give false, since
// dynamic_cast turns the first two into null.
bool isFriendsGift(engine::Object* sender) {
    const auto* cell = dynamic_cast<PostViewLetterCell*>(sender);
    return cell && cell->getLetter() && cell->getLetter()->getLetterType() == go::GIFT_FRIEND;
}

}  // namespace

CityStatePost::CityStatePost(CityView* cityView) : CityWindowState(cityView) {
    Client::sharedInstance()->getPostOffice()->initPostOffice();
}

void CityStatePost::onIn() {
    postView_ = PostView::LOAD(startTab_);
    postView_->setPosition({});
    postView_->setCloseCallback({this, &CityState::offInfo});
    postView_->setReplyCallback({this, &CityStatePost::onReplyButtonPress});
    postView_->setActionCallback({this, &CityStatePost::onActionButtonPress});
    AdvancedWindow* window = showFramed(postView_, cityView_->getBottomScreenCenter());
    window->setHeaderIcon("icon_mail.png");
    PostView::addTabs(window, postView_);
    PostView::keepTabsBesideHud(*window);
    // Follows addTabs, so the tab to select is already there.
    window->setTab(postView_->getCurrentTab());
    postView_->setParentWindow(window);
    postView_->loadDetails(false);
    postView_->markAsReadCurrentTab();
    keepClearOfHud(*window);
    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStatePost, postView_);
    TutorialLayer::sharedController()->playTutorial();
}

// The pointer is dropped with the window, so none is left over between openings.
void CityStatePost::onLeave() {
    CityWindowState::onLeave();
    postView_ = nullptr;
}

void CityStatePost::onReplyButtonPress(engine::Object* sender) {
    if (isFriendsGift(sender)) {
        cityView_->onFriendsButtonPress();
    }
}

void CityStatePost::onActionButtonPress(engine::Object* sender) {
    if (isFriendsGift(sender)) {
        LoadingView::switchState(loadingScreen::ATTACK_NOTICE);
    }
}
