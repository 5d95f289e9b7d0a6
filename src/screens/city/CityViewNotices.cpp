/*
 * Answers presses on the notices of the city. A table links each notice type to a method of
 * CityView, and that method opens a tab, moves the layer to a building or walker, or raises an
 * alert. Alerts raised here report back to alertHandler, which tells them apart by tag. Handlers
 * that move the view request the Look state first.
 */
#include "engine/scene/Director.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/platform/Settings.h"
#include "logic/platform/social/VKConnector.h"
#include "logic/rules/LocString.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityNotices.h"
#include "screens/city/CityStateAutoShow.h"
#include "screens/city/CityView.h"
#include "screens/city/walker/AnimationMovingCenter.h"
#include "screens/city/walker/AnimationMovingView.h"
#include "screens/fortress/CityStateMorwickClanView.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/badge/ResCreator.h"

namespace {

constexpr TextId kJoinText{672273};
constexpr TextId kGameClubTitle{42094818};
constexpr TextId kGameClubInvitation{42094821};
constexpr TextId kGameClubJoined{42095414};
constexpr TextId kPlatformClubTitle{43583098};
constexpr TextId kPlatformClubInvitation{43583099};
constexpr TextId kPlatformClubJoined{43583100};
constexpr TextId kClanNeededText{41999037};

// The number drawn on the reward in the alert about the page; showing it pays nothing.
constexpr int kLikeReward = 50;
constexpr int kExpeditionLettersTab = 5;
// A plain enum, so its values pass to openThiefTab as int without a cast. They must match the tab
// numbers of the thief window.
enum ThiefTab { kCampsTab = 1, kDailyQuestsTab = 2, kExpeditionsTab = 3, kAdventuresTab = 4 };

void showPopup(TextId text, engine::Color color = {255, 255, 255}) {
    Client::sharedInstance()->getPopupMessageCenter()->showPopupLocString(text, color);
}

// The alert has one button, and its tag is what the handler will receive. The handler is taken by
// value so that it can be moved on to the alert.
void showInvitation(TextId title, TextId message, AlertHandler handler, int tag) {
    AlertBoxView::showAlert(AlertBox::PIC_ALERT_10, locString(title), locString(message), std::move(handler),
                            {AlertBox::button(locString(kJoinText), AlertBox::GREEN, tag)});
}

}  // namespace

const std::map<int, CityView::NoticeHandler>& CityView::noticeHandlers() {
    // Built at the first call and shared by all views from then on. It holds pointers to members,
    // so a caller needs a view to call them on, and it must allow for a type that has no entry.
    static const std::map<int, NoticeHandler> handlers{
        {NT_BATTLE_WIN, &CityView::onDefeatVictoryButtonPress},
        {NT_BATTLE_LOSE, &CityView::onDefeatVictoryButtonPress},
        {NT_BATTLE_NOFIGHT, &CityView::onDefeatVictoryButtonPress},
        {NT_NEWBIE_OFFER, &CityView::onOpenNewbieClick},
        {NT_UNDER_ATTACK, &CityView::onDefenceClick},
        {NT_FACEBOOK_LIKE, &CityView::onFacebookButtonClick},
        {NT_FRIEND_CLICKS, &CityView::onFriendClicksClick},
        {NT_CLAN_CHEST, &CityView::onClanChestButtonClick},
        {NT_CAVES, &CityView::onCaveButtonPress},
        {NT_DAILY_QUESTS, &CityView::onDailyNoticePress},
        {NT_EXPEDITION_LETTERS, &CityView::onExpeditionPress},
        {NT_EXPEDITIONS_AVAILABLE, &CityView::onExpeditionCountPress},
        {NT_ADVENTURES, &CityView::onAdventuresNoticePress},
        {NT_PORTAL, &CityView::onPortalNoticePress},
        {NT_WALKERS_CLICK, &CityView::onWalkersClickNoticePress},
        {NT_CAMP_CAPTURED, &CityView::onCampCapturedNoticePress},
        {NT_CAMP_BESIEGED, &CityView::onCampBesiegedNoticePress},
        {NT_MORWICK_TIME, &CityView::onMorwickTimeNoticePress},
        {NT_MORWICK_WIN, &CityView::onMorwickWinNoticePress},
        {NT_CLAN_GIFT, &CityView::onClanGiftNoticePress},
        {NT_CTF_EVENT, &CityView::onCtfeventNoticePress},
        {NT_VK_CLUB, &CityView::onVKClubNoticePress},
        {NT_VK_PLATFORM_CLUB, &CityView::onVKPlatformClubNoticePress},
    };
    return handlers;
}

// Three cases: without a Facebook login the social offer opens, with a login but no like the page
// is proposed, and with both the press does nothing.
void CityView::onFacebookButtonClick() {
    if (!Settings::sharedInstance()->isUserAuthorizedFacebook()) {
        openSocialOffer(false);
    } else if (!CityNotices::hasLikedFacebookPage()) {
        ResCreator* reward = ResCreator::create(cm::DIAMOND, kLikeReward, {255, 255, 255});
        reward->setAnchor({0.5f, 1});
        AlertBoxView::showAlertDefault(AlertPreset::FacebookPage, {this, &CityView::alertHandler}, kFacebookPage, 0,
                                       reward);
        // Postponed as soon as the alert is shown, whatever the player answers, so closing it
        // counts too.
        CityNotices::postponeFacebookNotice();
    }
}

void CityView::onFriendClicksClick() {
    // Either social account is enough to visit a friend.
    if (Settings::sharedInstance()->isUserAuthorizedFacebook() || VKConnector::getInstance()->isConnected()) {
        AnimationMovingCenter::current().tryVisitFriend();
        return;
    }
    // The friends to visit are those of a social account: without one, the notice offers it, as on the map.
    openSocialOffer(false);
}

void CityView::onDailyNoticePress() {
    openThiefTab(kDailyQuestsTab);
}

void CityView::onExpeditionPress() {
    openPost(kExpeditionLettersTab);
}

void CityView::onExpeditionCountPress() {
    openThiefTab(kExpeditionsTab);
}

void CityView::onAdventuresNoticePress() {
    openThiefTab(kAdventuresTab);
}

void CityView::onCampCapturedNoticePress() {
    openThiefTab(kCampsTab);
}

void CityView::onPortalNoticePress() {
    setState(CityStateId::Look);
    // Without a portal the press just returns the city to Look.
    if (const Building* portal = Client::sharedInstance()->getCurCity()->getBuildingByTypeID(buildingType::kPortal)) {
        scrollToBuilding(*portal);
    }
}

void CityView::onWalkersClickNoticePress() {
    setState(CityStateId::Look);
    for (const auto& [id, view] : walkerViews_) {
        // The first clickable walker in the order of the map is taken, and the rest are left for
        // later presses. If none is clickable, only the state has changed.
        if (view->getModel()->isClickable()) {
            // Aims half the height of the view plus a scaled margin away from its position. At y
            // 200 with a height of 80 the target is 240 plus scaled(25).
            zoomedLayer_->correctLookTo(view->position() +
                                        engine::Point{0, view->contentSize().height / 2 + scaled(25)});
            return;
        }
    }
}

void CityView::onMorwickTimeNoticePress() {
    // Membership is checked here because onMorwickWinNoticePress, which does the opening, asks for
    // the clan house alone. A player without a clan gets the red message instead.
    if (Client::sharedInstance()->getMyGuild()->HasGuildAndRole()) {
        onMorwickWinNoticePress();
    } else {
        setState(CityStateId::Look);
        showPopup(kClanNeededText, {255, 0, 0});
    }
}

void CityView::onMorwickWinNoticePress() {
    // Without a clan house nothing happens, and the state stays as it is.
    if (Building* house = Client::sharedInstance()->getCurCity()->getBuildingByTypeID(buildingType::kClanHouse)) {
        getStateMorwickClanView()->init(house);
        setState(CityStateId::MorwickClanView);
    }
}

void CityView::onCtfeventNoticePress() {
    WindowManagerOld::current().pushAutoShowState(WindowManagerOld::CTF_JOIN, false);
    setState(CityStateId::Look);
    // Comes last because the window has to be in the queue before the queue is examined.
    getStateAutoShow()->checkQuene();
}

void CityView::onVKClubNoticePress() {
    showInvitation(kGameClubTitle, kGameClubInvitation, {this, &CityView::alertHandler}, kJoinGameClub);
}

void CityView::onVKPlatformClubNoticePress() {
    showInvitation(kPlatformClubTitle, kPlatformClubInvitation, {this, &CityView::alertHandler}, kJoinPlatformClub);
}

// One handler serves the quit question of the back key and the club invitations, so the tags must
// stay distinct. A tag without a branch here has no effect.
void CityView::alertHandler(int tag) {
    if (tag == kQuit) {
        engine::Director::instance().quit();
    } else if (tag == kJoinGameClub) {
        VKConnector::getInstance()->joinToGameClub();
        // The city goes back to Look before the popup confirms the choice.
        setState(CityStateId::Look);
        showPopup(kGameClubJoined);
    } else if (tag == kJoinPlatformClub) {
        VKConnector::getInstance()->joinToPlatformClub();
        setState(CityStateId::Look);
        showPopup(kPlatformClubJoined);
    }
}
