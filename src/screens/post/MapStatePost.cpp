/*
 * Shows the mail window over the map, with the same gift buttons as in the city plus a revenge tab
 * that can be filled in beforehand. init stores the tab, the cell and the name; the next onIn uses
 * them once and resets them. Replying to a gift goes through the loading screen to the city, as
 * the player is on the map here.
 */
#include "screens/post/MapStatePost.h"

#include "engine/control/EditBox.h"
#include "logic/core/FormatText.h"
#include "logic/model/mail/Letter.h"
#include "screens/map/MapView.h"
#include "screens/post/PostViewLetterCell.h"
#include "screens/startup/LoadingView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

bool isFriendsGift(engine::Object* sender) {
    const auto* cell = dynamic_cast<PostViewLetterCell*>(sender);
    return cell && cell->getLetter() && cell->getLetter()->getLetterType() == go::GIFT_FRIEND;
}

}  // namespace

void MapStatePost::init(int tab, engine::Point cell, std::string name) {
    startTab_ = tab;
    revengePoint_ = cell;
    revengeName_ = std::move(name);
}

void MapStatePost::onIn() {
    postView_ = PostView::LOAD(startTab_);
    // Name and cell are used for the revenge tab alone; with another tab they are dropped unused
    // at the end of onIn.
    if (startTab_ == PostView::kRevengeTab) {
        postView_->getRevengeTextinput()->setText(revengeName_);
        // The cast cuts off any fraction: a cell of (412, 87) fills in "412" and "87", and 412.9
        // would also give "412".
        postView_->getRevengeXinput()->setText(formatText("%i", static_cast<int>(revengePoint_.x)));
        postView_->getRevengeYinput()->setText(formatText("%i", static_cast<int>(revengePoint_.y)));
    }
    postView_->setPosition({});
    postView_->setCloseCallback({this, &MapState::offInfo});
    postView_->setReplyCallback({this, &MapStatePost::onReplyButtonPress});
    postView_->setActionCallback({this, &MapStatePost::onActionButtonPress});
    AdvancedWindow* window = showFramed(postView_, mapView->getBottomScreenCenter());
    window->setHeaderIcon("icon_mail.png");
    PostView::addTabs(window, postView_);
    PostView::keepTabsBesideHud(*window);
    // Asks the view for its current tab rather than trusting startTab_, so the window's tab
    // matches what the view shows.
    if (postView_->getCurrentTab() == PostView::kRevengeTab) {
        window->setTabWithInvoke(PostView::kRevengeTab);
    } else {
        window->setTab(postView_->getCurrentTab());
    }
    postView_->setParentWindow(window);
    postView_->loadDetails(false);
    postView_->markAsReadCurrentTab();
    keepClearOfHud(*window);
    // Reset after the last use, so an opening without a new init starts at the newest tab with no
    // old target.
    startTab_ = PostView::kNewestTab;
    revengeName_.clear();
    revengePoint_ = {};
    // The guide gets its step and the view before the tutorial plays.
    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStatePost, postView_);
    TutorialLayer::sharedController()->playTutorial();
}

void MapStatePost::onLeave() {
    MapWindowState::onLeave();
    postView_ = nullptr;
}

void MapStatePost::onActionButtonPress(engine::Object* sender) {
    if (isFriendsGift(sender)) {
        LoadingView::switchState(loadingScreen::ATTACK_NOTICE);
    }
}

void MapStatePost::onReplyButtonPress(engine::Object* sender) {
    if (isFriendsGift(sender)) {
        LoadingView::showLoading(loadingScreen::CITY, loadingScreen::CITY_LOOK);
    }
}
