#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/base/Signal.h"
#include "engine/layout/Binder.h"
#include "logic/model/army/ArmyCenterProtocol.h"
#include "logic/model/window/RootView.h"
#include "screens/army/defence/CityArmyDefence.h"
#include "screens/city/CityStates.h"

class AnimationMovingView;
class AnimationNetModel;
class City;
class CityHud;
class CityNotices;
class CityTerrain;
class MapObjectView;
struct TutorialNodeFilter;

namespace engine {
class Button;
}

/// The scene of the player's city, built from the layout "screenCity". It keeps the ground, the views of buildings and
/// walkers and the HUD, and hands input and the model's events to its current state.
class CityView : public CityState,
                 public CityStates,
                 public engine::LayoutOwner,
                 public RootView,
                 public mclient::ArmyCenterProtocol,
                 public CityArmyDefence {
public:
    /// The bare scene, for its layout's loader.
    static CityView* create();
    /// The scene that is the root view, or null.
    static CityView* current();

    CityView();
    ~CityView() override;

    /// Leaves the current state and enters `next`, also when they are the same.
    void setState(CityState& next);
    /// An unregistered state stands for the look state.
    void setState(CityStateId id);
    void returnToLookState() override { setState(CityStateId::Look); }
    CityState* getCurrentState() const { return currentState_; }
    bool isInState(CityStateId id) const { return currentState_ == getState(id); }
    /// Emitted after the new state's `onIn`.
    engine::Signal<CityState*> stateChangedSignal;

    LayerPanZoom* getZoomedLayer() const { return zoomedLayer_; }
    /// Holds the views of the buildings, tagged with their ids, and of the walkers.
    engine::Layer* getObjectLayer() const { return objectLayer_; }
    /// The parents of the states' windows.
    engine::Node* getNodeScreenCenter() const override { return nodeScreenCenter_; }
    engine::Node* getBottomScreenCenter() const { return bottomScreenCenter_; }
    engine::Node* getContextMenuParent() override { return this; }
    /// Under the counters, and above the bottom bar where the screen holds the window there.
    void placeWindow(engine::Node& window) override;
    /// Closes the menu of the player's plate, as a window or a screen of the city comes up.
    void closePlateMenu();
    CityHud& getHud() const { return *hud_; }

    // The ground and what stands on it (CityViewBuildings.cpp).

    CityTerrain& getTerrain() const { return *terrain_; }
    /// The cells that the walkers of the city may step on.
    const AnimationNetModel& getWalkModel() const { return *walkModel_; }
    /// Shows the free tiles of the terrains whose bits are in the mask, and hides the others.
    void showGrid(int mask);
    /// These two free and occupy the view's footprint on one terrain.
    void addGridTiles(int terrain, const MapObjectView* view);
    void removeGridTiles(int terrain, const MapObjectView* view);
    /// The view of the city's first building of the type, or null.
    CityBuildingView* getBuildingView(int64_t typeId) const;
    /// The front-most building under a point of the zoomed layer, or null.
    CityBuildingView* getBuildingViewAt(engine::Point point) const;
    void scrollToBuilding(const Building& building);
    /// Moves the camera the least way that brings a building partly off the screen whole into view, clear of the HUD's
    /// buttons, as far as the town reaches.
    void bringIntoView(const CityBuildingView& view);

    // Opening windows and leaving the city (CityViewNavigation.cpp).

    void showArmy();
    void onAttackNotificationPress();
    void showDefence();
    void onDefenceClick() { showDefence(); }
    /// The slots in front of the city show the defence army's columns; without one they keep what they showed.
    void updateDefenceArmy();
    void openThief() { setState(CityStateId::Thief); }
    void showQuests() { setState(CityStateId::Quest); }
    void showContextActions() { setState(CityStateId::ContextAction); }
    void openTavern() { setState(CityStateId::Tavern); }
    void openMarket() { setState(CityStateId::Market); }
    void showTournament() { setState(CityStateId::Ratings); }
    void showLogin() { setState(CityStateId::Login); }
    void onFriendsButtonPress() { setState(CityStateId::Glory); }
    void onNotificationsPress() { setState(CityStateId::Notifications); }
    void onDefeatVictoryButtonPress();
    void showPostPromocodes();
    void onChangeNickClick();
    void onFacebookAuth();
    void openChat();
    void openShopSection(int section);
    void openShopSpecial();
    void openShopDecor();
    void openShopShield();
    void openShopBank();
    void onOpenCityAltar(int tab = -1);
    void openConqAltar(int tab);
    void openAltar(int tab);
    void showSpecialEventWindow();
    void onGuild();
    void onGuildChest();
    void showNews();
    static void showDailyEventWindow();
    void showMap();
    void onCaveButtonPress();
    /// A button tagged with gold, ore or wood offers to fill that store; any other sender opens the bank.
    void onShopResClick(engine::Object* sender);
    /// Whether the player has fewer diamonds than that, in which case the bank is offered.
    bool noMoneyNoHoney(int amount);

    // Guidance to buildings (CityViewGuidance.cpp).

    /// The tags of `onReleaseWorker`.
    enum WorkerTag { kSuggestWorker = 4, kWorkerConfirmed = 12 };

    void needUpgradeStorage(cm::Resource resource);
    /// Suggests how to get a free worker, and takes the answer to that suggestion.
    void onReleaseWorker(int tag = kSuggestWorker, engine::Object* object = nullptr);
    void addWorkpeople();
    void showBarrack();
    void showTemple();

    // What pressing a notice does (CityViewNotices.cpp).

    using NoticeHandler = void (CityView::*)();
    /// By `NoticeType`.
    static const std::map<int, NoticeHandler>& noticeHandlers();

    void onFacebookButtonClick();
    void onFriendClicksClick();
    void onClanChestButtonClick() { onGuildChest(); }
    void onDailyNoticePress();
    void onExpeditionPress();
    void onExpeditionCountPress();
    void onAdventuresNoticePress();
    void onPortalNoticePress();
    void onWalkersClickNoticePress();
    void onCampCapturedNoticePress();
    void onCampBesiegedNoticePress() { onCampCapturedNoticePress(); }
    void onMorwickTimeNoticePress();
    void onMorwickWinNoticePress();
    void onClanGiftNoticePress() { setState(CityStateId::Clan); }
    void onCtfeventNoticePress();
    void onVKClubNoticePress();
    void onVKPlatformClubNoticePress();

    // What the city offers by itself (CityViewPrompts.cpp).

    static bool needShowNews();
    /// True once for each event.
    static bool needShowSpecialEvent();
    void showSale();
    void showSocialSpam();
    /// The newbie pack and the first-purchase offer open after a while in the look state.
    void scheduleDelayedOffers();
    void cancelDelayedOffers();
    void showNewbie();
    void showFirstDonate();
    void onOpenNewbieClick();
    void onFirstDonateClick();
    void checkTournamentAvailability();

    // Input and events, most of which go on to the current state (CityViewEvents.cpp).

    void touchesBegan(const engine::TouchList& touches) override;
    void touchesMoved(const engine::TouchList& touches) override;
    void touchesEnded(const engine::TouchList& touches) override;
    void touchesCancelled(const engine::TouchList& touches) override;
    void backKeyPressed() override;
    void onClicked(LayerPanZoom* layer, engine::Point point, int tapCount) override;
    void onMoved(LayerPanZoom* layer, engine::Point point) override;
    void onTouchBegan(LayerPanZoom* layer, engine::Point point) override;
    void onMoveEnd(LayerPanZoom* layer, engine::Point point) override;
    void onSelectBuilding(CityBuildingView* view) override;
    void onSetBuilding(CityBuildingView* view) override;
    void onMoveBuilding(CityBuildingView* view) override;

    void onArmyUpdate(mclient::Army* army) override;
    void onArmyAdd(mclient::Army* army) override;
    void onArmyRemove(mclient::Army* army) override;

    void onLogined() override;
    void onCurrentUserUpdate() override;
    void onAchievementUpdate(go::AchievementCounter counter) override;
    void updateByServerTime(int64_t serverTimeMs) override;
    void onAnimationUpdate() override;
    void onResAmountChange(cm::Resource resource, int64_t amount) override;
    void onMaxResAmountChange(cm::Resource resource, int64_t maximum) override;
    void onWorkerCountChange(int cityId) override;
    void onGarrisonCountChange(int cityId, int camps) override;
    void onFinishCampCounterUpdate(int finishedCamps) override;
    void onBuildingsList(const BuildingList& buildings) override;
    void onBuildingAdd(Building* building) override;
    void onBuildingUpdate(Building* building) override;
    void onBuildingRemove(Building* building) override;
    void onChangeProcesses(Building* building) override;
    void onRequestBuildingUpdate(int cityId, int buildingId, cm::ErrorCodes code, bool finished) override;
    void onRequestCBPlace(const proto::CBPlaceBuilding_in& request, cm::ErrorCodes code) override;
    void onRequestCBPlace(int cityId, int buildingId) override;
    void onRequestCBSpeedUp(int cityId, int buildingId, cm::ErrorCodes code) override;
    void onRequestCBRemove(int cityId, int buildingId, cm::ErrorCodes code) override;
    void onExchange(int cityId, cm::Resource resource, int64_t count, cm::ErrorCodes code) override;
    void onFightEnd(const proto::FightEnd_ntfc_task& fight) override;
    void onFakeServerCollision(Router::FakeServerMessage code) override;

private:
    void onDefenceSlotPress(engine::Object*, int) { onDefenceClick(); }
    enum AlertTag { kFacebookPage = 10, kQuit = 12, kJoinGameClub = 123, kJoinPlatformClub = 124 };

    bool init() override;
    void initGround();
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void lookAtCentre();
    void leaveState();
    void passNodeToTutorial(TutorialNodeFilter filter, engine::Ref<engine::Node>& node);

    CityBuildingView* findBuildingView(int buildingId) const;
    /// Fills the walk model again from the city's ground and the buildings that stand on it.
    void rebuildWalkModel();
    engine::Ref<engine::Touch> touchAt(engine::Point point) const;
    bool collectFromWalkerAt(engine::Point point);
    bool openFinishedCraftAt(engine::Point point);
    void removeProcessMark(const Building& building);
    void announceInstantStep(int cityId, int buildingId);

    void openPost(int tab);
    void openThiefTab(int tab);
    void openAltarOf(Building* altar, int mode, int tab);
    void openBuildingInfo(int buildingId);
    void openSocialOffer(bool autoLogin);
    void onNoMoneyNoHoney(int tag);
    void onBuildClick(engine::Button* button);
    void onBloodButtonPress() {}

    void suggestWorker();
    void offerSpeedUp(const Building& building);

    void alertHandler(int tag);

    void queueProgressPrompts();
    void queueFirstEntryPrompts();
    void queueNewsAndEventPrompts();
    void onTournamentAnswer(int tag);
    void onNewChatMessage() {}
    void onUsePromoCode(const GameServer::rttiMsg& envelope);
    void onUpdatePromoCode(const GameServer::rttiMsg& envelope);
    /// The garrison's window closes as it sends, so the city tells why the server refused it, with the game's text for
    /// the code. A refusal for want of a free army has the reply's own banner already.
    void onArmyOrder(const GameServer::rttiMsg& envelope);

    static inline bool _firstEnter = true;

    /// The city that the scene listens to. A login replaces the client's.
    engine::Ref<City> city_;
    CityState* currentState_ = nullptr;
    /// Whether the current state has had its `onIn` and not yet its `onLeave`.
    bool stateEntered_ = false;
    bool destroying_ = false;
    /// Set while the city replays its buildings to the new scene.
    bool initialInform_ = false;

    engine::Ref<LayerPanZoom> zoomedLayer_;
    engine::Ref<engine::Layer> objectLayer_;
    engine::Ref<engine::Node> nodeScreenCenter_;
    engine::Ref<engine::Node> bottomScreenCenter_;
    std::unique_ptr<CityTerrain> terrain_;
    std::unique_ptr<CityHud> hud_;
    std::unique_ptr<CityNotices> notices_;
    engine::Ref<AnimationNetModel> walkModel_;
    std::map<int, engine::Ref<AnimationMovingView>> walkerViews_;
    /// The models of the resource purchases that were started here.
    std::vector<engine::Ref<engine::Object>> purchases_;
};
