/*
 * Checks the loaders that the layout registry finds by name, against a table of names and classes
 * and in a few special cases. `row` turns a class and a name into an entry whose check casts a
 * loaded node back to that class, and the tests fetch loaders through `loaderOf` and call them.
 * The first test walks the whole table, the second compares fresh sizes with the window, and the
 * last two look at what a loader leaves behind: live objects after a failed init, and listeners at
 * the router. The ViewTest constructor registers the screens before a test body runs.
 */
#include <functional>
#include <set>

#include "engine/layout/LayoutRegistry.h"
#include "engine/scene/Director.h"
#include "logic/net/Router.h"
#include "screens/achievement/AchievementView.h"
#include "screens/altar/AltarView.h"
#include "screens/altar/AltarViewTableCell.h"
#include "screens/army/ArmyResultAnimationCannon.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/ArmyViewTableCell.h"
#include "screens/army/ArmyViewUnit.h"
#include "screens/army/PostViewLetterCellFightTable.h"
#include "screens/army/PostViewUnitCell.h"
#include "screens/army/UnitInfoView.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/attack/ArmyViewCannon.h"
#include "screens/army/attack/ArmyViewColumnCell.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/army/booster/BoostAddToArmy.h"
#include "screens/army/booster/BoosterSelectionPanel.h"
#include "screens/army/centre/ArmyBar.h"
#include "screens/army/centre/ArmyCenterView.h"
#include "screens/army/centre/ArmyInfo.h"
#include "screens/army/centre/KingdomBarCamp.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "screens/army/help/BattleHelp.h"
#include "screens/army/info/ArmyExpeditionCell.h"
#include "screens/army/info/ArmyInfoRows.h"
#include "screens/army/info/ArmyInfoWindow.h"
#include "screens/army/info/CampCaptureCell.h"
#include "screens/barracks/BarracksCell.h"
#include "screens/barracks/BarracksWindow.h"
#include "screens/battle/ArmyResultAnimationCell.h"
#include "screens/battle/ArmyResultAnimationSummary.h"
#include "screens/battle/ArmyResultAnimationView.h"
#include "screens/battle/BufsGrid.h"
#include "screens/building/description/BuildingDescriptionView.h"
#include "screens/building/older/BuildingInfoView.h"
#include "screens/building/upgrade/BuildingInfoWindow.h"
#include "screens/cave/CaveRoomCell.h"
#include "screens/cave/CaveSummary.h"
#include "screens/cave/CaveView.h"
#include "screens/cave/CaveViewTable.h"
#include "screens/chat/ChatView.h"
#include "screens/chat/ChatViewFightLog.h"
#include "screens/chat/ChatViewTable.h"
#include "screens/chat/ChatViewTableCell.h"
#include "screens/chat/ChatViewUserInfo.h"
#include "screens/city/CityView.h"
#include "screens/city/building/BuildingEffects.h"
#include "screens/clan/ClanCreateLayer.h"
#include "screens/clan/ClanEditMenu.h"
#include "screens/clan/ClanLevels.h"
#include "screens/clan/ClanSearchLayer.h"
#include "screens/clan/ClanSearchTableCell.h"
#include "screens/clan/ClanSummary.h"
#include "screens/clan/ClanSummaryTable.h"
#include "screens/clan/ClanSummaryTableCell.h"
#include "screens/clan/ClanTabardCreator.h"
#include "screens/clan/ClanView.h"
#include "screens/clan/TabardIconBig.h"
#include "screens/clan/battles/ClanActivityLayer.h"
#include "screens/clan/battles/ClanBattlesLayer.h"
#include "screens/debris/GarbageWindow.h"
#include "screens/event/BaseDescriptionView.h"
#include "screens/event/CTFJoinView.h"
#include "screens/event/EventGoT.h"
#include "screens/event/SpecialEventWindow.h"
#include "screens/finder/TargetFindView.h"
#include "screens/finder/ThiefCellPlayer.h"
#include "screens/fortress/MorwickClanRatings.h"
#include "screens/fortress/MorwickClanView.h"
#include "screens/fortress/MorwickClanViewCell.h"
#include "screens/fortress/MorwickClanViewFaq.h"
#include "screens/fortress/MorwickClanViewTopCell.h"
#include "screens/fortress/MorwickViewInfo.h"
#include "screens/fortress/MorwickViewRooms.h"
#include "screens/general/GeneralAddToArmy.h"
#include "screens/general/GeneralAvatar.h"
#include "screens/general/GeneralChangePerkCell.h"
#include "screens/general/GeneralChangePerkWindow.h"
#include "screens/general/GeneralPerk.h"
#include "screens/general/GeneralPortrait.h"
#include "screens/glory/GloryPrizeCell.h"
#include "screens/glory/GloryView.h"
#include "screens/glory/UserPanelAvatar.h"
#include "screens/guest/GuestCityView.h"
#include "screens/hud/AdBox.h"
#include "screens/hud/Hud.h"
#include "screens/hud/HudButtons.h"
#include "screens/hud/ResourceBar.h"
#include "screens/hud/ResourcePanelView.h"
#include "screens/hud/SettingTopPanel.h"
#include "screens/hud/UserPanel.h"
#include "screens/inventory/BufInfoView.h"
#include "screens/inventory/DropBoxOpenView.h"
#include "screens/inventory/InventoryCell.h"
#include "screens/inventory/InventoryEditWindow.h"
#include "screens/inventory/InventoryInfoView.h"
#include "screens/inventory/InventoryInfoWindow.h"
#include "screens/inventory/InventoryItemCell.h"
#include "screens/inventory/InventorySellView.h"
#include "screens/inventory/InventoryView.h"
#include "screens/inventory/InventoryWindow.h"
#include "screens/inventory/TeleportCoordinatesWindow.h"
#include "screens/knowledge/KnoweledgeTableCell.h"
#include "screens/knowledge/KnoweledgeView.h"
#include "screens/league/LeagueTable.h"
#include "screens/levelup/NewBuildingLevelView.h"
#include "screens/map/MapView.h"
#include "screens/map/coordinates/CoordInputView.h"
#include "screens/map/expedition/ExpeditionEffects.h"
#include "screens/map/location/MapCampInfo.h"
#include "screens/map/location/MapUserInfo.h"
#include "screens/map/march/MapArmyMarch.h"
#include "screens/map/teleport/MapTeleportView.h"
#include "screens/news/NewsCell.h"
#include "screens/news/NewsView.h"
#include "screens/nickname/NickChangeView.h"
#include "screens/notice/DailyQuestCell.h"
#include "screens/notice/EpicDropNotificationView.h"
#include "screens/notice/NotificationCell.h"
#include "screens/notice/NotificationCellView.h"
#include "screens/notice/NotificationTroll.h"
#include "screens/notice/NotificationWindow.h"
#include "screens/notice/NotificationsRandomTable.h"
#include "screens/notice/NotificationsView.h"
#include "screens/notice/RareDrop.h"
#include "screens/offers/ContextActionView.h"
#include "screens/offers/NewbiePack.h"
#include "screens/offers/NewbiePackView.h"
#include "screens/offers/SpecialOfferWindow.h"
#include "screens/post/NewLetterView.h"
#include "screens/post/PostView.h"
#include "screens/post/PostViewLetterCellFight.h"
#include "screens/post/PostViewLetterCellPrivate.h"
#include "screens/post/PostViewLetterCellSystem.h"
#include "screens/post/PostViewRevengeCell.h"
#include "screens/post/PostViewTable.h"
#include "screens/post/UserInfo.h"
#include "screens/promo/PromoCodeGift.h"
#include "screens/promo/PromoCodeOpened.h"
#include "screens/promo/PromoCodesCell.h"
#include "screens/promo/PromoCodesTable.h"
#include "screens/promo/ShopPromoCodeSuccessfullyPurchased.h"
#include "screens/promo/ShopPromoCodesCell.h"
#include "screens/promo/ShopPromoCodesTable.h"
#include "screens/quest/QuestTable.h"
#include "screens/quest/QuestView.h"
#include "screens/rank/NewRankView.h"
#include "screens/rating/RatingTopList.h"
#include "screens/rating/RatingViewCell.h"
#include "screens/rivalry/RivalryRows.h"
#include "screens/rivalry/RivalryWindow.h"
#include "screens/settings/BrowserView.h"
#include "screens/settings/SettingView.h"
#include "screens/shop/ShopDisplays.h"
#include "screens/shop/ShopInfoView.h"
#include "screens/shop/ShopItem.h"
#include "screens/shop/ShopItemView.h"
#include "screens/shop/ShopTabView.h"
#include "screens/shop/ShopView.h"
#include "screens/shop/ShopWindow.h"
#include "screens/social/GiveBlood.h"
#include "screens/social/LoginView.h"
#include "screens/social/RateWindow.h"
#include "screens/social/SocialAccountSelectView.h"
#include "screens/social/SocialAccountSwitch.h"
#include "screens/social/SocialOfferView.h"
#include "screens/speedup/SpeedupItemCell.h"
#include "screens/speedup/SpeedupView.h"
#include "screens/spell/MagicTowerTable.h"
#include "screens/spell/SpellInfoView.h"
#include "screens/startup/LoadingScene.h"
#include "screens/startup/LoadingView.h"
#include "screens/startup/UpdateView.h"
#include "screens/startup/consent/AcceptPolicyWindow.h"
#include "screens/startup/debug/widgetStatisticServer.h"
#include "screens/startup/support/SupportWindow.h"
#include "screens/startup/widgetBuildInfo.h"
#include "screens/tavern/TavernWindow.h"
#include "screens/tutorial/EndTutorialView.h"
#include "screens/tutorial/TutorialPaperLayer.h"
#include "screens/tutorial/TutorialWindow.h"
#include "screens/warehouse/WarehouseView.h"
#include "screens/warehouse/WarehouseViewTable.h"
#include "support/ViewTest.h"
#include "ui/widget/GridGroupLayer.h"
#include "ui/widget/HorizontalGroupLayer.h"
#include "ui/widget/alert/AlertBox.h"
#include "ui/widget/badge/CountIndicator.h"
#include "ui/widget/badge/ElementReward.h"
#include "ui/widget/badge/LevelLayer.h"
#include "ui/widget/badge/UserDataView.h"
#include "ui/widget/control/ButtonIcon.h"
#include "ui/widget/control/CheckBox.h"
#include "ui/widget/control/PlusMinusBar.h"
#include "ui/widget/control/SliderRow.h"
#include "ui/widget/description/BaseDescriptionTable.h"
#include "ui/widget/description/BaseDescriptionTableCell.h"
#include "ui/widget/description/StatInfo.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"
#include "ui/widget/popup/InvaderHealth.h"
#include "ui/widget/progress/InfoProgressBarView.h"
#include "ui/widget/progress/ProgressBarView.h"
#include "ui/widget/progress/SpinnerComponent.h"
#include "ui/widget/progress/TextureProgressBar.h"
#include "ui/widget/progress/TimeLayer.h"
#include "ui/widget/progress/TimeProgressBarView.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/widget/window/AdvancedWindowTab.h"
#include "ui/widget/window/Backgrounds.h"
#include "ui/widget/window/SelectionTableWindow.h"
#include "ui/widget/window/TextureTabWindow.h"
#include "ui/widget/window/TextureWindow.h"
#include "ui/widget/window/WindowHelpView.h"
#include "ui/window/GridLayer.h"
#include "ui/window/HorizontalLayer.h"
#include "ui/window/VerticalLayer.h"
#include "ui/window/bill/PricePanel.h"
#include "ui/window/bill/RewardPanel.h"
#include "ui/window/button/IconButton.h"
#include "ui/window/button/LabelButton.h"
#include "ui/window/dialog/DialogWindow.h"
#include "ui/window/frame/WindowBasisLayer.h"
#include "ui/window/frame/WindowTabPanel.h"
#include "ui/window/image/AvatarPanel.h"
#include "ui/window/image/LoadableImage.h"
#include "ui/window/indicator/BufSmallView.h"
#include "ui/window/indicator/LabelIndicator.h"
#include "ui/window/indicator/ProgressBarNew.h"
#include "ui/window/indicator/TimePanel.h"
#include "ui/window/input/DropDownMenu.h"
#include "ui/window/input/DropDownPanel.h"
#include "ui/window/input/EditBox.h"
#include "ui/window/input/SliderBar.h"

namespace {

/// One layout class name and what its loader must make.
struct Row {
    // The name under which the registry is asked for the loader, which need not be the name of the
    // C++ class. It is a bare pointer without a copy of the text, so rows are to be built from
    // string literals, which live as long as the program.
    const char* name;
    // Takes the common base type because that is what a loader returns. The class that a row
    // expects is hidden inside the function object, and this is what lets rows for unrelated view
    // classes stand in one array and be checked by one loop.
    std::function<void(engine::Node*)> check;
};

// Builds the table entry for one loader. `View` has to be given explicitly, as no argument
// mentions it: row<ArmyBar>("KingdomBarArmy") looks up the loader "KingdomBarArmy" and demands an
// ArmyBar from it. Two names may share a class, as "LoadingLayer" and "LoadingScene" do with
// LoadingScene.
template <class View>
Row row(const char* name) {
    // The name is captured by value, as the check runs long after `row` has returned; a reference
    // to the parameter would dangle by then. Only the pointer is copied, and the literal behind it
    // stays. The name is there for the failure messages and takes no part in the decision.
    return {name, [name](engine::Node* node) {
                // The cast goes by the real type of the object, so it tells apart classes that all
                // arrive as engine::Node. It also accepts a class derived from `View`, so a row
                // states the least that a loader must make and not the exact type.
                auto* view = dynamic_cast<View*>(node);
                // A failed ASSERT returns from the enclosing function, which is this lambda and
                // not the test. A wrong class therefore skips the manager check below, which would
                // go through a null pointer, while the calling loop goes on with the second view
                // and the next rows. It also requires that the lambda returns nothing.
                ASSERT_TRUE(view) << name << " makes another class";
                // Asks at compile time whether `View` has a `getManager()` that can be called
                // here, so views with and without one share this template. It works because `View`
                // is a template parameter: for a class without the method the condition is false
                // and the branch is dropped, where outside a template the same expression would
                // not compile.
                if constexpr (requires { view->getManager(); }) {
                    // A view straight from its loader has been given no manager by anyone, so
                    // whatever `getManager()` returns must convert to false. This is an EXPECT
                    // because nothing after it depends on the result, and both views of a row can
                    // report it.
                    EXPECT_FALSE(view->getManager()) << name << " starts bound to a manager";
                }
            }};
}

// Every class name that layouts may use, in the order of registration; the eleven irregular ones make a class of
// another name.
const Row kRows[] = {
    row<TimeProgressBarView>("TimeProgressBar"),
    row<ShopItemView>("ShopItemView"),
    row<ShopView>("ShopView"),
    row<ShopTabView>("ShopTabView"),
    row<InfoProgressBarView>("InfoProgressBar"),
    row<CityView>("CityView"),
    row<BuildingPopupMenuView>("BuildingPopupMenuView"),
    row<LoadingScene>("LoadingLayer"),
    row<BuildingInfoView>("BuildingInfoView"),
    row<KnoweledgeView>("KnoweledgeView"),
    row<KnoweledgeTableCell>("KnoweledgeTableCell"),
    row<BuildingInfoNextBuildCell>("BuildingInfoNextBuildCell"),
    row<ProgressBarView>("ProgressBar"),
    row<BuildingInfoNextBuildTable>("BuildingInfoNextBuildTable"),
    row<SlideBar>("SlideBar"),
    row<ArmyViewTable>("ArmyViewTable"),
    row<ArmyViewTableCell>("ArmyViewTableCell"),
    row<ArmyCenterView>("ArmyCenterView"),
    row<PostView>("PostView"),
    row<PostViewTable>("PostViewTable"),
    row<PostViewLetterCellPrivate>("PostViewLetterCellPrivate"),
    row<PostViewLetterCellFight>("PostViewLetterCellFight"),
    row<PostViewLetterCellFightTable>("PostViewLetterCellFightTable"),
    row<PostViewUnitCell>("PostViewUnitCell"),
    row<NewLetterView>("NewLetterView"),
    row<UserInfo>("UserInfo"),
    row<CountIndicator>("CountIndicator"),
    row<MapView>("MapView"),
    row<ArmyResultAnimationView>("ArmyResultAnimationView"),
    row<ArmyResultAnimationCell>("ArmyResultAnimationCell"),
    row<ArmyResultAnimationCannon>("ArmyResultAnimationCannon"),
    row<GuestCityView>("GuestCityView"),
    row<ArmyResultAnimationSummary>("ArmyResultAnimationSummary"),
    row<ArmyDefenceView>("ArmyDefenceView"),
    row<ArmyAttackView>("ArmyAttackView"),
    row<ArmyViewColumnCell>("ArmyViewColumnCell"),
    row<ResourceBar>("ResourceBar"),
    row<ResourcePanelView>("ResourcePanelView"),
    row<ArmyBar>("KingdomBarArmy"),
    row<ArmyInfo>("ArmyInfo"),
    row<KingdomBarCamp>("KingdomBarCamp"),
    row<LoadingView>("LoadingView"),
    row<UserPanel>("UserPanel"),
    row<ChatView>("ChatView"),
    row<ChatViewTable>("ChatViewTable"),
    row<ChatViewTableCell>("ChatViewTableCell"),
    row<ChatViewUserInfo>("ChatViewUserInfo"),
    row<ShieldIcon>("ShieldIcon"),
    row<PostViewRevengeCell>("PostViewRevengeCell"),
    row<NickChangeView>("NickChangeView"),
    row<UnitInfoView>("UnitInfoView"),
    row<AchievementView>("AchievementView"),
    row<AchievementTableCell>("AchievementTableCell"),
    row<TargetFindView>("TargetFindView"),
    row<ThiefCellPlayer>("ThiefCellPlayer"),
    row<NotificationTroll>("NotificationTroll"),
    row<NotificationsView>("NotificationsView"),
    row<NotificationStoryCellView>("NotificationStoryCellView"),
    row<NotificationCellView>("NotificationCellView"),
    row<EpicDropNotificationView>("EpicDropNotificationView"),
    row<CoordInputView>("CoordInputView"),
    row<ClanView>("ClanView"),
    row<ClanCreateLayer>("ClanCreateLayer"),
    row<ClanSearchLayer>("ClanSearchLayer"),
    row<ClanBattlesLayer>("ClanBattlesLayer"),
    row<ClanActivityLayer>("ClanActivityLayer"),
    row<ClanSearchTableCell>("ClanSearchTableCell"),
    row<ClanSearchTableCell>("ClanTopTableCell"),
    row<ClanBattlesTableCell>("ClanBattlesTableCell"),
    row<ClanActivityTableCell>("ClanActivityTableCell"),
    row<ClanActivityArmyIcon>("ClanActivityArmyIcon"),
    row<ClanSummary>("ClanSummary"),
    row<ClanSummaryTable>("ClanSummaryTable"),
    row<ClanSummaryTableCell>("ClanSummaryTableCell"),
    row<ClanEditMenu>("ClanEditMenu"),
    row<ClanTabardCreator>("ClanTabardCreator"),
    row<SpinnerComponent>("SpinnerComponent"),
    row<TabardIconBig>("TabardIconBig"),
    row<CaveView>("CaveView"),
    row<CaveViewTable>("CaveViewTable"),
    row<CaveViewTableCell>("CaveViewTableCell"),
    row<CaveRoomCell>("CaveRoomCell"),
    row<CavePrizeLayer>("CavePrizeLayer"),
    row<LoadingScene>("LoadingScene"),
    row<widgetStatisticServer>("widgetWorkingStat"),
    row<TutorialPaperLayer>("TutorialPaperLayer"),
    row<WarehouseView>("WarehouseView"),
    row<WarehouseViewTable>("WarehouseViewTable"),
    row<WarehouseViewTableCell>("WarehouseViewTableCell"),
    row<WarehouseLineCell>("WarehouseLineCell"),
    row<BuildingDescriptionView>("BuildingDescriptionView"),
    row<StatInfo>("StatInfo"),
    row<AdvancedWindow>("AdvancedWindow"),
    row<AltarView>("AltarView"),
    row<AltarViewTableCell>("AltarViewTableCell"),
    row<MapUserInfo>("MapUserInfo"),
    row<MapCampUserInfo>("MapCampUserInfo"),
    row<MapCampInfo>("MapCampInfo"),
    row<BrowserView>("BrowserView"),
    row<widgetBuildInfo>("widgetBuildInfo"),
    row<MapTeleportView>("MapTeleportView"),
    row<NewbiePack>("NewbiePack"),
    row<RatingViewCell>("RatingViewCell"),
    row<PostViewLetterCellSystem>("PostViewLetterCellSystem"),
    row<NewRankView>("NewRankView"),
    row<DropBoxOpenView>("DropBoxOpenView"),
    row<SocialOfferView>("SocialOfferView"),
    row<SocialAccountSwitch>("SocialAccountSwitch"),
    row<SocialAccountSelectView>("SocialAccountSelectView"),
    row<UserDataView>("UserDataView"),
    row<BaseDescriptionTable>("BaseDescriptionTable"),
    row<BaseDescriptionTableCell>("BaseDescriptionTableCell"),
    row<AdvancedWindowTab>("AdvancedWindowTab"),
    row<SettingView>("SettingView"),
    row<PlusMinusBar>("PlusMinusBar"),
    row<GiveBlood>("GiveBlood"),
    row<GiveBloodIcon>("GiveBloodIcon"),
    row<CheckBox>("CheckBox"),
    row<ChatViewFightLog>("ChatViewFightLog"),
    row<RareDrop>("RareDrop"),
    row<BuildingEffects>("BuildingEffects"),
    row<ExpeditionEffects>("ExpeditionEffects"),
    row<BaseDescriptionView>("BaseDescriptionView"),
    row<RatingTopList>("RatingTopList"),
    row<InventoryView>("InventoryView"),
    row<InventoryCell>("InventoryCell"),
    row<InventoryInfoView>("InventoryInfoView"),
    row<SpellInfoView>("MagicTowerSpell"),
    row<SpeedupView>("SpeedupView"),
    row<SpeedupItemCell>("SpeedupItemCell"),
    row<InventorySellView>("InventorySellView"),
    row<InventoryCraftView>("InventoryCraftView"),
    row<BufsGrid>("BufsGrid"),
    row<BufCell>("BufCell"),
    row<BufInfoView>("BufInfoView"),
    row<TimeLayer>("TimeLayer"),
    row<MorwickViewCell>("MorwickViewCell"),
    row<MorwickViewRooms>("MorwickViewRooms"),
    row<MorwickViewInfo>("MorwickViewInfo"),
    row<MorwickClanView>("MorwickClanView"),
    row<MorwickClanViewCell>("MorwickClanViewCell"),
    row<MorwickClanViewTargetCell>("MorwickClanViewTargetCell"),
    row<MorwickViewRatingCell>("MorwickViewRatingCell"),
    row<MorwickClanViewFaq>("MorwickClanViewFaq"),
    row<GloryView>("GloryView"),
    row<UserPanelAvatar>("UserPanelAvatar"),
    row<GloryPrizeCell>("GloryPrizeCell"),
    row<AlertBox>("AlertBox"),
    row<ChatButton>("ChatButton"),
    row<NewbiePackView1>("NewbiePackView1"),
    row<NewbiePackView2>("NewbiePackView2"),
    row<NewbiePackView3>("NewbiePackView3"),
    row<NewbiePackView4>("NewbiePackView4"),
    row<ShopInfoView>("ShopInfoView"),
    row<MorwickClanViewTopCell>("MorwickClanViewTopCell"),
    row<NewBuildingLevelView>("NewBuildingLevelView"),
    row<EndTutorialView>("EndTutorialView"),
    row<UpdateView>("UpdateView"),
    row<CTFJoinView>("CTFJoinView"),
    row<MorwickClanRatings>("MorwickClanRatings"),
    row<ButtonIcon>("ButtonIcon"),
    row<LoginView>("LoginView"),
    row<ChatViewHelp>("ChatViewHelp"),
    row<BattleHelp>("BattleHelp"),
    row<ClanLevelCell>("ClanLevelCell"),
    row<ClanLevels>("ClanLevels"),
    row<WindowHelpView>("WindowHelpView"),
    row<ArmyViewColumnCell2>("ArmyViewColumnCell2"),
    row<LevelLayer>("LevelLayer"),
    row<ArmyViewCannon>("ArmyViewCannon"),
    row<ShopPromoCodesTable>("ShopPromoCodesTable"),
    row<ShopPromoCodesCell>("ShopPromoCodesCell"),
    row<ShopPromoCodeSuccessfullyPurchased>("ShopPromoCodeSuccessfullyPurchased"),
    row<PromoCodesTable>("PromoCodesTable"),
    row<PromoCodesCell>("PromoCodesCell"),
    row<PromoCodeGift>("PromoCodeGift"),
    row<PromoCodeOpened>("PromoCodeOpened"),
    row<EventGoT>("EventGoT"),
    row<EventGoTInfo>("EventGoTInfo"),
    row<LeagueTable>("LeagueTable"),
    row<LeaguePlayerCell>("LeaguePlayerCell"),
    row<LeagueInfoCell>("LeagueInfoCell"),
    row<AdBox>("AdBox"),
    row<ArmyMarch>("ArmyMarch"),
    row<MagicTowerTable>("MagicTowerTable"),
    row<MagicTowerTableCell>("MagicTowerTableCell"),
    row<MagicTowerSpellIcon>("MagicTowerSpellIcon"),
    row<ArmyViewUnit>("ArmyViewUnit"),
    row<QuestTable>("QuestTable"),
    row<QuestCell>("QuestCell"),
    row<QuestView>("QuestView"),
    row<QuestObjectiveCell>("QuestObjectiveCell"),
    row<TextureWindow>("TextureWindow"),
    row<ElementReward>("ElementReward"),
    row<HorizontalGroupLayer>("HorizontalGroupLayer"),
    row<TextureProgressBar>("TextureProgressBar"),
    row<NewsView>("NewsView"),
    row<NewsCell>("NewsCell"),
    row<GridGroupLayer>("GridGroupLayer"),
    row<ContextActionView>("ContextActionView"),
    row<UserStatus>("UserStatus"),
    row<SquareButtonHud>("SquareButtonHud"),
    row<ActionButtonHud>("ActionButtonHud"),
    row<TimerHud>("TimerHud"),
    row<EventButtonHud>("EventButtonHud"),
    row<SettingButtonHud>("SettingButtonHud"),
    row<SettingTopPanel>("SettingTopPanel"),
    row<SettingTopPanelTexture>("SettingTopPanelTexture"),
    row<GeneralPortrait>("GeneralPortrait"),
    row<TavernWindow>("TavernWindow"),
    row<GeneralAddToArmy>("GeneralAddToArmy"),
    row<GeneralPerk>("GeneralPerk"),
    row<GeneralChangePerkWindow>("GeneralChangePerkWindow"),
    row<GeneralChangePerkCell>("GeneralChangePerkCell"),
    row<BackgroundAlphaColorLayer>("BackgroundAlphaColorLayer"),
    row<TextureTabWindow>("TextureTabWindow"),
    row<ShopWindow>("ShopWindow"),
    row<TabButtonHud>("TabButtonHud"),
    row<ShopItem>("ShopItem"),
    row<ShopDisplayBuilding>("ShopDisplayBuilding"),
    row<ShopDisplayShield>("ShopDisplayShield"),
    row<ShopDisplayBank>("ShopDisplayBank"),
    row<SpecialOfferWindow>("SpecialOfferWindow"),
    row<RateWindow>("RateWindow"),
    row<SupportWindow>("SupportWindow"),
    row<SpecialEventItem>("SpecialEventItem"),
    row<SpecialEventWindow>("SpecialEventWindow"),
    row<InvaderHealth>("InvaderHealth"),
    row<BoostAddToArmy>("BoostAddToArmy"),
    row<SelectionTableWindow>("SelectionTableWindow"),
    row<GarbageWindow>("GarbageWindow"),
    row<TutorialWindow>("TutorialWindow"),
    row<BoosterSelectionPanel>("BoosterSelectionPanel"),
    row<VerticalLayer>("VerticalLayer"),
    row<HorizontalLayer>("HorizontalLayer"),
    row<GridLayer>("GridLayer"),
    row<PricePanel>("PricePanel"),
    row<PricePanelCell>("PricePanelCell"),
    row<DropDownMenu>("DropDownMenu"),
    row<DropDownMenuItem>("DropDownMenuItem"),
    row<ProgressBarNew>("ProgressBarNew"),
    row<SliderBar>("SliderBar"),
    row<LabelButton>("LabelButton"),
    row<IconButton>("IconButton"),
    row<TextureSprite>("TextureSprite"),
    row<WindowBasisLayer>("WindowBasisLayer"),
    row<WindowTabPanel>("WindowTabPanel"),
    row<WindowTabButton>("WindowTabButton"),
    row<RewardPanel>("RewardPanel"),
    row<RewardPanelCell>("RewardPanelCell"),
    row<RivalryAvatarButton>("RivalryAvatarButton"),
    row<RivalryUnlockButton>("RivalryUnlockButton"),
    row<LoadableImage>("LoadableImage"),
    row<RivalryWindow>("RivalryWindow"),
    row<RivalryFaqCell>("RivalryFaqCell"),
    row<RivalryRankCell>("RivalryRankCell"),
    row<RivalryRatingCell>("RivalryRatingCell"),
    row<AvatarPanel>("AvatarPanel"),
    row<LoadingSpinner>("LoadingSpinner"),
    row<DropDownPanel>("DropDownPanel"),
    row<DropDownPanelCell>("DropDownPanelCell"),
    row<DropDownPanelButton>("DropDownPanelButton"),
    row<AcceptPolicyWindow>("AcceptPolicyWindow"),
    row<BarracksWindow>("BarracksWindow"),
    row<BarracksCell>("BarracksCell"),
    row<BarracksUnitButton>("BarracksUnitButton"),
    row<DialogWindow>("DialogWindow"),
    row<BuildingStatCell>("BuildingStatCell"),
    row<BuildingInfoWindow>("BuildingInfoWindow"),
    row<Hud>("Hud"),
    row<HudButton>("HudButton"),
    row<LabelIndicator>("LabelIndicator"),
    row<NotificationWindow>("NotificationWindow"),
    row<NotificationCell>("NotificationCell"),
    row<DailyQuestCell>("DailyQuestCell"),
    row<TimePanel>("TimePanel"),
    row<ArmyInfoWindow>("ArmyInfoWindow"),
    row<ArmyDescriptionCell>("ArmyDescriptionCell"),
    row<CampDescriptionCell>("CampDescriptionCell"),
    row<ExpeditionDescriptionCell>("ExpeditionDescriptionCell"),
    row<ArmyInfoCell>("ArmyInfoCell"),
    row<ArmyExpeditionCell>("ArmyExpeditionCell"),
    row<GeneralAvatar>("GeneralAvatar"),
    row<ArmyUnitCell>("ArmyUnitCell"),
    row<CampCaptureCell>("CampCaptureCell"),
    row<InventoryWindow>("InventoryWindow"),
    row<InventoryItemCell>("InventoryItemCell"),
    row<InventoryInfoWindow>("InventoryInfoWindow"),
    row<TeleportCoordinatesWindow>("TeleportCoordinatesWindow"),
    row<EditBox>("EditBox"),
    row<BufSmallView>("BufSmallView"),
    row<InventoryEditWindow>("InventoryEditWindow"),
};

// Shares the lookup between the tests and takes the rest from ViewTest. GoogleTest builds a new
// fixture for each test, so each one starts after `registerScreens()` with an empty running scene.
// The base destructor then calls `testScreen::expectNothingMissing()`, so a loader that runs into
// a new layout fault, a missing picture or a missing text fails its test even when the assertions
// in the body hold.
class LoaderTable : public ViewTest {
protected:
    // Gives a pointer to the loader and not a view, so a call takes two steps: dereference, then
    // call, as in (*loader)(). A null pointer is how the tests recognise a name that is not
    // registered. It is static because it reads nothing of the fixture.
    static const engine::LayoutRegistry::Loader* loaderOf(const char* name) {
        return engine::LayoutRegistry::instance().find(name);
    }
};

// Walks the table once and calls each loader twice. The two calls show that a loader makes a new
// object each time, where a single call could not tell a new view from one that is kept and handed
// out again. Both results then go through the row's own check, so the second view must be of the
// right class and unbound as well.
TEST_F(LoaderTable, EveryNameMakesANewViewOfItsClassEachTime) {
    // Collects the names seen so far. It serves twice: each insertion shows whether a name came
    // before, and the final size tells how many different names the table holds. It stores
    // strings, so equal names are found by their text and not by the address of the literal.
    std::set<std::string> names;
    for (const Row& entry : kRows) {
        // `insert` returns a pair whose second part is false when the set already held the name.
        // With "ShopView" in two rows, the first insertion gives true and the second false, and
        // the message names it. The loop goes on, since a repeated row can still be checked like
        // another.
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name << " is listed twice";
        const auto* loader = loaderOf(entry.name);
        // This has to stop the test, as the next lines call through the pointer. The rows after
        // the first unregistered name are therefore not looked at in that run, and neither is the
        // count at the end, so further failures may show once this name is registered.
        ASSERT_TRUE(loader) << entry.name << " is not registered";
        // Both views are made before either is looked at, with no frame between the two calls. The
        // pointers are borrowed: the test neither adds the views to the scene nor deletes them,
        // and it uses them only until the frame at the end of this pass.
        engine::Node* first = (*loader)();
        engine::Node* second = (*loader)();
        // Checks both results at once, because the row's check expects a real node. Without this,
        // a loader that returned null would be reported by the cast as making another class, which
        // would point to the wrong cause.
        ASSERT_TRUE(first && second) << entry.name;
        // Compares addresses, not contents. A loader that kept one view and returned it again
        // would give the same address twice and fail here, though both results would pass the
        // class check. Sharing one view would matter to a layout that uses the same class name in
        // two places, as a node has one place in the tree.
        EXPECT_NE(first, second) << entry.name;
        // An assertion that fails inside the check ends only the check, so the second view is
        // examined even when the first is of the wrong class. One wrong loader can thus be
        // reported twice under the same name.
        entry.check(first);
        entry.check(second);
        // Runs a frame after each name, through the fixture's `step`, which advances the clock and
        // steps the Director. It has to stay the last statement of the pass, after the final use
        // of `first` and `second`. With a frame for each row, a problem that shows only while
        // stepping comes up close to the name that caused it.
        driver_.advance(kFrameSeconds);
    }
    // Guards the table itself, as the loop cannot notice a row that is gone. Counting the set and
    // not the array means that a repeated row cannot make up for a lost one: if one row were
    // replaced by a copy of another, the array would still have 292 entries but the set 291. The
    // number has to change with each name added to or removed from kRows; it says nothing about
    // how many names the registry holds.
    EXPECT_EQ(names.size(), 292u);
}

// Makes one view for each listed name and requires that its content size differs from the
// window's. The list holds registered names and not class names, since each goes through
// `loaderOf`: "ProgressBar" is right here, though the table expects a ProgressBarView from it.
// What size a view has instead is left open.
TEST_F(LoaderTable, LayersWhoseInitOnlySucceedsAreNotSizedToTheWindow) {
    // Their layouts size them; the progress bars' and the slider's loaders go by shorter names.
    const char* const names[] = {"AdvancedWindow",
                                 "AdvancedWindowTab",
                                 "AlertBox",
                                 "AltarView",
                                 "ArmyCenterView",
                                 "ArmyDefenceView",
                                 "ArmyResultAnimationCannon",
                                 "ArmyResultAnimationSummary",
                                 "ArmyViewColumnCell",
                                 "ArmyViewTable",
                                 "BaseDescriptionTable",
                                 "BaseDescriptionView",
                                 "BrowserView",
                                 "BufCell",
                                 "BufInfoView",
                                 "BufsGrid",
                                 "BuildingDescriptionView",
                                 "BuildingEffects",
                                 "BuildingInfoNextBuildTable",
                                 "BuildingInfoView",
                                 "BuildingPopupMenuView",
                                 "CTFJoinView",
                                 "CavePrizeLayer",
                                 "CaveView",
                                 "CaveViewTable",
                                 "ChatViewFightLog",
                                 "ChatViewTable",
                                 "ChatViewUserInfo",
                                 "CheckBox",
                                 "MorwickClanRatings",
                                 "MorwickClanView",
                                 "MorwickClanViewFaq",
                                 "MorwickViewInfo",
                                 "MorwickViewRooms",
                                 "ClanCreateLayer",
                                 "ClanEditMenu",
                                 "ClanSearchLayer",
                                 "ClanSummaryTable",
                                 "CoordInputView",
                                 "DropBoxOpenView",
                                 "EndTutorialView",
                                 "GiveBlood",
                                 "GloryView",
                                 "InfoProgressBar",
                                 "InventoryCraftView",
                                 "InventoryInfoView",
                                 "InventorySellView",
                                 "InventoryView",
                                 "KnoweledgeView",
                                 "LoadingView",
                                 "MapCampInfo",
                                 "MapCampUserInfo",
                                 "MapTeleportView",
                                 "MapUserInfo",
                                 "NewBuildingLevelView",
                                 "NewLetterView",
                                 "NewRankView",
                                 "NewbiePack",
                                 "NewbiePackView1",
                                 "NewbiePackView2",
                                 "NewbiePackView3",
                                 "NewbiePackView4",
                                 "PlusMinusBar",
                                 "PostView",
                                 "PostViewLetterCellFightTable",
                                 "PostViewTable",
                                 "ProgressBar",
                                 "RatingTopList",
                                 "SettingView",
                                 "ShopInfoView",
                                 "SlideBar",
                                 "SocialAccountSelectView",
                                 "SpinnerComponent",
                                 "StatInfo",
                                 "TargetFindView",
                                 "TimeLayer",
                                 "TimeProgressBar",
                                 "UnitInfoView",
                                 "UpdateView",
                                 "UserDataView",
                                 "UserInfo",
                                 "WarehouseView",
                                 "WarehouseViewTable"};
    // Keeps the list from shrinking unnoticed, since the loop would simply pass over a name that
    // was dropped. It counts the entries of the array, so a name written twice counts twice,
    // unlike in the table test. Adding or removing a name means changing this number too.
    EXPECT_EQ(std::size(names), 83u);
    // Asked of the Director at run time because the screen is not fixed: `testScreen::open` sets
    // the frame size from the window options, and VORN_SIZE may change those. A size written out
    // here would compare with the wrong window as soon as the variable is set. One reading serves
    // for all the names, as nothing in the loop resizes the screen.
    const engine::Size window = engine::Director::instance().windowSize();
    for (const char* name : names) {
        const auto* loader = loaderOf(name);
        // Stops at a name that the registry does not know, before the call through the pointer. A
        // name that is renamed in the registry has to be renamed in this list as well as in kRows,
        // as neither list is derived from the other.
        ASSERT_TRUE(loader) << name;
        // One view for each name is enough here, as the table test already shows that repeated
        // calls give separate objects. The size is read straight after the loader returns, before
        // a parent, a layout or a frame could change it, so it is the size that creation alone
        // leaves.
        engine::Node* view = (*loader)();
        ASSERT_TRUE(view) << name;
        // If the window measured 1024 by 768, a view of just that size would fail, while one of 0
        // by 0 would pass. This is an EXPECT, so one run lists every name of the loop that comes
        // out as large as the window, and not only the first.
        EXPECT_NE(view->contentSize(), window) << name;
    }
    // A single frame after the loop, where the table test runs one for each name. All the listed
    // views are thus made before the scene steps again, and no size that the loop reads can have
    // been touched by a frame in between. The views are not used after this point.
    driver_.advance(kFrameSeconds);
}

// A layer that can be constructed but always refuses to initialise. It gives the loader an object
// that already exists when the failure comes, which is the case where something could be left
// behind. Being local to this file, it is known to the registry only once the test below adds it.
class FailingView : public engine::Layer {
public:
    // Returns false without calling the base class's init, so the failure does not depend on the
    // window, the assets or anything else that the fixture sets up.
    bool init() override { return false; }
};

// Follows a loader through its failure path: the object is constructed, its init returns false,
// and the loader must then return null and let go of the object. The count of live engine objects
// is compared before and after, because a null result alone would look the same if the object had
// stayed alive.
TEST_F(LoaderTable, AViewWhoseInitFailsLeavesNothing) {
    // `add` takes the class as a template argument and the name as text, and from then on the name
    // is found like that of a real view. The test does not take the entry out again. This does not
    // disturb the table test, which looks up only the names in kRows, and "FailingView" is not
    // among them.
    engine::LayoutRegistry::instance().add<FailingView>("FailingView");
    // Taken after the registration and right before the load, so that only the load lies between
    // the two readings. The scene and whatever else the fixture has made are in both numbers and
    // cancel out, which is why the test compares with this value and not with zero.
    const size_t before = engine::Object::liveCount();
    // The lookup gives a pointer to the loader, the star reaches the loader, and the last pair of
    // brackets calls it. The expectation is about the node that the call returns: a failed init
    // has to reach the caller as null, and not as a view that is only half set up.
    EXPECT_FALSE((*loaderOf("FailingView"))());
    // No frame runs between the load and this reading, so the object has to be gone when the
    // loader returns; one that waited for the next frame to be released would still be counted.
    // With 12 objects before, a view left over would make it 13. Adding a `driver_.advance` in
    // between would weaken the check, and could also change the count for other reasons.
    EXPECT_EQ(engine::Object::liveCount(), before);
}

// Makes three views that can all listen to the router and asks which of them has registered merely
// by being made. Only the city may have done so. The other two must come out of their loaders
// unregistered, although they have the listener's interface.
TEST_F(LoaderTable, OnlyTheCityRegistersWithTheRouter) {
    // The router is one shared object and not part of the fixture, so what a view registers there
    // is not tied to this test's scene. This is why the loop below both asks the router and tidies
    // up after itself.
    Router* router = Router::sharedInstance();
    for (const char* name : {"CityView", "MapView", "GuestCityView"}) {
        // The loader returns an engine::Node, but the router knows its listeners by another type.
        // A dynamic_cast can go from one base of an object to another through the object's real
        // class, which a static_cast between unrelated bases cannot. It gives null if the class is
        // no listener, and also if the loader returned null.
        auto* view = dynamic_cast<Router::RouterListener*>((*loaderOf(name))());
        // Holds for all three names, so it also states that the map and the guest city are
        // listeners by type. Without it, a class that lost the interface would pass a null pointer
        // to the router, and the expected "not registered" could come true for the wrong reason.
        ASSERT_TRUE(view) << name;
        // One line covers both outcomes, as the right side is true for "CityView" and false for
        // the other two. The name is made a std::string first because == between two char pointers
        // would compare addresses and not text. The message gives the name, which tells whether a
        // registration was missing or one too many.
        EXPECT_EQ(router->hasListener(view), std::string(name) == "CityView") << name;
        // Comes after the question, since removing first would make the answer false for the city
        // too. It is called for all three views, so a map or guest city that did register against
        // the expectation is taken out as well. The removal stands inside the loop, so each
        // listener is gone before the next view is made, and the shared router keeps none of them
        // for the tests that follow.
        router->removeListener(view);
    }
}

}  // namespace
