/*
 * Gathers the start-up registration of the game's screens in one function, which runs straight
 * through without conditions. The root view and the alert box are installed first, then the
 * folders follow one by one. A new folder needs both an include above and a call in the list.
 */
#include "screens/Screens.h"

#include "screens/achievement/AchievementView.h"
#include "screens/actionlink/CityStateInterfaceAction.h"
#include "screens/altar/CityStateAltar.h"
#include "screens/army/ArmyScreens.h"
#include "screens/army/attack/ArmyAttackScreens.h"
#include "screens/army/centre/ArmyCentreScreens.h"
#include "screens/army/defence/DefenceScreens.h"
#include "screens/army/info/ArmyInfoScreens.h"
#include "screens/barracks/BarracksScreens.h"
#include "screens/battle/BattleScreens.h"
#include "screens/building/BuildingScreens.h"
#include "screens/building/description/BuildingDescriptionView.h"
#include "screens/building/older/BuildingInfoView.h"
#include "screens/cave/CaveScreens.h"
#include "screens/chat/CityStateChat.h"
#include "screens/city/CityScreen.h"
#include "screens/city/building/BuildingViews.h"
#include "screens/city/walker/AnimationMovingCenter.h"
#include "screens/clan/ClanScreens.h"
#include "screens/clan/TabardIconBig.h"
#include "screens/clan/battles/CityStateClanGeneral.h"
#include "screens/dailyevent/DailyEventScreens.h"
#include "screens/debris/GarbageWindow.h"
#include "screens/event/EventGoT.h"
#include "screens/event/EventScreens.h"
#include "screens/finder/FinderScreens.h"
#include "screens/fortress/FortressScreens.h"
#include "screens/general/GeneralScreens.h"
#include "screens/glory/CityStateGlory.h"
#include "screens/guest/GuestScreen.h"
#include "screens/hud/HudPanels.h"
#include "screens/inventory/InventoryScreens.h"
#include "screens/knowledge/CityStateKnowledge.h"
#include "screens/league/CityStateRatings.h"
#include "screens/levelup/NewBuildingLevelView.h"
#include "screens/map/MapScreen.h"
#include "screens/map/location/MapLocations.h"
#include "screens/map/states/MapStateScreens.h"
#include "screens/market/MarketScreens.h"
#include "screens/news/NewsView.h"
#include "screens/nickname/CityStateNickChange.h"
#include "screens/notice/NoticeScreens.h"
#include "screens/offers/OffersScreens.h"
#include "screens/placement/PlacementScreens.h"
#include "screens/post/PostScreens.h"
#include "screens/promo/PromoScreens.h"
#include "screens/quest/QuestScreens.h"
#include "screens/rank/NewRankView.h"
#include "screens/rating/RatingTopList.h"
#include "screens/rivalry/RivalryScreens.h"
#include "screens/settings/SettingsScreens.h"
#include "screens/shop/ShopScreens.h"
#include "screens/social/SocialScreens.h"
#include "screens/speedup/SpeedupScreens.h"
#include "screens/spell/CityStateMagicTower.h"
#include "screens/startup/Startup.h"
#include "screens/tavern/TavernScreens.h"
#include "screens/temple/TempleScreens.h"
#include "screens/tutorial/TutorialScreens.h"
#include "screens/warehouse/CityStateWarehouse.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/window/root/View.h"

// Keeps no record of having run, so a second call goes through the whole list again. It returns
// nothing, and an exception from one call would leave the later ones undone.
void registerScreens() {
    // These two run ahead of the list, so the folders' functions can count on both being done.
    // Keep them on top when adding calls.
    View::install();
    AlertBoxView::installPort();

    // One line per folder.
    registerActionLink();
    registerAchievementScreens();
    registerAltar();
    registerArmyScreens();
    // A subfolder has its own line and is not covered by its parent: attack, defence, centre and
    // info each stand beside the general army call.
    registerArmyAttackScreens();
    registerBarracksScreens();
    registerBattleScreens();
    registerDefenceScreens();
    registerArmyCentre();
    registerArmyInfoScreens();
    // The calls do not follow the alphabet strictly here or further down. Before sorting them,
    // check that the functions you move do not depend on one another.
    registerBuildingDescription();
    registerOlderBuildingInfo();
    registerBuildingScreens();
    registerBuildingViews();
    registerChatScreens();
    registerCaveScreens();
    registerCityScreen();
    registerClanScreens();
    // The clan battles lie in a subfolder of the clan screens and are registered separately, so
    // dropping one of the two calls leaves the other in force.
    registerClanBattleScreens();
    registerDailyEventScreens();
    registerEventPopups();
    registerEventScreens();
    registerFinderScreens();
    registerFortressScreens();
    registerGeneralScreens();
    registerGloryScreens();
    registerGuestScreen();
    registerDebris();
    registerHudPanels();
    registerInventoryScreens();
    registerKnowledge();
    registerLeagueScreens();
    registerLevelUp();
    registerMapScreen();
    registerMapLocations();
    registerMapStateScreens();
    registerMarketScreens();
    registerNewsScreen();
    registerNicknameScreen();
    registerOffersScreens();
    registerNoticeScreens();
    registerPostScreens();
    registerPromoScreens();
    registerRatingScreens();
    registerRank();
    registerRivalryScreens();
    registerQuest();
    registerSettingsScreens();
    registerPlacementScreens();
    // The exception in the list: the class is given as a template argument instead of through a
    // function of its folder. This is why its own header is included above, and renaming the class
    // means a change here too.
    Walkers::install<AnimationMovingCenter>();
    registerSocialScreens();
    registerShopScreens();
    registerStartup();
    registerSpeedup();
    registerSpells();
    registerTavernScreens();
    registerTempleScreens();
    registerTutorial();
    // A call missing from this list still compiles, and the gap shows only when the game runs. A
    // call whose function has been removed stops the build.
    registerWarehouse();
}
