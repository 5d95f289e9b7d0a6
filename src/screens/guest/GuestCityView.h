#pragma once

#include <map>
#include <memory>
#include <string>

#include "map_command.pb.h"

#include "engine/base/Color.h"
#include "engine/layout/Binder.h"
#include "logic/model/window/RootView.h"
#include "logic/net/Router.h"
#include "screens/army/defence/CityArmyDefence.h"
#include "ui/widget/LayerPanZoom.h"

class ActionButtonHud;
class ArmyAttackView;
class AnimationMovingView;
class AnimationNetModel;
class ArmyViewColumnCell;
class ChatButton;
class ChatView;
class EventButtonHud;
class NickChangeView;
class ResourceBar;
class SettingTopPanel;
class SettingTopPanelController;
class ShopWindow;
class TargetFindView;
class UserPanel;

namespace engine {
class Button;
class Label;
class NineSlice;
class Sprite;
}  // namespace engine

namespace mclient {
class Army;
}

/// The scene of another player's city, built from the layout "screenGuestCity": the owner's buildings and walkers on
/// the ground, the owner's stores, columns and win rates, and the buttons from which the visitor scouts the columns,
/// attacks or captures the city. A tap on the ground reaches only the walkers.
class GuestCityView : public Router::RouterListener,
                      public LayerPanZoomDelegate,
                      public engine::LayoutOwner,
                      public CityArmyDefence,
                      public RootView {
public:
    static constexpr int kColumns = 4;
    /// The tags of the answers to the scouting alerts.
    enum AlertTag { kBuyColumnsTag = 4, kShopTag = 5 };

    static GuestCityView* create();
    /// The scene that is the root view, or null.
    static GuestCityView* current();

    GuestCityView();
    ~GuestCityView() override;

    /// Hides where the city is: the attack window leaves out its place and the map opens around the own city.
    void setAnonymMode(bool anonymous) { anonymous_ = anonymous; }
    bool getAnonymMode() const { return anonymous_; }
    /// The attack panel shows in attack mode, unless the owner is a social friend or a clan mate.
    void setAttackMode(bool attack);
    bool getAttackMode() const { return attackMode_; }
    /// Whether the visitor's clan is the owner's.
    bool isFromMyClan() const;

    void showMap();
    void returnToHome();
    /// The army centre on its captured-camps tab.
    void onArmyCampsClick();

    /// Fills the columns, the guest army and the defence slots from the owner's units.
    void scout();
    void updateDefenceUnit(int index, const pb::unit::Unit& unit);
    void alertHandler(int tag, engine::Object* sender);
    /// Open the attack window on the city, to raid it or to capture it.
    void onAttackButtonPress();
    void onCapAttackClick();

    /// Closes the target finder and the windows of the middle, and opens the shop on its resources.
    void onShopResClick();
    void openShop();
    void closeShop();
    void openChat();
    void closeChat();
    void openThief();
    void closeThief();

    engine::Node* getNodeScreenCenter() const override { return nodeScreenCenter_; }
    /// Under both plates and the owner's counters, and above the buttons at the foot of the screen, as the city's
    /// windows.
    void placeWindow(engine::Node& window) override;
    void backKeyPressed() override;

    void onClicked(LayerPanZoom* layer, engine::Point point, int tapCount) override;
    void onMoved(LayerPanZoom*, engine::Point) override {}
    void onTouchBegan(LayerPanZoom*, engine::Point) override {}
    void onMoveEnd(LayerPanZoom*, engine::Point) override {}

    /// The visited city as the last good reply had it; empty before.
    const go::GuestCity& getCity() const { return city_; }
    bool isCityLoaded() const { return cityLoaded_; }
    /// Built with the city; null before.
    mclient::Army* getGuestArmy() const { return guestArmy_; }
    /// The windows open over the city, or null.
    ArmyAttackView* getAttackView() const { return attackView_; }
    ChatView* getChatWindow() const { return chatWindow_; }
    TargetFindView* getTargetFinder() const { return thiefWindow_; }
    ArmyViewColumnCell* getColumnCell(int index) const;
    engine::Layer* getObjectLayer() const { return objectLayer_; }
    LayerPanZoom* getZoomedLayer() const { return zoomedLayer_; }
    /// The walls and gates of the defence line that the attack window draws, at the levels of the city's own.
    std::vector<go::Building> defenceLine() const;

private:
    bool init() override;
    void initGround();
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void initHud();

    void onGuestCity(const GameServer::rttiMsg& envelope);
    void loadCity();
    void fillStores();
    void fillPanels();
    void buildGuestArmy();
    void addCannon(const go::Building& building);
    void buildWalkGrid();
    void addBuildings();
    void onAnimationUpdate();
    void collectFromWalkerAt(engine::Point point);

    // Scouting and the attack (GuestCityViewScout.cpp).
    void showColumn(int index, const pb::unit::Unit& unit);
    void onScoutButtonPress();
    void onBuyColumn(const GameServer::rttiMsg& envelope);
    void loadStatistic();
    void onButtonStatisticValorPress();
    void onButtonStatisticLosePress();
    void onButtonStatisticWinPress();
    void showStatisticAlarm();
    void openAttack(bool capture);
    /// A null sender means that the window sent an army, and the visitor goes to the map.
    void onArmiViewClose(engine::Object* sender);
    void closeArmyView();

    void onChangeNickClick();
    void openShopFromNickWindow();
    void onAuthorizationButtonPress();

    bool anonymous_ = false;
    bool attackMode_ = false;
    bool guestInHeaven_ = false;
    bool columnsScouted_ = false;
    bool cityLoaded_ = false;
    go::GuestCity city_;
    engine::Color colourA_;
    engine::Color colourB_;

    engine::Ref<LayerPanZoom> zoomedLayer_;
    engine::Ref<engine::Layer> objectLayer_;
    engine::Ref<engine::Layer> upperLayer_;
    engine::Ref<AnimationNetModel> walkModel_;
    std::map<int, engine::Ref<AnimationMovingView>> walkerViews_;
    engine::Ref<mclient::Army> guestArmy_;
    std::unique_ptr<SettingTopPanelController> settingTopPanelController_;
    engine::Ref<ShopWindow> shopWindow_;
    engine::Ref<NickChangeView> nickWindow_;
    engine::Ref<ArmyAttackView> attackView_;
    engine::Ref<ChatView> chatWindow_;
    engine::Ref<TargetFindView> thiefWindow_;

    engine::Ref<ArmyViewColumnCell> columns_[kColumns];
    engine::Ref<ResourceBar> resourceBarOre_;
    engine::Ref<ResourceBar> resourceBarGold_;
    engine::Ref<ResourceBar> resourceBarWood_;
    engine::Ref<EventButtonHud> homeButton_;
    engine::Ref<engine::Node> nodeScreenCenter_;
    engine::Ref<UserPanel> enemyUserPanel_;
    engine::Ref<UserPanel> currentUserPanel_;
    engine::Ref<engine::Label> clanLabel_;
    engine::Ref<engine::Label> clanNameLabel_;
    engine::Ref<engine::Layer> layerStatistic_;
    engine::Ref<engine::NineSlice> spriteStatisticBack_;
    engine::Ref<engine::Layer> layerStatisticValor_;
    engine::Ref<engine::Layer> layerStatisticLose_;
    engine::Ref<engine::Layer> layerStatisticWin_;
    engine::Ref<engine::Sprite> spriteStatisticIconValor_;
    engine::Ref<engine::Sprite> spriteStatisticIconLose_;
    engine::Ref<engine::Sprite> spriteStatisticIconWin_;
    engine::Ref<engine::Label> labelStatisticLeftValor_;
    engine::Ref<engine::Label> labelStatisticRightValor_;
    engine::Ref<engine::Label> labelStatisticLeftLose_;
    engine::Ref<engine::Label> labelStatisticLeftWin_;
    engine::Ref<engine::Button> buttonStatisticValor_;
    engine::Ref<engine::Button> buttonStatisticLose_;
    engine::Ref<engine::Button> buttonStatisticWin_;
    engine::Ref<engine::Layer> defenceLayer_;
    engine::Ref<engine::Layer> scoutLayer_;
    engine::Ref<engine::Layer> attackLayer_;
    engine::Ref<engine::Button> scoutButton_;
    engine::Ref<engine::Button> attackButton_;
    engine::Ref<ChatButton> chatButton_;
    engine::Ref<ActionButtonHud> thiefButton_;
    engine::Ref<ActionButtonHud> mapButton_;
    engine::Ref<SettingTopPanel> settingTopPanel_;
};
