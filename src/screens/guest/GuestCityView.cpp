/*
 * Runs the scene of a visited city from the server's reply to the visitor's actions. The ground
 * and its layers are built in init, the layout then supplies the HUD, and only after that does the
 * view listen to the Router. A good GetGuestCity reply fills city_, from which loadCity builds the
 * stores, panels, guest army, walk grid, buildings and walkers before scout runs. Walkers live in
 * an AnimationMovingCenter that is reached through current(), so the destructor stops them only if
 * no other scene has become the root view. Chat and shop open in the middle node, while the target
 * finder is a child of the scene itself.
 */
#include "screens/guest/GuestCityView.h"

#include <limits>
#include <utility>

#include "engine/base/Log.h"
#include "engine/control/Button.h"
#include "engine/control/EditBox.h"
#include "engine/input/Touch.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/command/MapCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/Column.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/social/FriendsCenter.h"
#include "logic/model/window/MainView.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/army/ArmyViewUnit.h"
#include "screens/army/attack/ArmyViewColumnCell.h"
#include "screens/army/centre/ArmyCenterView.h"
#include "screens/chat/ChatView.h"
#include "screens/city/CityGround.h"
#include "screens/city/HudClearance.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/city/grid/GridObjectView.h"
#include "screens/city/walker/AnimationMovingCenter.h"
#include "screens/city/walker/AnimationMovingView.h"
#include "screens/city/walker/AnimationNetModel.h"
#include "screens/finder/TargetFindView.h"
#include "screens/hud/HudButtons.h"
#include "screens/hud/ResourceBar.h"
#include "screens/hud/SettingTopPanel.h"
#include "screens/hud/UserPanel.h"
#include "screens/nickname/NickChangeView.h"
#include "screens/shop/ShopWindow.h"
#include "screens/startup/LoadingView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr TextId kScoutTitle{34729};   // "Scout"
constexpr TextId kAttackTitle{10632};  // "Attack"
constexpr char kBadReplyText[] = "Some wrong with loading guest city";
constexpr engine::Color kWhite{255, 255, 255};
constexpr engine::Color kGoldColour{254, 218, 68};
constexpr engine::Color kOreColour{159, 164, 191};
constexpr engine::Color kWoodColour{180, 113, 67};
constexpr int kObjectLayerZOrder = 20;
constexpr int kUpperLayerZOrder = 30;
constexpr int kCameraTouchPriority = 10;
constexpr float kGroundShift = -50;
// Added to a building's id to make its node tag, so building 25 has the tag 10025.
constexpr int kBuildingTagBase = 10000;
constexpr int kWalkerZOrder = 100000;
// The largest int keeps the defence slots above the walkers, which are added at 100000, in the
// same layer.
constexpr int kSlotZOrder = std::numeric_limits<int>::max();
constexpr int kTownHallLevelOfNewcomer = 4;
/// The chat's local tab, which it turns into the tab of the interface language.
constexpr int kLocalChatTab = 2;
/// Accepts a social id of any network.
constexpr auto kAnyProvider = static_cast<go::AuthProvider>(0);

Client& client() {
    return *Client::sharedInstance();
}

bool beforeFirstPvp() {
    return client().getClientData().performedfirstpvp() == 0;
}

}  // namespace

GuestCityView* GuestCityView::create() {
    auto* view = engine::create<GuestCityView>();
    return view->init() ? view : nullptr;
}

// The cast yields null both when there is no root view and when the root view is another kind of
// scene.
GuestCityView* GuestCityView::current() {
    return dynamic_cast<GuestCityView*>(MainView::sharedInstance()->getRootView());
}

// The scene becomes the root view as soon as it is constructed, before init. A scene destroyed
// later can therefore tell that it has a successor.
GuestCityView::GuestCityView() : walkModel_(engine::makeRef<AnimationNetModel>()) {
    MainView::sharedInstance()->setRootView(this);
}

GuestCityView::~GuestCityView() {
    walkModel_.reset();
    // The buttons come from the layout, so they are still null if the scene goes before its layout
    // was bound. The casts bring the different button types to the base that has pressSignal.
    for (ButtonHud* button : {static_cast<ButtonHud*>(chatButton_.get()), static_cast<ButtonHud*>(thiefButton_.get()),
                              static_cast<ButtonHud*>(mapButton_.get()), static_cast<ButtonHud*>(homeButton_.get())}) {
        if (button) {
            button->pressSignal.disconnectAll(this);
        }
    }
    // showMap may have removed the listener already; it is removed here for the other ways of
    // leaving, such as returnToHome.
    Router::sharedInstance()->removeListener(this);
    settingTopPanelController_.reset();
    // A successor scene (the city, the map or another guest city) may have set up what all scenes share already.
    // The root view lets go of a scene that is being destroyed, so this one reads as none.
    const engine::Node* root = MainView::sharedInstance()->getRootView();
    // With a successor in place, stopping the walkers, dropping the informer's listeners or
    // clearing the root view would undo what the new scene has set up.
    if (!root || root == this) {
        AnimationMovingCenter::current().stop(AMCS_GUEST);
        if (City* city = client().getCurCity()) {
            city->getInformer()->removeAllListener();
        }
        MainView::sharedInstance()->setRootView(nullptr);
    }
}

bool GuestCityView::init() {
    if (!Layer::init()) {
        return false;
    }
    initGround();
    return true;
}

// Needs no layout member, so it can run from init. The ground is shifted by -50 times the layout
// scale factor: at a factor of 2 it sits at -100.
void GuestCityView::initGround() {
    zoomedLayer_ = createCityGround(this, kCameraTouchPriority);
    zoomedLayer_->setPosition({0, kGroundShift * GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor()});
    objectLayer_ = engine::makeRef<engine::Layer>();
    upperLayer_ = engine::makeRef<engine::Layer>();
    // Both layers get the same default anchor and position, so a given position means the same
    // spot in either of them.
    for (engine::Layer* layer : {objectLayer_.get(), upperLayer_.get()}) {
        layer->setAnchor({});
        layer->setPosition({});
    }
    zoomedLayer_->addChild(objectLayer_, kObjectLayerZOrder);
    zoomedLayer_->addChild(upperLayer_, kUpperLayerZOrder);
    addChild(zoomedLayer_, 0);
}

// The names must match those in the layout. The loop binds opcolumn0 to opcolumn3, and the order
// of the columns in columns_ follows from that number.
void GuestCityView::bind(engine::Binder& layout) {
    for (int index = 0; index < kColumns; ++index) {
        layout.member("opcolumn" + std::to_string(index), columns_[index]);
    }
    layout.member("resourceBarOre", resourceBarOre_);
    layout.member("resourceBarGold", resourceBarGold_);
    layout.member("resourceBarWood", resourceBarWood_);
    layout.member("homeButton", homeButton_);
    layout.member("nodeScreenCenter", nodeScreenCenter_);
    layout.member("enemyUserPanel", enemyUserPanel_);
    layout.member("currentUserPanel", currentUserPanel_);
    layout.member("clanLabel", clanLabel_);
    layout.member("clanNameLabel", clanNameLabel_);
    layout.member("layerStatistic", layerStatistic_);
    layout.member("spriteStatisticBack", spriteStatisticBack_);
    layout.member("layerStatisticValor", layerStatisticValor_);
    layout.member("layerStatisticLose", layerStatisticLose_);
    layout.member("layerStatisticWin", layerStatisticWin_);
    layout.member("spriteStatisticIconValor", spriteStatisticIconValor_);
    layout.member("spriteStatisticIconLose", spriteStatisticIconLose_);
    layout.member("spriteStatisticIconWin", spriteStatisticIconWin_);
    layout.member("labelStatisticLeftValor", labelStatisticLeftValor_);
    layout.member("labelStatisticRightValor", labelStatisticRightValor_);
    layout.member("labelStatisticLeftLose", labelStatisticLeftLose_);
    layout.member("labelStatisticLeftWin", labelStatisticLeftWin_);
    layout.member("buttonStatisticValor", buttonStatisticValor_);
    layout.member("buttonStatisticLose", buttonStatisticLose_);
    layout.member("buttonStatisticWin", buttonStatisticWin_);
    layout.member("defenceLayer", defenceLayer_);
    layout.member("scoutLayer", scoutLayer_);
    layout.member("attackLayer", attackLayer_);
    layout.member("scoutButton", scoutButton_);
    layout.member("attackButton", attackButton_);
    layout.member("chatButton", chatButton_);
    layout.member("thiefButton", thiefButton_);
    layout.member("mapButton", mapButton_);
    layout.member("settingTopPanel", settingTopPanel_);
    layout.selector("onScoutButtonPress", &GuestCityView::onScoutButtonPress);
    layout.selector("onAttackButtonPress", &GuestCityView::onAttackButtonPress);
    layout.selector("onCapAttackClick", &GuestCityView::onCapAttackClick);
    layout.selector("onButtonStatisticValorPress", &GuestCityView::onButtonStatisticValorPress);
    layout.selector("onButtonStatisticLosePress", &GuestCityView::onButtonStatisticLosePress);
    layout.selector("onButtonStatisticWinPress", &GuestCityView::onButtonStatisticWinPress);
}

// Runs on bound members, which it uses without checks. Until scouting tells more, each column
// shows a question mark, no cannon layer and no caption.
void GuestCityView::onLayoutLoaded() {
    const engine::Size visible = engine::Director::instance().visibleSize();
    nodeScreenCenter_->setPosition({visible.width / 2, visible.height / 2});
    // The layout's own colours of these two labels are kept as the palette for the owner's nick:
    // fillPanels uses the first for a clan mate and the second for anyone else.
    colourA_ = labelStatisticLeftValor_->color();
    colourB_ = labelStatisticRightValor_->color();
    for (const auto& cell : columns_) {
        cell->showQuestion(true);
        cell->showCannonLayer(false);
        cell->setPlace("");
    }
    setMessageFilter(true);
    // The handlers are registered before the view joins the Router, so a reply that arrives from
    // then on finds its handler.
    setSelector(proto::GetGuestCity, &GuestCityView::onGuestCity);
    setSelector(proto::BuyColumn, &GuestCityView::onBuyColumn);
    Router::sharedInstance()->addListener(this);
    setBackKeyEnabled(true);

    // The slots go into the object layer, not the HUD, so they move and zoom with the ground. A
    // place for which no unit view comes back is skipped.
    for (const Place& place : kSlotPlaces) {
        if (ArmyViewUnit* slot = addDefenceUnit(place.x, place.y, kSlotScale, true)) {
            objectLayer_->addChild(slot, kSlotZOrder);
        }
    }
    initHud();
}

// The four pressSignal connections made here are the ones the destructor undoes; a button
// connected here later needs its disconnect there as well.
void GuestCityView::initHud() {
    mapButton_->setButtonStyle(ActionButtonHud::MAP);
    mapButton_->mirrorSprite(true);
    enemyUserPanel_->mirrorPanel(true);
    chatButton_->pressSignal.connect(this, &GuestCityView::openChat);
    thiefButton_->pressSignal.connect(this, &GuestCityView::openThief);
    mapButton_->pressSignal.connect(this, &GuestCityView::showMap);
    homeButton_->pressSignal.connect(this, &GuestCityView::returnToHome);
    homeButton_->setSpriteFrame(ContentManager::current().spriteFrame("icon_town_big.png"));
    settingTopPanelController_ = std::make_unique<SettingTopPanelController>(*settingTopPanel_);
    resourceBarGold_->setLabelColor(kGoldColour);
    resourceBarOre_->setLabelColor(kOreColour);
    resourceBarWood_->setLabelColor(kWoodColour);
    scoutButton_->setTitle(locString(kScoutTitle));
    attackButton_->setTitle(locString(kAttackTitle));
}

// The flag is kept even before the city is known. An unset owner in city_ reads as one without a
// guild, so loadCity calls this again with the stored flag once the real owner is there. With
// attack on, an owner in guild 7 and a visitor who has a role in guild 7, the panel stays hidden.
void GuestCityView::setAttackMode(bool attack) {
    attackMode_ = attack;
    const cm::ShortUserData& owner = city_.sud();
    const MyGuild& guild = *client().getMyGuild();
    const bool clanMate = guild.HasGuild() && guild.getRole() != pb::guild::NOTINGUILD && owner.has_guildid() &&
                          guild.getGuild().guild().id() == owner.guildid();
    defenceLayer_->setVisible(attack && !client().getFriendsCenter()->isFriend(owner.id()) && !clanMate);
}

// False when the owner has no guild id, whatever the visitor's guild is, so an unset id is never
// compared.
bool GuestCityView::isFromMyClan() const {
    const MyGuild& guild = *client().getMyGuild();
    return guild.HasGuildAndRole() && city_.sud().has_guildid() &&
           guild.getGuild().guild().id() == city_.sud().guildid();
}

// Accepts 0 to 3; any other index gives null instead of reading past the array.
ArmyViewColumnCell* GuestCityView::getColumnCell(int index) const {
    return index >= 0 && index < kColumns ? columns_[index].get() : nullptr;
}

// A message with a request number below 1 is dropped at once and does not advance the loading
// screen. Any other reply does advance it, so a failed one shows its message on the scene instead
// of leaving the visitor at the loading screen.
void GuestCityView::onGuestCity(const GameServer::rttiMsg& envelope) {
    if (envelope.requestNumber < 1) {
        engine::log("Guest City bad");
        return;
    }
    const auto* reply = envelope.as<proto::GetGuestCity_out>();
    if (reply && reply->code() == cm::OK) {
        if (reply->has_city()) {
            city_ = reply->city();
            // The walker centre must know the owner's id, heaven state and guild before loadCity
            // starts the guest walkers. collectFromWalkerAt later reads the owner's id back from
            // it.
            AnimationMovingCenter& walkers = AnimationMovingCenter::current();
            walkers.refreshFriend();
            walkers.setGuestUserId(city_.sud().id());
            guestInHeaven_ = city_.sud().intheheaven() != 0;
            walkers.updateInTheHeavenGuestCity(guestInHeaven_);
            // An owner without a guild is passed as -1, so a default guild id is not taken for a
            // real one.
            walkers.setGuestGuildId(city_.sud().has_guildid() ? city_.sud().guildid() : -1);
            walkers.refreshFriend();
        }
        loadCity();
        scout();
    } else {
        GraphicUtils::showMessage(this, contentSize().center(), kBadReplyText, kWhite);
    }
    LoadingView::showNext();
}

// The order matters. The guest army must exist before addBuildings, which puts cannons into its
// columns, and the walk grid must be cleared and tiled before addBuildings enters the buildings in
// it. The finished grid is then handed to the walker centre before the walkers are corrected and
// started.
void GuestCityView::loadCity() {
    cityLoaded_ = true;
    fillStores();
    fillPanels();
    setAttackMode(attackMode_);
    // Sent only while the visitor has not yet fought a first PvP battle. A missing town hall level
    // gives "none", level 5 and above gives "3_town_lvl_5", and level 4 and below gives
    // "3_town_lvl_4"; an owner at level 9 is thus reported as 5.
    if (beforeFirstPvp() && city_.has_sud()) {
        const char* milestone = !city_.sud().has_thlevel()                         ? "3_town_lvl_none"
                                : city_.sud().thlevel() > kTownHallLevelOfNewcomer ? "3_town_lvl_5"
                                                                                   : "3_town_lvl_4";
        UpsightEvent::createMilestonesPvp(milestone, true);
    }
    buildGuestArmy();
    buildWalkGrid();
    upperLayer_->removeAllChildren();
    addBuildings();
    AnimationMovingCenter& walkers = AnimationMovingCenter::current();
    walkers.setNetModel(AMCS_GUEST, walkModel_);
    onAnimationUpdate();
    walkers.correct(AMCS_GUEST);
    walkers.start(AMCS_GUEST);
    loadStatistic();
}

// The reply's count serves as both amount and maximum: a store of 500 shows 500 of 500. Resources
// other than ore, wood and gold are passed over, and a bar whose resource is not in the reply
// keeps its state.
void GuestCityView::fillStores() {
    const std::pair<cm::Resource, std::pair<ResourceBar*, const char*>> bars[] = {
        {cm::ORE, {resourceBarOre_, "resource_ore.png"}},
        {cm::WOOD, {resourceBarWood_, "resource_wood.png"}},
        {cm::GOLD, {resourceBarGold_, "resource_gold.png"}},
    };
    for (const cm::Account& store : city_.storages()) {
        for (const auto& [resource, bar] : bars) {
            if (store.resource() == resource) {
                bar.first->setAmount(store.count());
                bar.first->setMaxAmount(store.count());
                bar.first->setVisibleAddButton(false);
                bar.first->setSpriteFrame(ContentManager::current().spriteFrame(bar.second));
            }
        }
    }
}

void GuestCityView::fillPanels() {
    currentUserPanel_->setSud(client().getUser().sud_());
    currentUserPanel_->setAuthorizationCallback({this, &GuestCityView::onAuthorizationButtonPress});
    if (engine::Button* changeNick = currentUserPanel_->getChangeNickButton()) {
        // The handler is removed before it is added, so filling the panels again does not make one
        // press open the nick window twice.
        changeNick->removeHandlersOf(this);
        changeNick->addHandler(this, &GuestCityView::onChangeNickClick);
    }
    enemyUserPanel_->setSud(city_.sud());
    enemyUserPanel_->hideSoul();
    enemyUserPanel_->setNickColor(isFromMyClan() ? colourA_ : colourB_);
}

// Creates a new army with the id -1 and the visited city as its target. Its columns have the ids 0
// to 3, which addCannon matches with the ids of the defence points.
void GuestCityView::buildGuestArmy() {
    guestArmy_ = mclient::Army::create(-1);
    guestArmy_->getTarget().wx = city_.coordinates().x();
    guestArmy_->getTarget().wy = city_.coordinates().y();
    for (int id = 0; id < kColumns; ++id) {
        guestArmy_->addChild(mclient::Column::create(id));
    }
}

// Assigns a cannon to a column by its position. Each defence point has three spots, and a cannon
// that stands exactly on one of them joins the column with the point's id. If point 2 has a spot
// at (12, 7), a cannon at (12, 7) goes to column 2. A cannon on no spot, or a point without a
// column, adds nothing.
void GuestCityView::addCannon(const go::Building& building) {
    const go::CityType* type =
        StaticData::find(StaticData::current().getCityTypes(), client().getCurCity()->getTypeID());
    if (!type) {
        return;
    }
    for (const go::DefencePoint& point : type->defencepoints()) {
        for (const go::Point& spot : {point.p1(), point.p2(), point.p3()}) {
            if (spot.x() != building.x() || spot.y() != building.y()) {
                continue;
            }
            if (auto* column = guestArmy_->getColumn(static_cast<int>(point.id()))) {
                Building* cannon = Building::create(building.level(), building.buildingtypeid());
                if (cannon) {
                    cannon->setX(spot.x());
                    cannon->setY(spot.y());
                    column->addChild(cannon);
                }
            }
        }
    }
}

// Clears the grid first, so that tiles from an earlier load do not mix with the new ones. If the
// city type is not found, the grid is left without tiles.
void GuestCityView::buildWalkGrid() {
    walkModel_->clear();
    const int64_t cityTypeId = client().getCurCity()->getTypeID();
    if (const go::CityType* type = StaticData::find(StaticData::current().getCityTypes(), cityTypeId)) {
        for (const go::Tile& tile : type->tiles()) {
            walkModel_->addTile(tile);
        }
    }
}

void GuestCityView::addBuildings() {
    for (const go::Building& building : city_.buildings()) {
        CityBuildingView* view = CityBuildingView::create(building, true);
        objectLayer_->addChild(view, view->zOrder(), static_cast<int>(building.id()) + kBuildingTagBase);
        const go::BuildingType* type =
            StaticData::find(StaticData::current().getBuildingTypes(), building.buildingtypeid());
        // A building whose type is not in the static data is still drawn, but it is not entered in
        // the walk grid and cannot count as a cannon.
        if (type) {
            walkModel_->addBuilding(*type, building.x(), building.y());
            if (type->function() == go::CANON) {
                addCannon(building);
            }
        }
    }
}

// Creates a view only for a walker id that has none yet, so it can run again without drawing a
// walker twice. walkerViews_ holds the views by that id.
void GuestCityView::onAnimationUpdate() {
    for (const auto& [id, model] : AnimationMovingCenter::current().getModels(AMCS_GUEST)) {
        if (!walkerViews_.contains(id)) {
            AnimationMovingView* view = AnimationMovingView::create();
            view->setModel(model);
            walkerViews_[id] = view;
            objectLayer_->addChild(view, kWalkerZOrder, kNoTag);
        }
    }
    AnimationMovingCenter::current().start(AMCS_GUEST);
}

void GuestCityView::onClicked(LayerPanZoom* /*layer*/, engine::Point point, int /*tapCount*/) {
    collectFromWalkerAt(point);
}

// Finds the walker under the tap and collects from it. Only walkers that can be clicked at the
// moment compete; the highest z-order wins, and among equals the first child does, as the
// comparison is strict. Of two walkers at 40 and 55 under the finger, the one at 55 is taken.
void GuestCityView::collectFromWalkerAt(engine::Point point) {
    // The tap comes in the ground's coordinates, while the hit test takes a touch, so the point is
    // first converted to world coordinates.
    const auto touch = engine::makeRef<engine::Touch>(zoomedLayer_->toWorldFromAnchor(point));
    AnimationMovingView* hit = nullptr;
    int best = std::numeric_limits<int>::min();
    for (engine::Node* child : objectLayer_->children()) {
        auto* view = dynamic_cast<AnimationMovingView*>(child);
        if (view && view->getModel() && view->getModel()->canClickNow() && view->zOrder() > best &&
            view->isTouchInside(*touch)) {
            hit = view;
            best = view->zOrder();
        }
    }
    if (!hit || guestInHeaven_) {
        return;
    }
    const FriendsCenter& friends = *client().getFriendsCenter();
    // The pass goes through if the owner has a social id among the visitor's friends, or if the
    // visitor's friend list is empty. A visitor with friends gets nothing from the walkers of a
    // stranger.
    if (!friends.getSocialIdByGameId(city_.sud().id(), kAnyProvider).empty() || friends.friends.empty()) {
        // Clicking is switched off on the view before the pass is made, so that one walker is not
        // collected again by the next tap.
        hit->setIsClickable(false);
        AnimationMovingCenter& walkers = AnimationMovingCenter::current();
        walkers.doPass(hit->getModel()->getWalkerId(), walkers.getGuestUserId());
    }
}

// One press does both: it closes the current managed window and leaves for the map.
void GuestCityView::backKeyPressed() {
    WindowManagerOld::current().closeCurrentWindow();
    showMap();
}

// Stops listening first, so no reply reaches this scene while the map is loading. In anonymous
// mode the visitor's current city supplies the coordinates: with that city at (30, 60) and the
// visited one at (120, 45), the map opens at (30, 60).
void GuestCityView::showMap() {
    Router::sharedInstance()->removeListener(this);
    int x = city_.coordinates().x();
    int y = city_.coordinates().y();
    if (anonymous_) {
        x = client().getCurCity()->getX();
        y = client().getCurCity()->getY();
    }
    LoadingView::showMapAt(x, y);
}

void GuestCityView::returnToHome() {
    LoadingView::showLoading(loadingScreen::CITY, loadingScreen::LOOK, nullptr, {0, 0}, LoadingView::kNoResource);
}

void GuestCityView::onArmyCampsClick() {
    ArmyCenterView::openWindow(ArmyCenterView::STATE_CAMPS);
}

// If the chat cannot be loaded, nothing changes. Otherwise chatWindow_ keeps it, so that closeChat
// can disconnect from its close signal.
void GuestCityView::openChat() {
    ChatView* chat = ChatView::load();
    if (!chat) {
        return;
    }
    chat->setIgnoresAnchor(false);
    chat->switchTab(ChatView::convertChatTab(kLocalChatTab));
    nodeScreenCenter_->addChild(chat);
    placeWindow(*chat);
    chat->getCloseSignal().connect(this, &GuestCityView::closeChat);
    chatWindow_ = chat;
}

// Chat, finder and shop all go through here once they have a parent, so the list of HUD parts to
// keep clear is held in one place.
void GuestCityView::placeWindow(engine::Node& window) {
    hudClearance::keepClear(window,
                            hudClearance::Surround{.counters = {currentUserPanel_, enemyUserPanel_, resourceBarGold_,
                                                                resourceBarWood_, resourceBarOre_},
                                                   .bar = {chatButton_, thiefButton_, homeButton_, mapButton_}});
}

// Clears the whole middle node, so any other window there goes with the chat. It can be called
// with no chat open.
void GuestCityView::closeChat() {
    if (chatWindow_) {
        chatWindow_->getCloseSignal().disconnect(this, &GuestCityView::closeChat);
        chatWindow_.reset();
    }
    nodeScreenCenter_->removeAllChildren();
}

void GuestCityView::openThief() {
    TargetFindView* finder = TargetFindView::load();
    if (!finder) {
        return;
    }
    finder->setIgnoresAnchor(false);
    finder->open(TargetFindView::kPlayers);
    finder->getCloseSignal().connect(this, &GuestCityView::closeThief);
    finder->setShopCallback({this, &GuestCityView::onShopResClick});
    // The finder is added to the scene and not to the middle node, so it is centred by the scene's
    // size, and clearing the middle node does not remove it.
    finder->setPosition(contentSize().center());
    addChild(finder);
    placeWindow(*finder);
    thiefWindow_ = finder;
}

void GuestCityView::closeThief() {
    // The shop also comes from the attack window and the scouting alert, with no finder open.
    if (!thiefWindow_) {
        return;
    }
    // The member is emptied first, while the local reference keeps the finder alive until it is
    // disconnected and removed, even if its own close signal led here.
    const engine::Ref<TargetFindView> finder = std::exchange(thiefWindow_, nullptr);
    finder->getCloseSignal().disconnect(this, &GuestCityView::closeThief);
    finder->removeFromParent();
}

void GuestCityView::onShopResClick() {
    // The finder has to be closed separately, because the next step reaches only the children of
    // the middle node.
    closeThief();
    nodeScreenCenter_->removeAllChildren();
    openShop();
}

void GuestCityView::openShop() {
    ShopWindow* shop = ShopWindow::load();
    if (!shop) {
        return;
    }
    shop->setIgnoresAnchor(false);
    shop->getCloseSignal().connect(this, &GuestCityView::closeShop);
    shop->openShopSection(ShopWindow::kResources);
    nodeScreenCenter_->addChild(shop);
    placeWindow(*shop);
    shopWindow_ = shop;
}

// Safe to call without an open shop; the middle node is emptied either way.
void GuestCityView::closeShop() {
    if (shopWindow_) {
        shopWindow_->getCloseSignal().disconnect(this, &GuestCityView::closeShop);
        shopWindow_.reset();
    }
    nodeScreenCenter_->removeAllChildren();
}

// The nick window is shown by WindowManagerOld, outside the middle node. Its text field starts
// with the present nick, and nickWindow_ is kept for the way from there to the shop.
void GuestCityView::onChangeNickClick() {
    NickChangeView* window = NickChangeView::LOAD();
    if (!window) {
        return;
    }
    window->getNickTextinput()->setText(currentUserPanel_->getNickStr());
    window->setShopCallback({this, &GuestCityView::openShopFromNickWindow});
    nickWindow_ = window;
    WindowManagerOld::current().showWindow(window->getInfoWindow(), true);
}

void GuestCityView::openShopFromNickWindow() {
    if (nickWindow_) {
        // The window's own close handler takes it down, since clearing the middle node would not
        // reach it. The reference is dropped only afterwards.
        nickWindow_->onCloseButtonPress(nullptr);
        nickWindow_.reset();
    }
    nodeScreenCenter_->removeAllChildren();
    openShop();
}

// Relies on the controller that initHud creates, so it can run only after the layout has loaded;
// fillPanels hands it out as a callback later than that.
void GuestCityView::onAuthorizationButtonPress() {
    settingTopPanelController_->showSetting();
}
