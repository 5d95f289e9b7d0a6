/*
 * Drives the HUD of the map view: fills its panels and counters, wires its buttons, and turns
 * presses on notices into map states, windows, alerts or a trip to the city. Set-up registers
 * handlers with the notice character and connects button signals; afterwards model events refresh
 * the counters, while presses mostly prepare a state object and then switch to it with setState.
 * Alerts report back through integer tags. Signal connections made here have matching disconnects,
 * which must run before the view goes away, since the daily event model and the buttons call
 * straight into it.
 */
#include <optional>
#include <utility>

#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/chat/ChatModel.h"
#include "logic/model/city/City.h"
#include "logic/model/event/DailyEventModel.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/model/window/WindowModel.h"
#include "logic/platform/Settings.h"
#include "logic/platform/social/Facebook.h"
#include "logic/platform/social/VKConnector.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/army/defence/MapStateArmyDefence.h"
#include "screens/army/info/ArmyInfoStates.h"
#include "screens/chat/ChatView.h"
#include "screens/chat/MapStateChat.h"
#include "screens/city/CityNotices.h"
#include "screens/city/walker/AnimationMovingCenter.h"
#include "screens/finder/MapStateThief.h"
#include "screens/hud/HudButtons.h"
#include "screens/hud/ResourcePanelView.h"
#include "screens/hud/SettingTopPanel.h"
#include "screens/hud/UserPanel.h"
#include "screens/map/MapView.h"
#include "screens/map/states/MapSocialStates.h"
#include "screens/map/states/MapStateAutoShow.h"
#include "screens/notice/NotificationTroll.h"
#include "screens/offers/NewbiePack.h"
#include "screens/post/MapStatePost.h"
#include "screens/post/PostView.h"
#include "screens/rank/NewRankView.h"
#include "screens/shop/ShopItemModels.h"
#include "screens/shop/ShopRules.h"
#include "screens/shop/ShopWindow.h"
#include "screens/startup/LoadingView.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/badge/ResCreator.h"

namespace {

constexpr int64_t kDayMs = 86'400'000;
constexpr int kLikeReward = 50;
constexpr float kNoticeMargin = 5;
constexpr int kBuyDiamondsTag = 1;
// The values are handed as plain integers to MapStatePost::init and PostView::openWindow, so they
// must agree with the tab numbers used there.
enum MailTab { kBattleReportsTab = 2, kExpeditionLettersTab = 5, kNewestLetterTab = 10 };
enum ThiefTab { kCampsTab = 1, kDailyQuestsTab = 2, kExpeditionsTab = 3, kAdventuresTab = 4 };
// The two join tags come back to alertHandler, which tells the clubs apart by them, so they must
// stay distinct. kBuyDiamondsTag goes to another handler and may overlap freely.
enum AlertTag { kFacebookPage = 10, kJoinGameClub = 100, kJoinPlatformClub = 101 };
// Cast straight to NewbiePack::PackType in openPack, so the numbers, including the gap at 1, must
// follow that enum.
enum class OfferPack { Small = 0, Big = 2, FirstPurchase = 3 };

constexpr TextId kJoinText{672273};
constexpr TextId kGameClubTitle{42094818};
constexpr TextId kGameClubInvitation{42094821};
constexpr TextId kGameClubJoined{42095414};
constexpr TextId kPlatformClubTitle{43583098};
constexpr TextId kPlatformClubInvitation{43583099};
constexpr TextId kPlatformClubJoined{43583100};

using NoticeHandler = void (MapView::*)();

// A notice type and the method its press calls; initHudNotices registers the whole table. The
// three battle results share one handler, because it opens the report tab whatever the outcome.
const std::pair<NoticeType, NoticeHandler> kNoticeHandlers[] = {
    {NT_BATTLE_WIN, &MapView::onDefeatVictoryButtonPress},
    {NT_BATTLE_LOSE, &MapView::onDefeatVictoryButtonPress},
    {NT_BATTLE_NOFIGHT, &MapView::onDefeatVictoryButtonPress},
    {NT_NEWBIE_OFFER, &MapView::onOpenNewbieClick},
    {NT_UNDER_ATTACK, &MapView::onDefenceClick},
    {NT_DAILY_QUESTS, &MapView::onDailyNoticePress},
    {NT_ADVENTURES, &MapView::onAdventuresNoticePress},
    {NT_EXPEDITION_LETTERS, &MapView::onExpeditionPress},
    {NT_EXPEDITIONS_AVAILABLE, &MapView::onExpeditionsCountPress},
    {NT_CAMP_CAPTURED, &MapView::onCampCapturedNoticePress},
    {NT_CAMP_BESIEGED, &MapView::onCampBesiegedNoticePress},
    {NT_FACEBOOK_LIKE, &MapView::onFacebookButtonClick},
    {NT_VK_CLUB, &MapView::onVKClubNoticeClick},
    {NT_VK_PLATFORM_CLUB, &MapView::onVKPlatformClubNoticeClick},
    {NT_FRIEND_CLICKS, &MapView::onFriendClicksClick},
    {NT_CLAN_CHEST, &MapView::onClanChestButtonClick},
    {NT_CLAN_GIFT, &MapView::onClanGiftNoticePress},
    {NT_PORTAL, &MapView::onPortalNoticePress},
    {NT_WALKERS_CLICK, &MapView::onWalkersClickNoticePress},
    {NT_CTF_EVENT, &MapView::onCtfeventNoticePress},
    {NT_MORWICK_TIME, &MapView::onMorwickTimeNoticePress},
    {NT_MORWICK_WIN, &MapView::onMorwickWinNoticePress},
};

GameNotificationCenter& notices() {
    return *Client::sharedInstance()->getGameNotificationCenter();
}

void setPicture(SpriteHud& button, const std::string& name) {
    button.setSpriteFrame(ContentManager::current().spriteFrame(name));
}

/// The city handles the notice again once it is shown.
void toCity(loadingScreen::NextSceneState state) {
    LoadingView::showLoading(loadingScreen::CITY, state, nullptr, {}, cm::DIAMOND);
}

void openPack(OfferPack pack) {
    NewbiePack::Load(static_cast<NewbiePack::PackType>(pack));
}

// The tab is set before setState, so the state already knows where to start when it is entered. If
// the state is of another type, the cast gives null and the state still opens, without a chosen
// tab.
void openThiefTab(MapView& view, ThiefTab tab) {
    MapState& state = view.getStateThief();
    if (auto* thief = dynamic_cast<MapStateThief*>(&state)) {
        thief->setStartTab(static_cast<int>(tab));
    }
    view.setState(state);
}

// The tag sits on the alert's single button, and the handler uses it to learn which invitation was
// accepted.
void showInvitation(TextId title, TextId message, AlertHandler handler, int tag) {
    AlertBoxView::showAlert(AlertBox::PIC_ALERT_10, locString(title), locString(message), std::move(handler),
                            {AlertBox::button(locString(kJoinText), AlertBox::GREEN, tag)});
}

}  // namespace

// Makes room for a window in three steps: the user panel's menu closes, an open object menu gives
// way to the look state, and only then is the window kept clear of the HUD that remains.
void MapView::placeWindow(engine::Node& window) {
    if (currentUserPanel_) {
        currentUserPanel_->closeMenu();
    }
    // Mends an object's menu left open under a window that the HUD opened over it, as the mail: its buttons stood
    // beside the window and took the taps meant for the window's tabs.
    if (isInState(MapStateId::ObjectIn)) {
        setState(getStateLook());
    }
    hudClearance::keepClear(window, getHudAround());
}

// Names the HUD parts a window must not cover, split into the counters and the button bar. A new
// button that windows should avoid has to be added here.
hudClearance::Surround MapView::getHudAround() const {
    return {.counters = {resPanel_, currentUserPanel_},
            .bar = {chatButton_, coordButton_, postButton_, inventoryButton_, armyButton_}};
}

void MapView::initHudPanels() {
    // The handler reads the resource from the tag of the pressed button, so one registration
    // serves the whole panel.
    resPanel_->addTargetWithActionForControlEvents({this, &MapView::onShopResClick}, engine::Control::kTouchUpInside);
    const go::User& user = client_->getUser();
    // A user without short data gets an empty default, so the panel is never handed an unset
    // field. onCurrentUserUpdate repeats this for later changes.
    currentUserPanel_->setSud(user.has_sud_() ? user.sud_() : cm::ShortUserData());
    currentUserPanel_->setAuthorizationCallback({this, [this] { onAuthorizationButtonPress(); }});
    currentUserPanel_->getChangeNickButton()->addHandler(this, &MapView::onChangeNickClick);
    if (!Settings::sharedInstance()->getChatEnabled()) {
        chatButton_->setVisible(false);
    }
}

// Sizes the notice panel, brings the indicators up to date, and connects the notice handlers
// before the buttons are wired.
void MapView::initHudNotices() {
    noticePanelSize_->removeAllChildren();
    const float margin = kNoticeMargin * GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
    // The panel gets what the right-hand blocks leave over. With a panel of 1000, blocks of 300
    // and 200 and a margin of 10, it is 1000 - 300 - 200 - 20 = 480. The sum starts from the
    // panel's own height, so it expects the full layout height, not one already reduced here.
    const float height = noticePanelSize_->contentSize().height - right_->contentSize().height -
                         buttomRight_->contentSize().height - 2 * margin;
    noticePanelSize_->setContentSize({noticePanelSize_->contentSize().width, height});
    noticePanelSize_->setAnchor({0.5f, 0.5f});
    noticePanelSize_->setIgnoresAnchor(false);
    // With the anchor at the centre, half the height below zero puts the top edge at y = 0: a
    // height of 480 gives a centre at -240.
    noticePanelSize_->setPositionY(-height / 2);

    updateIndicatorInventory();
    client_->getInventory()->addListener(this);
    // Called by hand to apply the membership known now, without waiting for the connector to
    // report a change.
    onVKEvent(VKConnector::CLUB_MEMBERSHIP_CHANGED);
    VKConnector::getInstance()->addListener(this, {this, &MapView::onVKEvent});
    for (const auto& [type, handler] : kNoticeHandlers) {
        notificationTroll_->addInvocation(type, {this, handler});
    }
    notificationTroll_->addInvocation(NT_CAVES, {this, &MapView::onCaveButtonPress});
    // Subscribes after the handlers are registered, so a notice arriving from here on finds its
    // method.
    notificationTroll_->doSubscribe();
    notificationTroll_->getButtonOpenNotif()->addHandler(this, &MapView::onNotificationsPress);
    onUpdateArmyIndicator();
    if (auto* autoShow = getState<MapStateAutoShow>(MapStateId::AutoShow)) {
        autoShow->activate();
    }
    notificationTroll_->setVisible(false);
    // The map's bar has no bell: the character comes out while a raid is on its way.
    notificationTroll_->showWhileKept(NT_UNDER_ATTACK);
    Client::sharedInstance()->carryRaidWarningsOver();
    initHudButton();
}

void MapView::initHudButton() {
    setPicture(*inventoryButton_, "icon_right_inventory.png");
    inventoryButton_->pressSignal.connect(this, &MapView::openInventory);
    setPicture(*armyButton_, "icon_right_army.png");
    armyButton_->pressSignal.connect(this, &MapView::showArmy);
    setPicture(*postButton_, "mail_icon_new.png");
    postButton_->pressSignal.connect(this, &MapView::showPost);
    cityButton_->setButtonStyle(ActionButtonHud::TOWN);
    thiefButton_->pressSignal.connect(this, &MapView::openThief);
    cityButton_->pressSignal.connect(this, &MapView::returnToCity);
    chatButton_->pressSignal.connect(this, &MapView::openChat);
    // onAuthorizationButtonPress uses this controller without a null check, so it must exist
    // before the user panel's authorization callback can fire.
    settingTopPanelController_ = std::make_unique<SettingTopPanelController>(*settingTopPanel_);

    dailyEventButton_->setVisible(true);
    setPicture(*dailyEventButton_, "ico_hud_daily_event.png");
    dailyEventButton_->pressSignal.connect(this, &MapView::showDailyEventWindow);
    // Sets the first value directly; the signal connected next covers later changes of the model.
    updateDailyEventButtonCounter();
    connectDailyEventModelSignal();
}

// Removes this view from the press signals of the HUD buttons, skipping any that are null. The
// explicit element type lets pointers to different button classes share one list. The daily event
// model's signal is not covered and needs disconnectDailyEventModelSignal.
void MapView::prepareForDestroyHudButton() {
    for (ButtonHud* button : std::initializer_list<ButtonHud*>{inventoryButton_, armyButton_, postButton_, cityButton_,
                                                               thiefButton_, chatButton_, dailyEventButton_}) {
        if (button) {
            button->pressSignal.disconnectAll(this);
        }
    }
}

// The signal belongs to a model reached through Game, not to this view. Pair this with
// disconnectDailyEventModelSignal before the view or its daily event button is gone, as the
// counter update uses the button unchecked.
void MapView::connectDailyEventModelSignal() {
    Game::getModel()->getDailyEventModel()->dynamicDataChanged.connect(this, &MapView::updateDailyEventButtonCounter);
}

void MapView::disconnectDailyEventModelSignal() {
    Game::getModel()->getDailyEventModel()->dynamicDataChanged.disconnect(this,
                                                                          &MapView::updateDailyEventButtonCounter);
}

void MapView::onUpdateArmyIndicator() {
    if (!armyButton_) {
        return;
    }
    const City* city = client_->getCurCity();
    // The badge adds both figures: 2 finished camps and 3 from getArmyInHome show 5.
    armyButton_->setCount(city->getFinishedCamps() + city->getArmyInHome(0), 0);
}

void MapView::updateIndicatorInventory() {
    if (!inventoryButton_) {
        return;
    }
    int fresh = 0;
    for (const auto& [id, item] : client_->getInventory()->getItems()) {
        // The condition groups as (item && item->getIsNew()) ? 1 : 0, so a null entry counts as
        // zero and is not dereferenced. Three entries, one null, one new and one old, give 1.
        fresh += item && item->getIsNew() ? 1 : 0;
    }
    inventoryButton_->setCount(fresh, 0);
}

void MapView::updateDailyEventButtonCounter() {
    dailyEventButton_->setCount(
        static_cast<int>(Game::getModel()->getDailyEventModel()->getDailyEventDynamicVector().size()));
}

void MapView::onPostChanged() {
    // Without the button the whole update is skipped, the unread letter notices and the user
    // panel's stats included.
    if (!postButton_) {
        return;
    }
    const PostOffice& post = *client_->getPostOffice();
    const bool unread = post.getTotalUnreaded() > 0;
    CityNotices::addUnreadLetterNotices();
    currentUserPanel_->updateStats();
    // Either source lights the alert: no unread letters but one new promo code is enough.
    postButton_->showAlert(unread || post.getNewPromoCodesCount() > 0);
}

void MapView::openInventory() {
    setState(getStateInventory());
}

// Starts the command center on its armies; onAttackNotificationPress opens the same state on the
// camps. The section is chosen before the switch, and a missing state object merely leaves it
// unchosen.
void MapView::showArmy() {
    if (auto* state = getState<MapStateCommandCenter>(MapStateId::CommandCenter)) {
        state->init(ArmyCenterView::STATE_ARMIES);
    }
    setState(getStateCommandCenter());
}

void MapView::onAttackNotificationPress() {
    if (auto* state = getState<MapStateCommandCenter>(MapStateId::CommandCenter)) {
        state->init(ArmyCenterView::STATE_CAMPS);
    }
    setState(getStateCommandCenter());
}

// Goes through PostView's own window instead of the map's post state, which the battle report and
// expedition notices use.
void MapView::showPost() {
    PostView::openWindow(kNewestLetterTab);
}

void MapView::openThief() {
    setState(getStateThief());
}

void MapView::openChat() {
    auto* chat = getState<MapStateChat>(MapStateId::Chat);
    // The clan tab is forced only while the clan counter is above zero; otherwise no tab is chosen
    // here.
    if (chat && Client::sharedInstance()->getChatModel()->getClanCounter() > 0) {
        chat->setTabOpen(ChatView::kClanTab);
    }
    setState(getStateChat());
}

void MapView::showDailyEventWindow() {
    Game::getModel()->getWindowModel()->replaceState(WindowState::DAILY_EVENT);
}

void MapView::onNotificationsPress() {
    setState(getStateNotifications());
}

void MapView::onCoordPress() {
    setState(getStateCoordInput());
}

void MapView::onChangeNickClick() {
    if (auto* nick = getState<MapStateNickChange>(MapStateId::NickChange)) {
        // Hands over the current nickname before the state is entered.
        nick->init(client_->getUser().nickname());
    }
    setState(getStateNickChange());
}

void MapView::onAuthorizationButtonPress() {
    settingTopPanelController_->showSetting();
}

void MapView::onDefeatVictoryButtonPress() {
    if (auto* post = getState<MapStatePost>(MapStateId::Post)) {
        post->init(kBattleReportsTab);
    }
    setState(getStatePost());
}

void MapView::onExpeditionPress() {
    if (auto* post = getState<MapStatePost>(MapStateId::Post)) {
        post->init(kExpeditionLettersTab);
    }
    setState(getStatePost());
}

void MapView::onDefenceClick() {
    if (auto* defence = getState<MapStateArmyDefence>(MapStateId::ArmyDefence)) {
        // Position and defence army are read at the moment of the press, so the state starts from
        // the city as it is now.
        const City& city = *Client::sharedInstance()->getCurCity();
        defence->init(city.getX(), city.getY(), city.getArmyById(mclient::Army::kDefenceId), -1);
    }
    setState(getStateArmyDefence());
}

void MapView::onDailyNoticePress() {
    openThiefTab(*this, kDailyQuestsTab);
}

void MapView::onAdventuresNoticePress() {
    openThiefTab(*this, kAdventuresTab);
}

void MapView::onExpeditionsCountPress() {
    openThiefTab(*this, kExpeditionsTab);
}

void MapView::onCampCapturedNoticePress() {
    openThiefTab(*this, kCampsTab);
}

void MapView::onCampBesiegedNoticePress() {
    openThiefTab(*this, kCampsTab);
}

// Picks the pack by account age and purchases. For an account created at 1,000,000 the first day
// ends at 87,400,000: at 87,399,999 an unbought small pack is offered, at 87,400,001 the big one.
// Buying the small pack on the first day moves the offer on to the big one at once.
void MapView::onOpenNewbieClick() {
    const go::User& user = client_->getUser();
    const int64_t now = ProcessCenter::now();
    if (user.newbieboxpurchased() == 0 && now < user.createtimems() + kDayMs) {
        openPack(OfferPack::Small);
    }
    // Keeps a press that has just opened the small pack from opening the big one over it.
    if (user.newbieboxpurchased() <= 0 && user.createtimems() + kDayMs >= now) {
        return;
    }
    if (user.newbiebigboxpurchased() == 0) {
        openPack(OfferPack::Big);
    }
}

// Three cases: an unauthorized user is offered the account first, one who has already liked the
// page gets nothing, and the rest see the page alert. The reward built here is a picture for that
// alert; this method credits no diamonds.
void MapView::onFacebookButtonClick() {
    if (!Settings::sharedInstance()->isUserAuthorizedFacebook()) {
        offerSocialAccount(false);
        return;
    }
    if (CityNotices::hasLikedFacebookPage()) {
        return;
    }
    ResCreator* reward = ResCreator::create(cm::DIAMOND, kLikeReward, {255, 255, 255});
    reward->setAnchor({0.5f, 1});
    AlertBoxView::showAlertDefault(AlertPreset::FacebookPage, {this, &MapView::alertHandler}, kFacebookPage, 0, reward);
    // Postponed as soon as the alert is up, whatever the answer turns out to be.
    CityNotices::postponeFacebookNotice();
}

// Shared by the like notice and the friends notice. The latter passes true for autoLogin, the
// former false.
void MapView::offerSocialAccount(bool autoLogin) {
    if (auto* offer = getState<MapStateSocialOffer>(MapStateId::SocialOffer)) {
        offer->init(go::AP_FB, loadingScreen::LOOK, autoLogin);
    }
    setState(getStateSocialOffer());
}

void MapView::onFriendClicksClick() {
    if (FB::Facebook::getInstance()->isLogined()) {
        AnimationMovingCenter::current().tryVisitFriend();
        return;
    }
    offerSocialAccount(true);
}

void MapView::onVKEvent(int type) {
    const VKConnector* vk = VKConnector::getInstance();
    if (type == VKConnector::CLUB_MEMBERSHIP_CHANGED) {
        // The club notice needs a connected user who is not yet a member, and it takes the place
        // of the Facebook one. In the other cases, including a lost connection, the club notice
        // goes, but the Facebook notice is not put back here.
        if (vk->isConnected() && !vk->getIsClubMember()) {
            notices().addNotice(NT_VK_CLUB);
            notices().delNotice(NT_FACEBOOK_LIKE);
        } else {
            notices().delNotice(NT_VK_CLUB);
        }
    } else if (type == VKConnector::PLATFORM_MEMBERSHIP_CHANGED && vk->isConnected() && vk->getIsClubPlatformMember()) {
        // This handler only withdraws the platform club notice; it does not add it.
        notices().delNotice(NT_VK_PLATFORM_CLUB);
    }
}

void MapView::onVKClubNoticeClick() {
    showInvitation(kGameClubTitle, kGameClubInvitation, {this, &MapView::alertHandler}, kJoinGameClub);
}

void MapView::onVKPlatformClubNoticeClick() {
    showInvitation(kPlatformClubTitle, kPlatformClubInvitation, {this, &MapView::alertHandler}, kJoinPlatformClub);
}

// Answers from the Facebook alert and both invitations arrive here. Tags other than the two join
// tags, kFacebookPage among them, change nothing.
void MapView::alertHandler(int tag) {
    const engine::Color white{255, 255, 255};
    if (tag == kJoinGameClub) {
        VKConnector::getInstance()->joinToGameClub();
        setState(getStateLook());
        client_->getPopupMessageCenter()->showPopupLocString(kGameClubJoined, white);
    } else if (tag == kJoinPlatformClub) {
        VKConnector::getInstance()->joinToPlatformClub();
        setState(getStateLook());
        client_->getPopupMessageCenter()->showPopupLocString(kPlatformClubJoined, white);
    }
}

void MapView::onClanChestButtonClick() {
    toCity(loadingScreen::CLAN_CHEST);
}

void MapView::onClanGiftNoticePress() {
    toCity(loadingScreen::CLAN_GIFT_NOTICE);
}

void MapView::onPortalNoticePress() {
    toCity(loadingScreen::PORTAL_NOTICE);
}

void MapView::onWalkersClickNoticePress() {
    toCity(loadingScreen::WALKERS_NOTICE);
}

void MapView::onMorwickTimeNoticePress() {
    toCity(loadingScreen::FORTRESS_TIME_NOTICE);
}

void MapView::onMorwickWinNoticePress() {
    toCity(loadingScreen::FORTRESS_WIN_NOTICE);
}

// Handled on the map, unlike the notices that load the city. The window is queued before the queue
// is checked, so the check can find it; with no auto-show state it just stays queued.
void MapView::onCtfeventNoticePress() {
    setState(getStateLook());
    WindowManagerOld::current().pushAutoShowState(WindowManagerOld::CTF_JOIN, false);
    if (auto* autoShow = getState<MapStateAutoShow>(MapStateId::AutoShow)) {
        autoShow->checkQuene();
    }
}

// Adds the shop to the screen centre without clearing what is there, so callers empty that node
// first. A failed load leaves everything as it was.
void MapView::openShop() {
    ShopWindow* shop = ShopWindow::load();
    if (!shop) {
        return;
    }
    shop->setIgnoresAnchor(false);
    shop->setPosition(nodeScreenCenter_->contentSize().center());
    shop->getCloseSignal().connect(this, &MapView::closeShop);
    shop->openShopSection(ShopWindow::kResources);
    nodeScreenCenter_->addChild(shop);
    shopWindow_ = shop;
}

void MapView::closeShop() {
    if (ShopWindow* shop = shopWindow_.get()) {
        // Disconnected before the children are removed, while the window is still certain to be
        // alive. Removal empties the whole centre node, not just the shop.
        shop->getCloseSignal().disconnect(this, &MapView::closeShop);
        nodeScreenCenter_->removeAllChildren();
    }
    shopWindow_ = nullptr;
}

void MapView::onShopResClick(engine::Object* sender) {
    const auto* button = dynamic_cast<engine::Button*>(sender);
    // A null sender, or one that is not a button, counts as a press on diamonds; onNoMoneyNoHoney
    // relies on this to open the shop.
    const int tag = button ? button->tag() : cm::DIAMOND;
    if (tag == cm::GOLD || tag == cm::ORE || tag == cm::WOOD) {
        for (const auto& [key, item] : StaticData::current().getResourceShopItems()) {
            // Looks for the items that fill the storage of the pressed resource and buys the first
            // available one. If none is available, nothing opens.
            if (item.packStep != shop::kFillStorage || item.resource != tag) {
                continue;
            }
            ShopItemModelResource* purchase = ShopItemModelResource::createWithBankData(item);
            if (purchase->isAvailable()) {
                purchase->updateView();
                // Stored before the action runs, so the view holds the item while the purchase is
                // under way.
                resourceShopItems_.emplace_back(purchase);
                purchase->action();
                return;
            }
        }
        return;
    }
    if (tag != cm::DIAMOND) {
        return;
    }
    // The order matters: leave the current state, empty the centre node, then add the shop, which
    // would otherwise be removed with the rest.
    setState(getStateLook());
    nodeScreenCenter_->removeAllChildren();
    openShop();
}

// Returns true when the user is short, after showing the alert, so the caller must stop on true.
// Having exactly the price is enough: 50 diamonds for a price of 50 gives false.
bool MapView::noMoneyNoHoney(int diamonds) {
    if (client_->getUser().diamonds() >= diamonds) {
        return false;
    }
    AlertBoxView::showAlertDefault(AlertPreset::NotEnoughDiamonds, {this, &MapView::onNoMoneyNoHoney}, kBuyDiamondsTag);
    return true;
}

void MapView::onNoMoneyNoHoney(int tag) {
    if (tag == kBuyDiamondsTag) {
        onShopResClick(nullptr);
    }
}

void MapView::onFirstDonateClick() {
    // The first purchase pack is shown while static data has an item for it; otherwise the
    // ordinary shop opens.
    if (StaticData::getFirstDonateItem()) {
        openPack(OfferPack::FirstPurchase);
        return;
    }
    nodeScreenCenter_->removeAllChildren();
    openShop();
}

// The message itself is not read: the panel and the rank check take their data from the client,
// which must therefore be updated before this runs.
void MapView::onCurrentUserUpdate(const GameServer::rttiMsg& /*envelope*/) {
    const go::User& user = client_->getUser();
    currentUserPanel_->setSud(user.has_sud_() ? user.sud_() : cm::ShortUserData());
    if (client_->getRealUser().nextrankreceived() > 0 && !TutorialLayer::sharedController()->getIsPlayed() &&
        !WindowManagerOld::current().getConfirmWindowOpened()) {
        // Mends a rank confirmed, and its prize paid, by a window opened over an alert, which hid it: it waits until
        // the alert has been answered.
        if (WindowManagerOld::current().hasOpenAlert()) {
            // exchange returns the old flag while setting it, so repeated updates during one alert
            // schedule a single wait: the first sees false and schedules, the second sees true and
            // does not.
            if (!std::exchange(rankWaitsForAlert_, true)) {
                schedule(&MapView::openRankAfterAlert);
            }
        } else {
            openNewRank();
        }
    }
}

void MapView::openNewRank() {
    if (NewRankView* view = NewRankView::Load()) {
        view->setPosition(engine::Director::instance().visibleSize().center());
        // Added to the running scene instead of the centre node, so clearing that node for the
        // shop leaves the rank window alone.
        engine::Director::instance().runningScene()->addChild(view, kTopZOrder);
    }
}

// Runs repeatedly while scheduled and returns early until the alert is gone. It then stops itself
// and resets the flag, so a later update can start a new wait.
void MapView::openRankAfterAlert(float /*seconds*/) {
    if (WindowManagerOld::current().hasOpenAlert()) {
        return;
    }
    unschedule(&MapView::openRankAfterAlert);
    rankWaitsForAlert_ = false;
    // Checked again because things may have changed during the wait: the rank may no longer be
    // due, or the tutorial may have begun.
    if (NewRankView::isDue() && !TutorialLayer::sharedController()->getIsPlayed()) {
        openNewRank();
    }
}
