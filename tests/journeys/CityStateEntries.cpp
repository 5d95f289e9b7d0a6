#include "journeys/CityStateEntries.h"

#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "screens/building/CityStateBuildingInfo.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityView.h"
#include "screens/fortress/CityStateMorwickClanView.h"
#include "screens/knowledge/CityStateKnowledge.h"

namespace {

constexpr int kBarracks = 1;
constexpr int kAcademy = 2;

CityView& scene() {
    return *CityView::current();
}

const CityStateEntry kEntries[] = {
    {CityStateId::Shop, "CityStateShop", "ShopWindow", [] { scene().openShopDecor(); }},
    // The research state goes by the building information state's name, which the lessons listen for.
    {CityStateId::Knowledge, "BUILDING INFO", "KnoweledgeView",
     [] {
         scene().getStateKnoweledge()->init(0, kAcademy);
         scene().setState(CityStateId::Knowledge);
     }},
    {CityStateId::BuildingInfo, "BUILDING INFO", "BuildingUpgradeWindow",
     [] {
         scene().getStateBuildingInfo()->init(0, kBarracks);
         scene().setState(CityStateId::BuildingInfo);
     }},
    {CityStateId::ArmyCenter, "ARMY CENTER", "ArmyInfoWindow", [] { scene().showArmy(); }},
    {CityStateId::Post, "Post", "PostView", [] { scene().showPostPromocodes(); }},
    {CityStateId::ArmyDefence, "CityStateArmyDefence", "ArmyDefenceView", [] { scene().showDefence(); }},
    {CityStateId::Chat, "CityStateChat", "ChatView", [] { scene().openChat(); }},
    {CityStateId::NickChange, "CityStateNickChange", "NickChangeView", [] { scene().onChangeNickClick(); }},
    {CityStateId::Warehouse, "CityStateWarehouse", "WarehouseView", [] { scene().setState(CityStateId::Warehouse); }},
    {CityStateId::Thief, "CityStateThief", "TargetFindView", [] { scene().openThief(); }},
    // The bag's state is named "CityStateTip", not after its class, in the city and on the map alike.
    {CityStateId::Inventory, "CityStateTip", "InventoryWindow", [] { scene().setState(CityStateId::Inventory); }},
    {CityStateId::Login, "CityStateLogin", "LoginView", [] { scene().showLogin(); }, "LoginView/buttonClose", false},
    {CityStateId::Temple, "CityStateTemple", "TempleWindow", [] { scene().showTemple(); }},
    {CityStateId::MagicTower, "CityStateMagicTower", "MagicTowerTable",
     [] { scene().setState(CityStateId::MagicTower); }},
    {CityStateId::Tavern, "CityStateTavern", "TavernWindow", [] { scene().openTavern(); }},
    {CityStateId::Market, "CityStateMarket", "MarketWindow", [] { scene().openMarket(); }},
    {CityStateId::Clan, "CityStateClan", "ClanView", [] { scene().setState(CityStateId::Clan); }},
    {CityStateId::ClanGeneral, "CityStateClanGeneral", "ClanActivityLayer",
     [] { scene().setState(CityStateId::ClanGeneral); }},
    {CityStateId::MorwickClanView, "CityStateMorwickClanView", "MorwickClanView",
     [] {
         scene().getStateMorwickClanView()->init(
             Client::sharedInstance()->getCurCity()->getBuildingByTypeID(buildingType::kClanHouse));
         scene().setState(CityStateId::MorwickClanView);
     }},
    // The notifications keep the name of the base state, and the lessons see that name.
    {CityStateId::Notifications, "undefined", "NotificationsView", [] { scene().onNotificationsPress(); }},
    {CityStateId::Quest, "CityStateQuest", "QuestTable", [] { scene().showQuests(); }},
    {CityStateId::Glory, "CityStateGlory", "GloryView", [] { scene().onFriendsButtonPress(); }},
    {CityStateId::Ratings, "CityStateRatings", "LeagueTable", [] { scene().showTournament(); }},
    {CityStateId::SpecialEvent, "CityStateSpecialEvent", "SpecialEventWindow",
     [] { scene().showSpecialEventWindow(); }},
    {CityStateId::ContextAction, "CityStateContextAction", "ContextActionTable", [] { scene().showContextActions(); }},
};

/// States that show no window of their own, or whose opener is not a player's tap: the look state, building and
/// placing, the altar (its own journeys), the sign-in offers, the automatic windows, the links, and the lessons'
/// window, which a lesson opens and fills.
const CityStateId kWithoutEntry[] = {CityStateId::Look,
                                     CityStateId::BuildingBuild,
                                     CityStateId::BuildingIn,
                                     CityStateId::BuildingReplace,
                                     CityStateId::Altar,
                                     CityStateId::SocialOffer,
                                     CityStateId::SocialSwitch,
                                     CityStateId::AutoShow,
                                     CityStateId::InterfaceAction,
                                     CityStateId::Tutorial};

}  // namespace

std::span<const CityStateEntry> cityStateEntries() {
    return kEntries;
}

std::span<const CityStateId> cityStatesWithoutEntry() {
    return kWithoutEntry;
}
