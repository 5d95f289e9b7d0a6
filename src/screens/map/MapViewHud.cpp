#include "screens/map/MapView.h"

void MapView::onUpdateArmyIndicator() {
    // TODO(map): onUpdateArmyIndicator of the HUD.
}

void MapView::updateIndicatorInventory() {
    // TODO(map): updateIndicatorInventory of the HUD.
}

void MapView::onPostChanged() {
    // TODO(map): onPostChanged of the HUD.
}

void MapView::updateDailyEventButtonCounter() {
    // TODO(map): updateDailyEventButtonCounter of the HUD.
}

void MapView::connectDailyEventModelSignal() {
    // TODO(map): connectDailyEventModelSignal of the HUD.
}

void MapView::disconnectDailyEventModelSignal() {
    // TODO(map): disconnectDailyEventModelSignal of the HUD.
}

void MapView::initHudButton() {
    // TODO(map): initHudButton of the HUD.
}

void MapView::prepareForDestroyHudButton() {
    // TODO(map): prepareForDestroyHudButton of the HUD.
}

void MapView::openInventory() {
    // TODO(map): openInventory of the HUD.
}

void MapView::showArmy() {
    // TODO(map): showArmy of the HUD.
}

void MapView::showPost() {
    // TODO(map): showPost of the HUD.
}

void MapView::openThief() {
    // TODO(map): openThief of the HUD.
}

void MapView::openChat() {
    // TODO(map): openChat of the HUD.
}

void MapView::showDailyEventWindow() {
    // TODO(map): showDailyEventWindow of the HUD.
}

void MapView::onAttackNotificationPress() {
    // TODO(map): onAttackNotificationPress of the HUD.
}

void MapView::onNotificationsPress() {
    // TODO(map): onNotificationsPress of the HUD.
}

void MapView::onCoordPress() {
    // TODO(map): onCoordPress of the HUD.
}

void MapView::onChangeNickClick() {
    // TODO(map): onChangeNickClick of the HUD.
}

void MapView::onAuthorizationButtonPress() {
    // TODO(map): onAuthorizationButtonPress of the HUD.
}

void MapView::onDefeatVictoryButtonPress() {
    // TODO(map): onDefeatVictoryButtonPress of the HUD.
}

void MapView::onOpenNewbieClick() {
    // TODO(map): onOpenNewbieClick of the HUD.
}

void MapView::onDefenceClick() {
    // TODO(map): onDefenceClick of the HUD.
}

void MapView::onDailyNoticePress() {
    // TODO(map): onDailyNoticePress of the HUD.
}

void MapView::onAdventuresNoticePress() {
    // TODO(map): onAdventuresNoticePress of the HUD.
}

void MapView::onExpeditionPress() {
    // TODO(map): onExpeditionPress of the HUD.
}

void MapView::onExpeditionsCountPress() {
    // TODO(map): onExpeditionsCountPress of the HUD.
}

void MapView::onCampCapturedNoticePress() {
    // TODO(map): onCampCapturedNoticePress of the HUD.
}

void MapView::onCampBesiegedNoticePress() {
    // TODO(map): onCampBesiegedNoticePress of the HUD.
}

void MapView::onFacebookButtonClick() {
    // TODO(map): onFacebookButtonClick of the HUD.
}

void MapView::onVKClubNoticeClick() {
    // TODO(map): onVKClubNoticeClick of the HUD.
}

void MapView::onVKPlatformClubNoticeClick() {
    // TODO(map): onVKPlatformClubNoticeClick of the HUD.
}

void MapView::onFriendClicksClick() {
    // TODO(map): onFriendClicksClick of the HUD.
}

void MapView::onClanChestButtonClick() {
    // TODO(map): onClanChestButtonClick of the HUD.
}

void MapView::onClanGiftNoticePress() {
    // TODO(map): onClanGiftNoticePress of the HUD.
}

void MapView::onPortalNoticePress() {
    // TODO(map): onPortalNoticePress of the HUD.
}

void MapView::onWalkersClickNoticePress() {
    // TODO(map): onWalkersClickNoticePress of the HUD.
}

void MapView::onCtfeventNoticePress() {
    // TODO(map): onCtfeventNoticePress of the HUD.
}

void MapView::onMorwickTimeNoticePress() {
    // TODO(map): onMorwickTimeNoticePress of the HUD.
}

void MapView::onMorwickWinNoticePress() {
    // TODO(map): onMorwickWinNoticePress of the HUD.
}

void MapView::openShop() {
    // TODO(map): openShop of the HUD.
}

void MapView::closeShop() {
    // TODO(map): closeShop of the HUD.
}

void MapView::onFirstDonateClick() {
    // TODO(map): onFirstDonateClick of the HUD.
}

void MapView::initHudPanels() {
    // TODO(map): initHudPanels of the HUD.
}

void MapView::initHudNotices() {
    // TODO(map): initHudNotices of the HUD.
}

void MapView::onShopResClick(engine::Object* /*sender*/) {
    // TODO(map): the bank, or a pack of the bar's resource.
}

bool MapView::noMoneyNoHoney(int /*diamonds*/) {
    // TODO(map): offer the bank when the player has fewer diamonds.
    return false;
}

void MapView::onNoMoneyNoHoney(int /*tag*/) {
    // TODO(map): the bank for the alert's button.
}

void MapView::alertHandler(int /*tag*/) {
    // TODO(map): the answers to the VK invitations.
}

void MapView::onCurrentUserUpdate(const GameServer::rttiMsg& /*envelope*/) {
    // TODO(map): the player panel, and the new-rank popup.
}

void MapView::onVKEvent(int /*type*/) {
    // TODO(map): the VK notices.
}
