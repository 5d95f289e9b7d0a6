#include "screens/map/MapView.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/command/MapCommands.h"
#include "logic/content/FileDelivery.h"
#include "logic/core/FormatText.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/army/ArmyCenter.h"
#include "logic/model/city/City.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Game.h"
#include "logic/model/map/MapCell.h"
#include "logic/model/map/MapJar.h"
#include "logic/model/quest/DailyQuest.h"
#include "logic/model/window/MainView.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/platform/social/VKConnector.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/ArmyModel.h"
#include "logic/rules/models/InvaderModel.h"
#include "screens/army/defence/RaidNews.h"
#include "screens/hud/HudButtons.h"
#include "screens/hud/ResourcePanelView.h"
#include "screens/hud/SettingTopPanel.h"
#include "screens/hud/UserPanel.h"
#include "screens/map/invader/InvaderMapView.h"
#include "screens/map/march/MapArmyMarch.h"
#include "screens/map/objectin/MapStateObjectIn.h"
#include "screens/map/states/MapStateAutoShow.h"
#include "screens/map/teleport/MapTeleportView.h"
#include "screens/map/teleport/TeleportTerms.h"
#include "screens/notice/NotificationTroll.h"
#include "screens/promo/PromoCodeOpened.h"
#include "screens/shop/PurchaseNews.h"
#include "screens/startup/LoadingView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "screens/tutorial/TutorialView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBox.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"

namespace {

constexpr float kClickDistance = 80;
/// How often the map looks whether the owl has come out or shows other notices.
constexpr float kOwlWatchSeconds = 0.25f;
constexpr TextId kArmySavedText{884263};  // "The army is ready"
constexpr TextId kCannotTeleportText{30000036};
constexpr TextId kOkText{40175125};
constexpr TextId kNoFreeLandText{44196231};      // "No city can stand at x: %s y: %s. … The nearest is at …"
constexpr TextId kNoFreeLandNearText{44196232};  // "No city can stand at x: %s y: %s. … There is none near …"
constexpr engine::Color kFailureColour{255, 0, 0};
constexpr engine::Color kSuccessColour{130, 255, 39};

/// Whether an army of the city is out on an attack or an expedition, so that the city cannot move.
bool armiesAway() {
    const City& city = *Client::sharedInstance()->getCurCity();
    return city.getCurrentAttackArmy() != 0 || city.getCurrentAttackArmyExp() != 0;
}

}  // namespace

MapView* MapView::create() {
    auto* view = engine::create<MapView>();
    return view->init() ? view : nullptr;
}

MapView* MapView::current() {
    return dynamic_cast<MapView*>(MainView::sharedInstance()->getRootView());
}

MapView::MapView() : MapState(this), staticData_(Client::sharedInstance()->getStaticData()) {
    MainView::sharedInstance()->setRootView(this);
    Client::sharedInstance()->getArmyCenter()->addDelegate(this);

    createStates(this);
    invaderDelegate_ = engine::makeRef<InvaderMapViewDelegate>();
    currentState_ = &getStateLook();
    currentState_->onIn();

    GuideController::sharedInstance()->setMap(this);
    TutorialView* tutorial = TutorialView::sharedInstance();
    tutorial->removeFromParent(false);
    addChild(tutorial, kTopZOrder);

    Client::sharedInstance()->getMapJar()->getInformer()->addListener(this);
    mapScale_ = GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor() * 0.5f;
    Client::sharedInstance()->getModelsFacade()->getArmyModel()->invaderArmyUpdatedSignal.connect(
        this, &MapView::showAttackWindowInvaderArmy);

    fileDelivery_ = Game::getExternalService()->getFileDelivery();
    fileDelivery_->addObserver(static_cast<FileDeliveryObserver*>(this));
}

MapView::~MapView() {
    destroying_ = true;
    Client* client = Client::sharedInstance();
    client->getModelsFacade()->getArmyModel()->invaderArmyUpdatedSignal.disconnect(
        this, &MapView::showAttackWindowInvaderArmy);
    disconnectDailyEventModelSignal();
    resourceShopItems_.clear();
    prepareForDestroyHudButton();
    if (auto* autoShow = getState<MapStateAutoShow>(MapStateId::AutoShow)) {
        autoShow->disactivate();
    }
    client->getPostOffice()->removeDelegate(this);
    client->getArmyCenter()->removeDelegate(this);
    client->getMapJar()->getInformer()->removeListener(this);
    Router::sharedInstance()->removeListener(this);
    client->getInventory()->removeListener(this);
    VKConnector::getInstance()->removeListener(this);
    if (currentState_) {
        currentState_->onLeave();
    }
    releaseStates();
    invaderDelegate_.reset();
    settingTopPanelController_.reset();
    fileDelivery_->removeObserver(this);
    if (GuideController::sharedInstance()->getMapView() == this) {
        GuideController::sharedInstance()->setCity(nullptr);
    }
    if (TutorialView::sharedInstance()->parent() == this) {
        TutorialView::sharedInstance()->removeFromParent(false);
    }
    // What the scenes share stays as it is when a successor has taken it over already.
    if (current() == this) {
        if (City* city = client->getCurCity()) {
            city->getInformer()->removeAllListener();
        }
        MainView::sharedInstance()->setRootView(nullptr);
    }
}

bool MapView::init() {
    if (!Layer::init()) {
        return false;
    }
    const engine::Size visible = engine::Director::instance().visibleSize();
    panZoomLayer_ = engine::makeRef<LayerPanZoom>();
    panZoomLayer_->init();
    panZoomLayer_->setmaxTouchDistanceToClick(kClickDistance);
    // The jar need only cover the middle of the window: the compass brings a jar's edge there, and a place at the edge
    // can be brought out from under the HUD.
    panZoomLayer_->setPanBoundsRect({{visible.width / 2, visible.height / 2}, {1, 1}});
    // Such bounds ask for no scale of their own: the map opens at its natural size, zoomed in.
    panZoomLayer_->setScale(1);
    panZoomLayer_->setDelegate(this);

    auto* empty = engine::create<engine::Sprite>();
    empty->setPosition({});
    empty->setAnchor({});
    panZoomLayer_->addChild(empty, 0);
    panZoomLayer_->setContentSize(empty->contentSize());
    panZoomLayer_->setPosition({});
    panZoomLayer_->setAnchor({});
    panZoomLayer_->setIgnoresAnchor(false);

    objectLayer_ = engine::makeRef<engine::Node>();
    labelLayer_ = engine::makeRef<engine::Node>();
    panZoomLayer_->addChild(objectLayer_, 1);
    panZoomLayer_->addChild(labelLayer_, 3);
    addChild(panZoomLayer_);

    client_ = Client::sharedInstance();
    client_->getPostOffice()->addDelegate(this);

    armyMarch_ = MapArmyMarch::create();
    armyMarch_->setMapView(this);
    panZoomLayer_->addChild(armyMarch_, 2);
    armyMarch_->setContentSize(panZoomLayer_->contentSize());
    return true;
}

void MapView::bind(engine::Binder& layout) {
    layout.member("chatButton", chatButton_);
    layout.member("coordButton", coordButton_);
    layout.member("buildingMenu", buildingMenu_);
    layout.member("buttonTop", buttonTop_);
    layout.member("buttonButtom", buttonButtom_);
    layout.member("buttonLeft", buttonLeft_);
    layout.member("buttonRight", buttonRight_);
    layout.optionalMember("buttonTopGreen", buttonTopGreen_);
    layout.optionalMember("buttonButtomGreen", buttonButtomGreen_);
    layout.optionalMember("buttonLeftGreen", buttonLeftGreen_);
    layout.optionalMember("buttonRightGreen", buttonRightGreen_);
    layout.member("labelJarCoordinates", labelJarCoordinates_);
    layout.member("bottomScreenCenter", bottomScreenCenter_);
    layout.member("currentUserPanel", currentUserPanel_);
    layout.member("resPanel", resPanel_);
    layout.member("nodeScreenCenter", nodeScreenCenter_);
    layout.member("Right", right_);
    layout.member("ButtomRight", buttomRight_);
    layout.member("noticePanelSize", noticePanelSize_);
    layout.member("notificationTroll", notificationTroll_);
    layout.member("inventoryButton", inventoryButton_);
    layout.member("armyButton", armyButton_);
    layout.member("postButton", postButton_);
    layout.member("cityButton", cityButton_);
    layout.member("thiefButton", thiefButton_);
    layout.member("settingTopPanel", settingTopPanel_);
    layout.member("dailyEventButton", dailyEventButton_);
    layout.selector("onCoordPress", &MapView::onCoordPress);
    layout.selector("onArrowPress", &MapView::onCompassPress);
    layout.selector("onDefeatVictoryButtonPress", &MapView::onDefeatVictoryButtonPress);
}

void MapView::onLayoutLoaded() {
    initHudPanels();
    buttomRight_->setScale(GraphicUtils::LayoutHelper::sharedInstance()->getControlScale());
    buildingMenu_->setVisible(false);
    buildingMenu_->setWinSize(engine::Director::instance().windowSize());

    const engine::Size window = engine::Director::instance().windowSize();
    bottomScreenCenter_->setPosition({window.width / 2, 0});
    nodeScreenCenter_->setPosition({window.width / 2, window.height / 2});
    buttonTop_->setTag(kArrowTop);
    buttonButtom_->setTag(kArrowBottom);
    buttonLeft_->setTag(kArrowLeft);
    buttonRight_->setTag(kArrowRight);

    setMessageFilter(true);
    setSelector(proto::Notification, &MapView::onCurrentUserUpdate);
    setSelector(proto::NewChatMessage, &MapView::onNewChatMessage);
    setSelector(proto::Teleport, &MapView::onTeleport);
    // Mends the bag's portal used on the map, whose answer nobody there read: its refusal or move is told as a chosen
    // place's is.
    setSelector(proto::RandomTeleport, &MapView::onTeleport);
    setSelector(proto::UsePromoCode, &MapView::onUsePromoCode);
    Router::sharedInstance()->addListener(this);

    onPostChanged();
    setBackKeyEnabled(true);
    TutorialLayer::sharedController()->playTutorial();
    initHudNotices();
    addChild(engine::create<RaidNews>([this] { onDefenceClick(); }));
    addChild(engine::create<PurchaseNews>());
    schedule(&MapView::followOwl, kOwlWatchSeconds);
    schedule(&MapView::coverCompass);
}

void MapView::setState(MapState& next) {
    if (destroying_) {
        return;
    }
    const bool menuWasOpen = isInState(MapStateId::ObjectIn);
    currentState_->onLeave();
    currentState_ = &next;
    // The plate's menu would stay beside the window that comes up, and the window keep under its foot.
    if (currentState_ != &getStateLook() && currentUserPanel_) {
        currentUserPanel_->closeMenu();
    }
    currentState_->onIn();
    if (menuWasOpen != isInState(MapStateId::ObjectIn) && buttonTop_ && panZoomLayer_) {
        keepEdgeSpotsOffPlaces();
    }
}

void MapView::goToPosition(engine::Point cell) {
    targetCell_ = cell;
    pendingStatement_.clear();
}

void MapView::setShowTeleportOnStart(bool show) {
    showTeleportOnStart_ = show;
    teleportChoicePending_ = show;
    // The jar may have been drawn before the map was told what it was opened for.
    if (show && labelLayer_) {
        askTeleportChoice();
    }
}

void MapView::askTeleportChoice() {
    // Once the map is on screen: an alert goes to the scene that runs, which until then is the one being left.
    if (!isScheduled(&MapView::openTeleportChoice)) {
        scheduleOnce(&MapView::openTeleportChoice);
    }
}

void MapView::openTeleportChoice(float /*seconds*/) {
    if (!teleportChoicePending_ || !labelLayer_) {
        return;
    }
    teleportChoicePending_ = false;
    const int x = static_cast<int>(targetCell_.x);
    const int y = static_cast<int>(targetCell_.y);
    const auto atCell = [this](int64_t id) -> MapLocationView* {
        for (const auto& [pixel, node] : objectList_) {
            if (node && node->isVisible() && node->getLocationId() == id) {
                return node.get();
            }
        }
        return nullptr;
    };
    // Mends a Done that sent the player looking for free land while a raid was on its way, to be refused on it for
    // the raid: no land would take the city before the fight, so the raid's refusal comes first, on every cell.
    const engine::Point camera = panZoomLayer_->position();
    if (teleportTerms::raidOnItsWay()) {
        refuseTeleportForRaid();
        if (const MapLocationView* place = atCell(cellId(x, y))) {
            keepBesideAlert(*place, false);
            keepTypedCellNamed(camera, targetCell_);
        }
        return;
    }
    // Mends a Done on grass that sent the player looking for free land with an army away, to be refused on it for
    // the army: no land takes the city before its armies are home, so that refusal comes next, on every cell.
    if (armiesAway()) {
        AlertBoxView::showAlertDefault(AlertPreset::TeleportArmiesAway);
        if (const MapLocationView* place = atCell(cellId(x, y))) {
            keepBesideAlert(*place, false);
            keepTypedCellNamed(camera, targetCell_);
        }
        return;
    }
    // Mends a Done that only moved the view and left the player to find the cell's foundation alone.
    const auto free = std::find_if(teleportViews_.begin(), teleportViews_.end(),
                                   [x, y](const auto& marker) { return marker->getX() == x && marker->getY() == y; });
    auto* objectIn = getState<MapStateObjectIn>(MapStateId::ObjectIn);
    if (free == teleportViews_.end() || !objectIn) {
        // Grass, a camp or a city: the item stays in the bag, and the player learns what free land looks like and
        // where the nearest stands, which comes into sight beside the refusal with what stands on the cell.
        const auto distance = [x, y](const auto& marker) {
            const int dx = marker->getX() - x;
            const int dy = marker->getY() - y;
            return dx * dx + dy * dy;
        };
        const auto nearest = std::min_element(
            teleportViews_.begin(), teleportViews_.end(),
            [&distance](const auto& one, const auto& other) { return distance(one) < distance(other); });
        const std::string message =
            nearest == teleportViews_.end()
                ? formatText(locString(kNoFreeLandNearText), std::to_string(x), std::to_string(y))
                : formatText(locString(kNoFreeLandText), std::to_string(x), std::to_string(y),
                             std::to_string((*nearest)->getX()), std::to_string((*nearest)->getY()));
        AlertBoxView::showAlert(AlertBox::PIC_ALERT_03, locString(kCannotTeleportText), message, {},
                                {AlertBox::button(locString(kOkText), AlertBox::GREEN, 0)});
        const MapLocationView* place = atCell(cellId(x, y));
        if (nearest != teleportViews_.end()) {
            keepBesideAlert(**nearest, false, place);
        } else if (place) {
            keepBesideAlert(*place, false);
        }
        return;
    }
    // The chosen cell's menu, as a tap on its free land opens it, with the question of the move on top.
    MapTeleportView& marker = **free;
    marker.playSelectAnimation();
    selectedObjectId_ = marker.getLocationId();
    objectIn->setObject(&marker);
    setState(MapStateId::ObjectIn);
    objectIn->onTeleportClick();
    keepBesideAlert(marker, true);
}

void MapView::onMessageRecived(int requestNumber, const GameServer::rttiMsg& envelope) {
    switch (envelope.id) {
    case proto::GetJarData:
        onJarData(envelope);
        break;
    case proto::ArmyEdit:
        onArmyEdit(requestNumber, envelope);
        break;
    case proto::Notification:
        break;
    default:
        LOG_FATAL("[MAPVIEW] Unexepted message %d", requestNumber);
        break;
    }
}

void MapView::onJarData(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::GetJarData_out>();
    if (!reply) {
        return;
    }
    if (reply->code() != cm::OK) {
        // A refused jar would leave the transition screen up for ever.
        LOG_ERROR("Could not get the jar: code %d", reply->code());
        returnToCity();
        return;
    }
    client_->getMapJar()->init(*reply);
    if (reply->has_userquestobject()) {
        client_->getDailyQuest()->updateDailyObject(reply->userquestobject());
    }
    onUpdateJarModel();
    client_->getModelsFacade()->getInvaderModel()->updateJarInvaders(reply->invaders());
    LoadingView::showNext();
}

void MapView::onArmyEdit(int requestNumber, const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::ArmyEdit_out>();
    if (requestNumber <= 0 || !reply) {
        return;
    }
    const engine::Size size = contentSize();
    const engine::Point centre{size.width / 2, size.height / 2};
    if (reply->code() != cm::OK) {
        GraphicUtils::showMessage(this, centre, staticData_->getRefusalText(reply->code()), kFailureColour);
    } else {
        GraphicUtils::showMessage(this, centre, locString(kArmySavedText), kSuccessColour);
    }
}

void MapView::onUsePromoCode(const GameServer::rttiMsg& envelope) {
    // A refused code has its alert in the list of codes.
    if (const auto* reply = envelope.as<proto::UsePromoCode_out>(); reply && reply->code() == cm::OK) {
        PromoCodeOpened::openWindow(reply->userpromocode().productid());
    }
}

void MapView::onTeleport(const GameServer::rttiMsg& envelope) {
    const auto* chosen = envelope.as<proto::Teleport_out>();
    const auto* random = envelope.as<proto::RandomTeleport_out>();
    if (envelope.requestNumber <= 0 || (!chosen && !random)) {
        return;
    }
    const cm::ErrorCodes code = chosen ? chosen->code() : random->code();
    if (code == cm::OK) {
        // A chance place is known only from the city's move, which the reply has applied by now.
        const City& city = *Client::sharedInstance()->getCurCity();
        const int x = chosen ? chosen->indata().x() : city.getX();
        const int y = chosen ? chosen->indata().y() : city.getY();
        LoadingView::showLoading(
            loadingScreen::MAP, loadingScreen::LOOK,
            gameCommand::GetJarData::create(x / mclient::MapJar::kSize, y / mclient::MapJar::kSize, nullptr),
            {static_cast<float>(x), static_cast<float>(y)});
        return;
    }
    const int64_t itemId = chosen ? (chosen->indata().has_itemid() ? chosen->indata().itemid() : -1)
                                  : (random->indata().has_itemid() ? random->indata().itemid() : -1);
    if (code == cm::UNDER_ATTACK) {
        refuseTeleportForRaid();
    } else if (code == cm::ARMY_ON_THE_WAY) {
        AlertBoxView::showAlertDefault(AlertPreset::TeleportArmiesAway);
    } else if (chosen || code != cm::WRONG_TARGET_LOCATION) {
        // Mends "No free place was found for your city. Try again?" told of every refusal: each has words of its own.
        teleportTerms::tellRefusal(code, itemId, [view = engine::Weak<MapView>(this)] {
            if (view) {
                view->onShopResClick(nullptr);
            }
        });
    } else {
        // Mends a Yes that only closed the question "Try again?": it asks for the same teleport once more.
        AlertBoxView::showAlertDefault(
            AlertPreset::TeleportFailed,
            [view = engine::Weak<MapView>(this), asked = random->indata()](int tag, engine::Object*) {
                if (tag == AlertBox::kCloseTag || !view) {
                    return;
                }
                // Mends a Yes that sent what the diamonds cannot pay, for the server to refuse: the shop comes first.
                const bool paidInDiamonds = !asked.has_itemid() || asked.itemid() < 0;
                if (paidInDiamonds && view->noMoneyNoHoney(teleportTerms::randomTeleportPrice())) {
                    return;
                }
                gameCommand::teleportAgain(asked);
            });
    }
    // The refusal, as the question before it, leaves the land it speaks of and the land's menu in sight.
    if (isInState(MapStateId::ObjectIn)) {
        for (const auto& marker : teleportViews_) {
            if (marker->getLocationId() == selectedObjectId_) {
                keepBesideAlert(*marker, true);
            }
        }
    }
}

void MapView::refuseTeleportForRaid() {
    // Mends a Yes that only closed the question "Stay and defend it?": it leads to the garrison, where the coming
    // fight is met.
    teleportTerms::askToStayAndDefend([view = engine::Weak<MapView>(this)] {
        if (view) {
            view->onDefenceClick();
        }
    });
}

void MapView::backKeyPressed() {
    if (WindowManagerOld::current().closeCurrentWindow()) {
        return;
    }
    if (!backKeyLocked_) {
        returnToCity();
    }
}

void MapView::onChangeProcesses(Building* building) {
    currentState_->onChangeProcesses(building);
}

void MapView::onFinishCampCounterUpdate(int /*finishedCamps*/) {
    onUpdateArmyIndicator();
}

void MapView::onArmyUpdate(mclient::Army* /*army*/) {
    onUpdateArmyIndicator();
}

void MapView::onArmyAdd(mclient::Army* /*army*/) {
    onUpdateArmyIndicator();
}

void MapView::onArmyRemove(mclient::Army* /*army*/) {
    onUpdateArmyIndicator();
}

void MapView::onAddItem(InventoryModel* /*item*/) {
    updateIndicatorInventory();
}

void MapView::onChangeItems() {
    updateIndicatorInventory();
}
