#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "static.pb.h"

#include "engine/layout/Binder.h"
#include "logic/content/FileDeliveryObserver.h"
#include "logic/model/army/ArmyCenterProtocol.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/model/window/RootView.h"
#include "screens/city/HudClearance.h"
#include "screens/map/MapStates.h"

class ActionButtonHud;
class BuildingPopupMenuView;
class ChatButton;
class Client;
class EventButtonHud;
class FileDelivery;
class InvaderMapViewDelegate;
class MapArmyMarch;
class MapLocationView;
class MapTeleportView;
class NotificationTroll;
class ResourcePanelView;
class SettingTopPanel;
class SettingTopPanelController;
class ShopWindow;
class SquareButtonHud;
class StaticData;
class UserPanel;

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

namespace pb::army {
class Army;
}

/// The world-map scene, built from the layout "screenMap". It shows one jar of 10 x 10 cells through a pan-and-zoom
/// camera: the background and decor, the locations with their labels, the invaders and the marching armies, under a
/// HUD. It owns one instance of every map state and hands the camera's input to the current one.
class MapView : public MapState,
                public MapStates,
                public engine::LayoutOwner,
                public RootView,
                public PostOfficeProtocol,
                public InventoryUpdateProtocol,
                public mclient::ArmyCenterProtocol,
                public FileDeliveryObserver {
public:
    /// A position on the background, in its pixels: x, then y.
    using PixelKey = std::pair<int, int>;
    using ObjectList = std::map<PixelKey, engine::Ref<MapLocationView>>;

    /// The tags of the compass arrows, 1000 plus the direction.
    enum CompassTag { kArrowTop = 1001, kArrowBottom = 1002, kArrowLeft = 1004, kArrowRight = 1008 };

    /// The bare scene, for its layout's loader. Null when it cannot be initialised.
    static MapView* create();
    /// The scene that is the root view, or null.
    static MapView* current();

    MapView();
    ~MapView() override;

    // States (MapView.cpp).

    /// Leaves the current state and enters `next`, also when they are the same.
    void setState(MapState& next);
    /// An unregistered state stands for the look state.
    void setState(MapStateId id) { setState(getStateOrLook(id)); }
    MapState& getCurrentState() const { return *currentState_; }
    bool isInState(MapStateId id) const { return currentState_ == getState(id); }
    void returnToLookState() override { setState(getStateLook()); }

    // Where the next drawn jar is centred (MapView.cpp).

    /// A global cell. Forgets a pending object.
    void goToPosition(engine::Point cell);
    /// "cave" or "home", as `objectPositionByStatment` reads it.
    void goToObject(std::string statement) { pendingStatement_ = std::move(statement); }
    /// With `show`, the drawn jar opens the teleport to the cell it is centred on, once.
    void setShowTeleportOnStart(bool show);
    bool getShowTeleportOnStart() const { return showTeleportOnStart_; }
    void setShowTeleport(bool show) { backKeyLocked_ = !show; }

    // The jar and its background (MapViewJar.cpp).

    /// Clears the map and asks for the background of the client's jar.
    void onUpdateJarModel();
    void handleDeliveryComplete(std::shared_ptr<FileDeliveryData> record) override;
    void handleDeliveryFail(std::shared_ptr<FileDeliveryData> record) override;
    /// The drawn map in layer points.
    engine::Size getPixelSize() const { return pixelSize_; }
    /// Background pixels times this are layer points.
    float getMapScale() const { return mapScale_; }
    const ObjectList& getObjectList() const { return objectList_; }
    const std::vector<engine::Ref<MapTeleportView>>& getTeleportViews() const { return teleportViews_; }
    const std::vector<go::CityPoint>& getFreeCityPoints() const { return freeCityPoints_; }
    LayerPanZoom* getPanZoomLayer() const { return panZoomLayer_; }
    engine::Node* getObjectLayer() const { return objectLayer_; }
    engine::Node* getLabelLayer() const { return labelLayer_; }
    MapArmyMarch* getArmyMarch() const { return armyMarch_; }
    InvaderMapViewDelegate* getInvaderDelegate() const { return invaderDelegate_; }
    /// The location or invader tapped last.
    int64_t getSelectedObjectId() const { return selectedObjectId_; }
    void setSelectedObjectId(int64_t id) { selectedObjectId_ = id; }

    // The camera, the compass and places on the map (MapViewCamera.cpp).

    /// A point of the camera layer: the object's top middle, or the zero point when there is none.
    engine::Point objectPositionByStatment(const std::string& statement);
    /// Whether the player's city lies in the shown jar.
    bool isMyMap() const;
    void lookToInvader();
    void onCaveButtonPress(engine::Object* sender = nullptr);
    void returnToCity();
    void onCityClick() { returnToCity(); }
    void onCompassPress(engine::Object* sender);
    /// Lights the arrows of the edges that are near, moves the arrows and the owl off the places and labels under
    /// them, and shows the cell under the middle of the screen.
    void compassArrowCorrection();
    void setBtnEnable(engine::Node* node);
    void setBtnDisable(engine::Node* node);
    void menuCloseCallback(engine::Object* /*sender*/) {}

    void onClicked(LayerPanZoom* layer, engine::Point point, int taps) override;  // MapViewLocations.cpp
    void onMoved(LayerPanZoom* layer, engine::Point point) override;
    void onTouchBegan(LayerPanZoom* layer, engine::Point point) override;
    void onMoveEnd(LayerPanZoom* layer, engine::Point point) override;
    void onScaleChange(LayerPanZoom* layer, float scale) override;
    void backKeyPressed() override;

    // Locations, labels and the invader popup (MapViewLocations.cpp).

    void onChangeLocation(const cm::Location& location, cm::ActionType action) override;
    void updateInvaderHealth(int64_t invaderId);
    void onAttackInvaderClick();
    void onReviewInvaderClick();
    void showAttackWindowInvaderArmy(int64_t invaderId, std::shared_ptr<pb::army::Army> army);
    void closePopupInvader();
    void disconnectPopupInvaderSignals();
    /// Stands the popup, laid out already, above all that the place shows on the map, its label too, so that the
    /// player sees what the menu belongs to; where the window leaves no room there, beside it, else under it, and
    /// where no side is free the camera moves the place until one is.
    void placeMenuBy(const engine::Node& place);
    /// Where the popup stands by the place, what it covers there of the place, the HUD and the places around, and all
    /// that the place shows; none where the place shows nothing.
    struct MenuSpot {
        engine::Point at;
        std::tuple<float, float, float> cost;
        engine::Rect shown;
    };
    std::optional<MenuSpot> menuSpotBy(const engine::Node& place);
    void makeRoomForMenu(const engine::Node& place);
    /// Moves the camera the least way that brings a place partly off the screen whole into view; false when it stays.
    bool bringIntoView(const engine::Rect& shown);
    /// Where the popup stands on the screen.
    engine::Rect menuArea() const;
    /// Moves the camera, as far as the jar lets it, so that the place, and its menu where `withMenu`, stand beside the
    /// alert on top rather than under it, clear of the HUD where the window leaves room; `also` where it leaves room
    /// for that too.
    void keepBesideAlert(const engine::Node& place, bool withMenu, const engine::Node* also = nullptr);
    /// Keeps the typed cell that a refusal has moved aside named under the compass while the refusal stands, and brings
    /// it back to the middle once the refusal is answered.
    void keepTypedCellNamed(engine::Point cameraBefore, engine::Point cell);

    // The HUD and the notices (MapViewHud.cpp).

    void onUpdateArmyIndicator();
    void updateIndicatorInventory();
    void onPostChanged() override;
    void updateDailyEventButtonCounter();
    void connectDailyEventModelSignal();
    void disconnectDailyEventModelSignal();
    void initHudButton();
    void prepareForDestroyHudButton();

    void openInventory();
    void showArmy();
    void onArmyClick() { showArmy(); }
    void showPost();
    void openThief();
    void openChat();
    void showDailyEventWindow();
    void onAttackNotificationPress();
    void onNotificationsPress();
    void onCoordPress();
    void onChangeNickClick();
    void onAuthorizationButtonPress();

    void onDefeatVictoryButtonPress();
    void onOpenNewbieClick();
    void onDefenceClick();
    void onDailyNoticePress();
    void onAdventuresNoticePress();
    void onExpeditionPress();
    void onExpeditionsCountPress();
    void onCampCapturedNoticePress();
    void onCampBesiegedNoticePress();
    void onFacebookButtonClick();
    void onVKClubNoticeClick();
    void onVKPlatformClubNoticeClick();
    void onFriendClicksClick();
    void onClanChestButtonClick();
    void onClanGiftNoticePress();
    void onPortalNoticePress();
    void onWalkersClickNoticePress();
    void onCtfeventNoticePress();
    void onMorwickTimeNoticePress();
    void onMorwickWinNoticePress();

    void openShop();
    void closeShop();
    /// A button tagged with gold, ore or wood buys a pack of it; any other sender opens the bank.
    void onShopResClick(engine::Object* sender = nullptr);
    /// Whether the player has fewer diamonds than that, in which case the bank is offered.
    bool noMoneyNoHoney(int diamonds);
    void onNoMoneyNoHoney(int tag);
    void onFirstDonateClick();
    void alertHandler(int tag);
    void onCurrentUserUpdate(const GameServer::rttiMsg& envelope);
    /// The rank's window, which confirms the rank, and so has its prize paid, as it opens.
    void openNewRank();
    /// Opens the rank's window that waited for the alert over the map, once that has been answered.
    void openRankAfterAlert(float seconds);
    void onVKEvent(int type);

    // Jar, army centre and inventory events.

    void onChangeProcesses(Building* building) override;
    void onFinishCampCounterUpdate(int finishedCamps) override;
    void onArmyUpdate(mclient::Army* army) override;
    void onArmyAdd(mclient::Army* army) override;
    void onArmyRemove(mclient::Army* army) override;
    void onAddItem(InventoryModel* item) override;
    void onChangeItems() override;
    void onMessageRecived(int requestNumber, const GameServer::rttiMsg& envelope) override;

    // Layout members.

    engine::Button* getButtonCoord() const { return coordButton_; }
    ChatButton* getBtnChat() const { return chatButton_; }
    engine::Node* getNodeScreenCenter() const override { return nodeScreenCenter_; }
    engine::Layer* getButtomRightLayer() const { return buttomRight_; }
    engine::Layer* getRightLayer() const { return right_; }
    engine::Node* getBottomScreenCenter() const { return bottomScreenCenter_; }
    ResourcePanelView* getResPanel() const { return resPanel_; }
    /// What a window keeps clear of: the counters above it, and the buttons along the foot of the screen.
    hudClearance::Surround getHudAround() const;
    /// Closes the plate's menu, and keeps the window clear of the HUD.
    void placeWindow(engine::Node& window) override;
    engine::Layer* getNoticeLayer() const { return noticePanelSize_; }
    NotificationTroll* getNotificationTroll() const { return notificationTroll_; }
    SquareButtonHud* getArmyButton() const { return armyButton_; }
    ActionButtonHud* getCityButton() const { return cityButton_; }
    BuildingPopupMenuView* getBuildingMenu() const { return buildingMenu_; }
    UserPanel* getCurrentUserPanel() const { return currentUserPanel_; }
    engine::Label* getLabelJarCoordinates() const { return labelJarCoordinates_; }

private:
    /// The key of a background pixel in the table of location depths, as the data's makers compute it, with 32-bit
    /// wrapping.
    static int64_t depthKey(int x, int y);

    bool init() override;
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    // The HUD's part of loading (MapViewHud.cpp): the resource bar, the player panel and the chat button first; the
    // notice panel, the notices and the HUD buttons last.
    void initHudPanels();
    void initHudNotices();
    /// The offer to sign in to Facebook, which can start the sign-in at once.
    void offerSocialAccount(bool autoLogin);

    void onTeleport(const GameServer::rttiMsg& envelope);
    /// The city cannot move while a raid is on its way: Yes leads to the garrison, where the coming fight is met.
    void refuseTeleportForRaid();
    /// A code activated from the mail on the map says what it brought, as it does in the city.
    void onUsePromoCode(const GameServer::rttiMsg& envelope);
    void onNewChatMessage() {}
    void onJarData(const GameServer::rttiMsg& envelope);
    void onArmyEdit(int requestNumber, const GameServer::rttiMsg& envelope);

    // MapViewJar.cpp.
    void drawJar(const go::VersionData& background);
    /// A failed or unusable background: it leaves the cache, and the map the screen.
    void failJar();
    void addGround(const std::string& tileName);
    void addDecor(const go::TmxData& background);
    void addTeleportMarkers();
    /// Asks to move the city to the free land of the target cell, or says why it cannot move there.
    void askTeleportChoice();
    void openTeleportChoice(float seconds);
    void addArmyMarch(const go::TmxData& background);
    void centreOn(engine::Point layerPoint);
    /// The layer point of a background pixel.
    engine::Point pointOfPixel(double x, double y) const;

    // MapViewCamera.cpp.
    void setBntEnableAnimation(engine::Button* button, bool lit, float /*unused*/);
    /// Slides the compass arrows along their edges, and the owl's notices down the right side, to the nearest spot
    /// where they hide no place and no label, and keep clear of the HUD.
    void keepEdgeSpotsOffPlaces();
    /// Where the HUD's counters, plate, panels and buttons stand, but for the compass arrows and the owl.
    std::vector<engine::Rect> hudBoxes() const;
    /// Places the owl anew when it comes out or its notices change, which no move of the camera tells.
    void followOwl(float seconds);
    /// A zoom moves the camera after it tells the new scale: what depends on the camera is read again once it stands.
    void afterZoom(float seconds);
    /// Hides the compass while a window or alert is open over the map, and brings it back when the last one goes.
    void coverCompass(float seconds);
    /// The global cell under the middle of the window.
    engine::Point centreCell() const;
    /// How far into the window the HUD along the arrow's edge reaches: the counters and the plate at the top, the bar
    /// at the foot, the columns of buttons at the sides.
    float hudDepthAt(int arrow) const;
    /// The camera's position with the jar's edge on the arrow's side where the HUD along that edge of the window ends,
    /// and on the other axis as near the given position as shows no land beyond the jar; a jar smaller than the
    /// window stands in its middle.
    engine::Point positionAtEdge(int arrow, engine::Point position) const;
    /// A walk of the compass to the next jar: the jar that it left, by which arrow, and the camera there.
    struct CompassWalk {
        int jarX;
        int jarY;
        int arrow;
        engine::Point position;
        float scale;
        float jarHeight;
    };
    /// Places the camera on a jar that the compass walked to.
    void showWalkedJar(const CompassWalk& walk);

    Client* client_ = nullptr;
    const StaticData* staticData_ = nullptr;
    engine::Ref<LayerPanZoom> panZoomLayer_;
    engine::Ref<engine::Node> objectLayer_;
    engine::Ref<engine::Node> labelLayer_;
    engine::Ref<MapArmyMarch> armyMarch_;
    float mapScale_ = 1;
    engine::Size pixelSize_;
    std::map<int64_t, int> zOrderByPosition_;
    ObjectList objectList_;
    std::map<PixelKey, engine::Ref<engine::Node>> labelList_;
    std::vector<go::CityPoint> freeCityPoints_;
    std::vector<engine::Ref<MapTeleportView>> teleportViews_;
    engine::Point targetCell_;
    std::string pendingStatement_;
    std::string lastTmxFileName_;
    std::shared_ptr<FileDelivery> fileDelivery_;
    int64_t selectedObjectId_ = 0;
    bool initialLoad_ = false;
    bool backKeyLocked_ = false;
    bool showTeleportOnStart_ = false;
    bool teleportChoicePending_ = false;
    /// Whether the jar being drawn has put a location in the middle.
    bool cameraCentred_ = false;
    /// The walk to the jar being drawn: the jar is shown from the edge by which it was entered.
    std::optional<CompassWalk> walking_;
    /// The walk that brought the camera to the jar shown, so that the arrow back shows the view it began from.
    std::optional<CompassWalk> walkedFrom_;
    /// Whether a window or alert over the map hides the compass.
    bool compassCovered_ = false;
    /// The coordinates typed for a teleport, whose cell a refusal has moved out from under it, and where the camera
    /// stood on that cell before.
    struct TypedCellAside {
        engine::Point camera;
        engine::Point cell;
    };
    std::optional<TypedCellAside> typedCellAside_;
    /// A rank came while an alert stood over the map.
    bool rankWaitsForAlert_ = false;
    /// Where a compass arrow or the owl stands in the layout, and the way along which it may give way to a place.
    struct EdgeSpot {
        engine::Node* node;
        engine::Point home;
        engine::Point along;
        float reach;
        bool bothWays;
        /// The steps that it may take from home, nearest first.
        std::vector<engine::Point> ways;
    };
    std::vector<EdgeSpot> edgeSpots_;
    /// What the owl showed when it was placed last, as it stood to the owl.
    engine::Rect owlShown_;

    MapState* currentState_ = nullptr;
    bool destroying_ = false;
    /// Keeps the views of the jar's invaders.
    engine::Ref<InvaderMapViewDelegate> invaderDelegate_;
    std::unique_ptr<SettingTopPanelController> settingTopPanelController_;
    engine::Weak<ShopWindow> shopWindow_;
    /// The models of the resource purchases that were started here.
    std::vector<engine::Ref<engine::Object>> resourceShopItems_;

    // Layout members: the scene's descendants, and so alive as long as it is.
    ChatButton* chatButton_ = nullptr;
    engine::Button* coordButton_ = nullptr;
    BuildingPopupMenuView* buildingMenu_ = nullptr;
    engine::Button* buttonTop_ = nullptr;
    engine::Button* buttonButtom_ = nullptr;
    engine::Button* buttonLeft_ = nullptr;
    engine::Button* buttonRight_ = nullptr;
    engine::Button* buttonTopGreen_ = nullptr;
    engine::Button* buttonButtomGreen_ = nullptr;
    engine::Button* buttonLeftGreen_ = nullptr;
    engine::Button* buttonRightGreen_ = nullptr;
    engine::Label* labelJarCoordinates_ = nullptr;
    engine::Node* bottomScreenCenter_ = nullptr;
    UserPanel* currentUserPanel_ = nullptr;
    ResourcePanelView* resPanel_ = nullptr;
    engine::Node* nodeScreenCenter_ = nullptr;
    engine::Layer* right_ = nullptr;
    engine::Layer* buttomRight_ = nullptr;
    engine::Layer* noticePanelSize_ = nullptr;
    NotificationTroll* notificationTroll_ = nullptr;
    SquareButtonHud* inventoryButton_ = nullptr;
    SquareButtonHud* armyButton_ = nullptr;
    SquareButtonHud* postButton_ = nullptr;
    ActionButtonHud* cityButton_ = nullptr;
    ActionButtonHud* thiefButton_ = nullptr;
    SettingTopPanel* settingTopPanel_ = nullptr;
    EventButtonHud* dailyEventButton_ = nullptr;
};
