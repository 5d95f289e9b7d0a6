/*
 * Builds the city scene, links it to the client, the router and the tutorial, and switches it from
 * one city state to the next. The constructor makes the scene the root view, `init` creates the
 * states and the ground and enters the look state, and `onLayoutLoaded` then has the city replay
 * its buildings before it adds what depends on them. `setState` leaves the old state, may redirect
 * the new one, enters it and tells the listeners. `stateEntered_` pairs each `onIn` with a single
 * `onLeave`, down to the destructor.
 */
#include "screens/city/CityView.h"

#include <limits>

#include "engine/base/Log.h"
#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/ArmyCenter.h"
#include "logic/model/city/City.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/model/window/MainView.h"
#include "logic/net/ServerMonitor.h"
#include "logic/net/chat/ChatServerMonitor.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/SoundMgr.h"
#include "logic/platform/store/StoreHelper.h"
#include "logic/rules/StaticData.h"
#include "screens/army/ArmyViewUnit.h"
#include "screens/army/defence/RaidNews.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityGround.h"
#include "screens/city/CityHud.h"
#include "screens/city/CityNotices.h"
#include "screens/city/CityStateAutoShow.h"
#include "screens/city/CityTerrain.h"
#include "screens/city/HudClearance.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/city/walker/AnimationMovingCenter.h"
#include "screens/city/walker/AnimationMovingView.h"
#include "screens/city/walker/AnimationNetModel.h"
#include "screens/hud/UserPanel.h"
#include "screens/shop/PurchaseNews.h"
#include "screens/social/SocialStates.h"
#include "screens/startup/LoadingView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "screens/tutorial/TutorialView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr int kCameraTouchPriority = 10;
constexpr int kObjectLayerZOrder = 10;

// The overlay is a shared object that passes from one city scene to the next, and a node has one
// parent at a time, so the old parent must let go of it first.
void hostOverlay(engine::Node& scene, engine::Node* overlay) {
    overlay->removeFromParent(false);
    scene.addChild(overlay, kTopZOrder);
}

}  // namespace

// The router gets the scene as a listener only after `init` has succeeded, so a scene that failed
// is not registered there.
CityView* CityView::create() {
    auto* scene = engine::create<CityView>();
    if (!scene->init()) {
        return nullptr;
    }
    Router::sharedInstance()->addListener(scene);
    return scene;
}

CityView* CityView::current() {
    return dynamic_cast<CityView*>(MainView::sharedInstance()->getRootView());
}

// `hud_` receives the scene before `walkModel_` exists, as members are made in the order of their
// declaration. Neither the ground nor the states are there yet either; they come in `init`.
CityView::CityView()
    : CityState(this),
      city_(Client::sharedInstance()->getCurCity()),
      hud_(std::make_unique<CityHud>(*this)),
      walkModel_(engine::makeRef<AnimationNetModel>()) {
    // From here on `current()` finds this scene, which is how the destructor of an older one can
    // tell that a successor has taken over.
    MainView::sharedInstance()->setRootView(this);
    GraphicUtils::LayoutHelper::sharedInstance()->initLanguage();
    Client::sharedInstance()->getArmyCenter()->addDelegate(this);
    TutorialStream::getInstance()->nodeSignal.connect(this, &CityView::passNodeToTutorial);
}

CityView::~CityView() {
    // Must come first: a state that asks for the look state while it is being left would otherwise
    // enter it in a dying scene. `setState` returns at once when this is set.
    destroying_ = true;
    leaveState();
    Client::sharedInstance()->getArmyCenter()->removeDelegate(this);
    city_->getInformer()->removeListner(this);
    if (CityStateAutoShow* autoShow = getStateAutoShow()) {
        autoShow->disactivate();
    }
    // What all city scenes share stays as it is when a successor has taken it over already.
    if (!current()) {
        city_->clearBuildingView();
        city_->getInformer()->removeAllListener();
        AnimationMovingCenter::current().stop(AMCS_OWN);
        GuideController::sharedInstance()->setCity(nullptr);
    }
    // Comes last, because leaving the current state and stopping the auto-show state above still
    // need the state objects.
    releaseStates();
}

bool CityView::init() {
    if (!Layer::init()) {
        return false;
    }
    // The states that turn the scene's touches on must hear them before the camera does.
    setTouchPriority(kFirstTouchPriority + 1);
    createStates(this);
    currentState_ = getState(CityStateId::Look);
    GuideController::sharedInstance()->setCity(this);
    hostOverlay(*this, TutorialView::sharedInstance());
    notices_ = std::make_unique<CityNotices>(*this);
    initGround();

    // The look state is entered directly, without `setState`, so neither `stateChangedSignal` nor
    // the tutorial event goes out for it. The flag is set before `onIn`, so that a state change
    // made from within `onIn` still leaves this state properly.
    stateEntered_ = true;
    currentState_->onIn();
    AnimationMovingCenter::current().start(AMCS_OWN);

    SoundMgr* sounds = SoundMgr::sharedInstance();
    if (sounds->getSoundState()) {
        sounds->playBgSound(Sounds::CityAmbience2);
    }
    if (sounds->getMusicState()) {
        sounds->playBgMusic();
    }
    return true;
}

void CityView::initGround() {
    zoomedLayer_ = createCityGround(this, kCameraTouchPriority);
    const engine::Size groundSize = zoomedLayer_->contentSize();
    // The offset is a share of the ground's own size: a ground of 2000 by 1000 is placed at (-640,
    // -300).
    zoomedLayer_->setPosition({-0.32f * groundSize.width, -0.3f * groundSize.height});
    addChild(zoomedLayer_, 0);

    objectLayer_ = engine::makeRef<engine::Layer>();
    zoomedLayer_->addChild(objectLayer_, kObjectLayerZOrder);
    terrain_ = std::make_unique<CityTerrain>(*zoomedLayer_);
}

// `onLayoutLoaded` uses both nodes without a check, so the layout must provide them under these
// names.
void CityView::bind(engine::Binder& layout) {
    layout.member("nodeScreenCenter", nodeScreenCenter_);
    layout.member("bottomScreenCenter", bottomScreenCenter_);
    layout.selector("onBuildClick", &CityView::onBuildClick);
    layout.selector("onBloodButtonPress", &CityView::onBloodButtonPress);
    hud_->bind(layout);
}

void CityView::onLayoutLoaded() {
    const engine::Size visible = engine::Director::instance().visibleSize();
    nodeScreenCenter_->setPosition({visible.width / 2, visible.height / 2});
    bottomScreenCenter_->setPosition({visible.width / 2, 0});
    hud_->init();
    StoreHelper::sendProductIds(StaticData::current().getStoreProductIds());

    // While this is set, `onChangeProcesses` does not start the tutorial for each replayed
    // building. It is played once, further down.
    initialInform_ = true;
    Client::sharedInstance()->addCityListnerWithInform(this);
    initialInform_ = false;
    // Has to follow the replay, since there are no building views to look at before it.
    lookAtCentre();
    LoadingView::showNext();
    // The two handlers are called directly with the city's present numbers, so that these do not
    // wait for the next change.
    onWorkerCountChange(city_->getID());
    onGarrisonCountChange(city_->getID(), static_cast<int>(city_->getCampList().size()));

    Router::sharedInstance()->getServerMonitor()->updateState();
    Router::sharedInstance()->getChatServerMonitor()->updateState();
    setMessageFilter(true);
    setSelector(proto::NewChatMessage, &CityView::onNewChatMessage);
    setSelector(proto::UpdatePromoCode_ntfc, &CityView::onUpdatePromoCode);
    setSelector(proto::UsePromoCode, &CityView::onUsePromoCode);
    setSelector(proto::ArmyEdit, &CityView::onArmyOrder);
    notices_->onPostChanged();

    TutorialLayer* tutorial = TutorialLayer::sharedController();
    hostOverlay(*this, tutorial);
    tutorial->playTutorial();
    // `setState` looks at this pause: as long as the first step is incomplete, going to the look
    // state leads to the social offer or the login instead.
    if (!tutorial->isFirstStepComplete()) {
        tutorial->pauseTutorial();
    }

    notices_->seed();
    if (!tutorial->getIsPlayed()) {
        getStateAutoShow()->activate();
    }
    queueProgressPrompts();
    hud_->initNoticePanel();
    queueFirstEntryPrompts();
    // `onBuildingsList` empties the object layer, so the slots are added after the replay, and
    // before `updateDefenceArmy` fills them. The highest possible order draws them in front of the
    // buildings.
    for (const auto& place : kSlotPlaces) {
        objectLayer_->addChild(addDefenceUnit(place.x, place.y, kSlotScale, true), std::numeric_limits<int>::max());
    }
    updateDefenceArmy();
    hud_->initHudButton();
    queueNewsAndEventPrompts();
    addChild(engine::create<RaidNews>([this] { showDefence(); }));
    addChild(engine::create<PurchaseNews>());
}

void CityView::updateDefenceArmy() {
    if (const mclient::Army* army = city_->getArmyById(mclient::Army::kDefenceId)) {
        fillDefenceUnits(*army, {this, &CityView::onDefenceSlotPress});
    }
}

// The first of the two types that has a view wins. With neither in the city the camera stays where
// it is.
void CityView::lookAtCentre() {
    for (const int64_t typeId : {buildingType::kCentrepiece, buildingType::kCrystalMine}) {
        if (const CityBuildingView* view = getBuildingView(typeId)) {
            zoomedLayer_->fastLookTo(view->position());
            return;
        }
    }
}

// If the look state is not registered either, nothing happens and the current state is not left.
void CityView::setState(CityStateId id) {
    CityState* next = getState(id);
    if (!next) {
        next = getState(CityStateId::Look);
    }
    if (next) {
        setState(*next);
    }
}

void CityView::setState(CityState& next) {
    if (destroying_) {
        return;
    }
    leaveState();
    currentState_ = &next;
    // The look state may be swapped for another before its `onIn` runs. With the first step
    // complete or the tutorial not paused, the tutorial goes on and the look state stays.
    // Otherwise the social offer is entered on Google Play, and the login elsewhere.
    if (isInState(CityStateId::Look)) {
        TutorialLayer* tutorial = TutorialLayer::sharedController();
        if (tutorial->isFirstStepComplete() || !tutorial->isPause()) {
            tutorial->continueTutorial();
        } else if (ApplicationMetrics::getStoreType() == ApplicationMetrics::kStoreGooglePlay) {
            getStateSocialOffer()->init(go::AP_GPLUS, loadingScreen::LOGIN, true);
            currentState_ = getStateSocialOffer();
        } else {
            currentState_ = getStateLogin();
        }
    }
    // Asked again rather than in an `else`, because the branch above may have replaced the look
    // state by a window.
    if (!isInState(CityStateId::Look)) {
        closePlateMenu();
    }
    engine::trace("City change state to %s", currentState_->toString().c_str());
    stateEntered_ = true;
    currentState_->onIn();
    // Passes `currentState_` and not `next`, as they can differ. If the `onIn` of A sets state B,
    // the inner call emits B, and this outer one then emits B again.
    stateChangedSignal.emit(currentState_);
    TutorialStream::post(
        TutorialEvent::create(TutorialEventType::STATE_CHANGED)->setCityState(currentState_->toString()));
}

void CityView::leaveState() {
    // Closing a window in `onLeave` can enter the look state, which must then be left as well.
    while (std::exchange(stateEntered_, false)) {
        currentState_->onLeave();
    }
}

void CityView::placeWindow(engine::Node& window) {
    // Needed although `setState` closes the menu too, because that skips it for the look state.
    closePlateMenu();
    // Mends a building's menu left open under a window that the HUD opened over it, as the mail.
    if (isInState(CityStateId::BuildingIn)) {
        setState(CityStateId::Look);
    }
    hudClearance::keepClear(window, *hud_);
}

void CityView::closePlateMenu() {
    // It would stay over the city beside the window that comes up, and that window would keep under its foot.
    if (UserPanel* plate = hud_ ? hud_->getUserPanel() : nullptr) {
        plate->closeMenu();
    }
}

// `node` is the answer. For any other name it is left as it came.
void CityView::passNodeToTutorial(TutorialNodeFilter filter, engine::Ref<engine::Node>& node) {
    if (filter.name == TutorialGetNodeName::HUD_QUEST_BUTTON) {
        node = hud_->getQuestButton();
    }
}
