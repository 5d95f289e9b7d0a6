/*
 * Opens the windows that belong to the city by switching its state. The usual path is to fetch the
 * target state, give it its tab, building or finish time, and then call setState, so the state
 * finds these values when it is entered; keep that order. Windows tied to a building look it up in
 * the current city first and go to the shop or do nothing when it is missing. The map and the cave
 * leave through LoadingView, and filling a storage buys directly without a change of state.
 */
#include "engine/control/Button.h"
#include "logic/command/MapCommands.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/map/MapJar.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/model/window/WindowModel.h"
#include "logic/platform/Settings.h"
#include "logic/rules/StaticData.h"
#include "screens/altar/CityStateAltar.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "screens/army/defence/CityStateArmyDefence.h"
#include "screens/army/info/ArmyInfoStates.h"
#include "screens/building/CityStateBuildingInfo.h"
#include "screens/chat/ChatView.h"
#include "screens/chat/CityStateChat.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityHud.h"
#include "screens/city/CityView.h"
#include "screens/clan/CityStateClan.h"
#include "screens/event/CityStateSpecialEvent.h"
#include "screens/finder/CityStateThief.h"
#include "screens/nickname/CityStateNickChange.h"
#include "screens/placement/CityStateBuildingBuild.h"
#include "screens/post/CityStatePost.h"
#include "screens/shop/CityStateShop.h"
#include "screens/shop/ShopItemModels.h"
#include "screens/shop/ShopRules.h"
#include "screens/social/SocialStates.h"
#include "screens/startup/LoadingView.h"
#include "ui/widget/alert/AlertBoxView.h"

namespace {

constexpr int kBattleReportsTab = 2;
constexpr int kPromoCodesTab = 6;
// The tag by which onNoMoneyNoHoney recognises the button that leads to the bank.
constexpr int kBuyDiamondsTag = 1;

City& currentCity() {
    return *Client::sharedInstance()->getCurCity();
}

}  // namespace

void CityView::showArmy() {
    // If the state object is not there, the switch is still requested, just without a chosen tab.
    if (CityStateArmyCenter* state = getStateArmyCenter()) {
        state->init(ArmyCenterView::STATE_ARMIES);
    }
    setState(CityStateId::ArmyCenter);
}

void CityView::onAttackNotificationPress() {
    if (CityStateArmyCenter* state = getStateArmyCenter()) {
        state->init(ArmyCenterView::STATE_CAMPS);
    }
    setState(CityStateId::ArmyCenter);
}

void CityView::showDefence() {
    const City& city = currentCity();
    // The coordinates are those of the city itself, and kNoCamp says that the army does not belong
    // to a camp.
    getStateArmyDefence()->init(city.getX(), city.getY(), city.getArmyById(mclient::Army::kDefenceId),
                                ArmyDefenceView::kNoCamp);
    setState(CityStateId::ArmyDefence);
}

// Shared by the battle reports, the promo codes and the expedition letters, which differ in the
// tab alone.
void CityView::openPost(int tab) {
    if (CityStatePost* post = getStatePost()) {
        post->init(tab);
    }
    setState(CityStateId::Post);
}

void CityView::onDefeatVictoryButtonPress() {
    openPost(kBattleReportsTab);
}

void CityView::showPostPromocodes() {
    // A code taken from a letter of the mail that the HUD opened by itself would open its list under that window.
    WindowManagerOld::current().closeOpenWindows();
    openPost(kPromoCodesTab);
}

void CityView::openThiefTab(int tab) {
    getStateThief()->setStartTab(tab);
    setState(CityStateId::Thief);
}

void CityView::onChangeNickClick() {
    getStateNickChange()->init(Client::sharedInstance()->getUser().nickname());
    setState(CityStateId::NickChange);
}

// The last flag differs by caller: onFacebookAuth passes true, the handlers of notices pass false.
void CityView::openSocialOffer(bool autoLogin) {
    getStateSocialOffer()->init(go::AP_FB, loadingScreen::LOOK, autoLogin);
    setState(CityStateId::SocialOffer);
}

void CityView::onFacebookAuth() {
    if (!Settings::sharedInstance()->isUserAuthorizedFacebook()) {
        openSocialOffer(true);
    }
}

void CityView::openChat() {
    // The clan tab is chosen when the clan counter is above zero. Otherwise the tab is left as the
    // chat state has it.
    if (Client::sharedInstance()->getChatModel()->getClanCounter() > 0) {
        getStateChat()->setTabOpen(ChatView::kClanTab);
    }
    setState(CityStateId::Chat);
}

void CityView::openShopSection(int section) {
    // The cast does not check the number, so callers must pass a value of ShopWindow::ShopSection.
    getStateShop()->openShopSection(static_cast<ShopWindow::ShopSection>(section));
    setState(CityStateId::Shop);
}

void CityView::openShopSpecial() {
    openShopSection(ShopWindow::kSpecial);
}

void CityView::openShopDecor() {
    openShopSection(ShopWindow::kDecorations);
}

void CityView::openShopShield() {
    openShopSection(ShopWindow::kShields);
}

void CityView::openShopBank() {
    openShopSection(ShopWindow::kResources);
}

// The altar may be null, which is how openAltar and openConqAltar reach the shop when the building
// has not been found. The shop then opens without a section being set.
void CityView::openAltarOf(Building* altar, int mode, int tab) {
    if (!altar) {
        setState(CityStateId::Shop);
        return;
    }
    getStateAltar()->init(altar, mode);
    getStateAltar()->setTabIdStart(tab);
    setState(CityStateId::Altar);
}

// Differs from openConqAltar in two ways: the mode is -1 instead of 0, and without the building
// the shop opens at the research section.
void CityView::onOpenCityAltar(int tab) {
    if (Building* altar = currentCity().getBuildingByTypeID(buildingType::kConquestAltar)) {
        openAltarOf(altar, -1, tab);
    } else {
        openShopSection(ShopWindow::kResearch);
    }
}

void CityView::openConqAltar(int tab) {
    openAltarOf(currentCity().getBuildingByTypeID(buildingType::kConquestAltar), 0, tab);
}

void CityView::openAltar(int tab) {
    openAltarOf(currentCity().getBuildingByTypeID(buildingType::kAltar), 0, tab);
}

void CityView::openBuildingInfo(int buildingId) {
    // The id is paired with the current city, so it has to be the id of a building in that city.
    getStateBuildingInfo()->init(currentCity().getID(), buildingId);
    setState(CityStateId::BuildingInfo);
}

void CityView::showSpecialEventWindow() {
    if (auto* state = getState<CityStateSpecialEvent>(CityStateId::SpecialEvent)) {
        state->setFinishTime(hud_->getSpecialEventFinishTime());
    }
    setState(CityStateId::SpecialEvent);
}

void CityView::onGuild() {
    if (const Building* house = currentCity().getBuildingByTypeID(buildingType::kClanHouse)) {
        // The window is closed first, then the layer moves to the clan house, and the clan state
        // comes last. Without a clan house even the open window stays.
        WindowManagerOld::current().closeCurrentWindow();
        scrollToBuilding(*house);
        setState(CityStateId::Clan);
    }
}

void CityView::onGuildChest() {
    if (const Building* house = currentCity().getBuildingByTypeID(buildingType::kClanHouse)) {
        scrollToBuilding(*house);
        if (CityStateClan* state = getStateClan()) {
            // Called before the switch, so the clan state knows about the chest when it is
            // entered.
            state->showClanChest();
        }
        setState(CityStateId::Clan);
    }
}

void CityView::showNews() {
    hud_->showNews();
    // The news may also wait in the queue of windows that open by themselves. Dropping that entry
    // keeps them from appearing a second time.
    WindowManagerOld::current().removeAutoShowWindows(WindowManagerOld::NEWS);
    setState(CityStateId::Look);
}

void CityView::showDailyEventWindow() {
    // This window belongs to the window model of the game, so the state of the city does not
    // change.
    Game::getModel()->getWindowModel()->replaceState(WindowState::DAILY_EVENT);
}

void CityView::showMap() {
    setState(CityStateId::Look);
    LoadingView::showMapAt(city_->getX(), city_->getY());
}

void CityView::onCaveButtonPress() {
    // Dividing by kSize turns the position of the city on the map into the position of its jar,
    // which is what the command asks for.
    LoadingView::showLoading(loadingScreen::MAP, loadingScreen::CAVE,
                             gameCommand::GetJarData::create(city_->getX() / mclient::MapJar::kSize,
                                                             city_->getY() / mclient::MapJar::kSize, nullptr));
}

void CityView::onShopResClick(engine::Object* sender) {
    const auto* button = dynamic_cast<engine::Button*>(sender);
    // A null sender or one that is not a button gets kNoTag, which leads to the bank.
    // onNoMoneyNoHoney relies on this when it passes nullptr.
    const int resource = button ? button->tag() : kNoTag;
    if (resource != cm::GOLD && resource != cm::ORE && resource != cm::WOOD) {
        openShopBank();
        return;
    }
    for (const auto& [key, item] : StaticData::current().getResourceShopItems()) {
        if (item.packStep == shop::kFillStorage && item.resource == resource) {
            // The first item that fills the storage of this resource decides. If it is not
            // available the method returns without buying, and later items are not tried.
            if (auto* purchase = ShopItemModelResource::createWithBankData(item); purchase->isAvailable()) {
                purchase->updateView();
                // Stored before action(), so the purchase is already held by the view when it
                // starts and stays there after this method returns.
                purchases_.emplace_back(purchase);
                purchase->action();
            }
            return;
        }
    }
}

// Returns true when the player is short, and the caller must then give up the purchase. For a
// price of 100, a player with 100 diamonds gets false and no alert, one with 99 gets true and the
// alert.
bool CityView::noMoneyNoHoney(int amount) {
    if (Client::sharedInstance()->getUser().diamonds() >= amount) {
        return false;
    }
    AlertBoxView::showAlertDefault(AlertPreset::NotEnoughDiamonds, {this, &CityView::onNoMoneyNoHoney},
                                   kBuyDiamondsTag);
    return true;
}

void CityView::onNoMoneyNoHoney(int tag) {
    if (tag == kBuyDiamondsTag) {
        onShopResClick(nullptr);
    }
}

void CityView::onBuildClick(engine::Button* button) {
    // The value is the state after the click, so the button works as a switch: a second click
    // turns the colour back and returns to Look.
    const bool building = !button->isSelected();
    button->setTitleColor(building ? engine::Color{255, 255, 0} : engine::Color{255, 255, 255});
    button->setSelected(building);
    if (!building) {
        setState(CityStateId::Look);
        return;
    }
    showGrid(0);
    // The button's tag carries the type of building to place, and it must reach the state before
    // the switch.
    getStateBuildingBuild()->setBuildingTypeID(button->tag());
    setState(CityStateId::BuildingBuild);
}
