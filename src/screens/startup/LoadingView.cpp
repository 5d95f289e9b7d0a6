/*
 * Carries the game from one scene to the next through static state shared by all transitions.
 * `showLoading` resets that state, runs the transition screen and schedules a loader on it, which
 * builds the next view, hands it over and sends the command that came with the request. The next
 * scene replaces the screen only when it has been handed over and `showNext` has been called, in
 * whichever order the two happen. A waiting action, or else the requested state, is then applied
 * to the new scene. A lost connection uses the same screen but schedules no loader.
 */
#include "screens/startup/LoadingView.h"

#include "engine/control/Button.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/command/MapCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/InterfaceAction.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/model/window/WindowModel.h"
#include "logic/net/ServerMonitor.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/city/CityView.h"
#include "screens/guest/GuestCityView.h"
#include "screens/map/MapView.h"
#include "screens/startup/toast/PopupMessagePanelView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"

using namespace loadingScreen;
using engine::Director;

namespace {

constexpr TextId kTitleText{10126039};  // "On the way…"
constexpr TextId kErrorText{897810};    // "Connection lost. Restart the game to continue."
constexpr TextId kOkText{40175125};

constexpr int kStandPictureConstant = 235;  // changeStateRes
constexpr int kJarSide = 10;
constexpr int kToastZOrder = kTopZOrder - 10;
/// Lets the transition screen be drawn before the work begins.
constexpr float kLoadDelay = 0.1f;

ServerMonitor& monitor() {
    return *Router::sharedInstance()->getServerMonitor();
}

engine::Ref<engine::Scene> sceneOf(engine::Node* view) {
    auto scene = engine::makeRef<engine::Scene>();
    scene->addChild(view);
    return scene;
}

void addStandPicture(engine::Node& stand, const std::string& name, engine::Point anchor) {
    // The frame is looked up first, so a picture that is not there leaves the stand empty instead
    // of adding a sprite without an image.
    if (ContentManager::current().spriteFrameInternal(name)) {
        engine::Sprite* picture = ContentManager::current().sprite(name);
        picture->setAnchor(anchor);
        stand.addChild(picture);
    }
}

/// A window still open when its scene was left is no longer on screen, but it would stay on the window stack and keep
/// every button of the next scene from touches once another window had opened and closed over it.
void closeWindowsLeftBehind() {
    Game::getModel()->getWindowModel()->removeAllStates();
}

void addToastPanel(engine::Scene& scene) {
    const engine::Size window = Director::instance().windowSize();
    // Each scene shown by `switchScene` gets a panel of its own. In a window of 1200 by 600 it
    // rests at 564, 100.
    const auto panel = PopupMessagePanelView::createTS();
    panel->setRestPosition({0.47f * window.width, window.height / 6});
    scene.addChild(panel, kToastZOrder);
}

}  // namespace

LoadingView::Transition LoadingView::transition_;

LoadingView::LoadingView() {
    monitor().setShowJam(false);
}

LoadingView::~LoadingView() {
    monitor().setShowJam(true);
}

void LoadingView::bind(engine::Binder& layout) {
    layout.member("standNode", standNode_);
    layout.member("labelTitle", titleLabel_);
    layout.member("labelError", errorLabel_);
    layout.member("buttonRestart", restartButton_);
    layout.member("spriteLine", line_);
    layout.selector("onButtonRestartPress", &LoadingView::onButtonRestartPress);
}

void LoadingView::onLayoutLoaded() {
    addStandPicture(*standNode_, StaticData::current().getGlobalStringByKey(kStandPictureConstant) + ".png", {0.5f, 0});
    errorLabel_->setText(locString(kErrorText));
    // The normal and the disconnected look share one layout; the error text and the button stay
    // hidden until `showDisconnectLook`.
    errorLabel_->setVisible(false);
    restartButton_->setTitleFont(fonts::kLargeShadow);
    restartButton_->setTitle(locString(kOkText));
    restartButton_->setVisible(false);
}

void LoadingView::showLoading(NextScene kind, NextSceneState state, gameCommand::ServerCommand* command,
                              engine::Point point, cm::Resource resource) {
    const bool guestCity = kind >= GUEST_CITY && kind <= GUEST_CITY_ANONYM_WITH_ATTACK;
    // Nothing would follow the transition screen on the way to a scene that is not built.
    if (kind != CITY && kind != MAP && kind != DISCONNECT && !guestCity) {
        // The running scene stays as it is. The action is dropped, or it would surface after some
        // later, unrelated transition.
        transition_.nextAction.reset();
        return;
    }
    // A flag left from an earlier transition would let the new scene appear as soon as it is
    // handed over, before it is ready. `nextAction` is deliberately not among the things cleared
    // here, because `switchAction` stores it just before it calls this method.
    transition_.initDone = false;
    dropNextScene();
    transition_.currentSceneObject.reset();

    auto* view = loadLayout<LoadingView>("screenLoading");
    Director::instance().runScene(sceneOf(view));
    // From here on the loader of an earlier transition screen no longer matches and gives up.
    transition_.screen = view;
    view->command_ = command;
    view->point_ = point;
    view->resource_ = resource;
    view->kind_ = kind;

    transition_.nextSceneState = state;
    WindowManagerOld::current().setConfirmWindowOpened(false);
    // The type changes before the scene exists, so it tells where the game is heading. Code that
    // acts on the scene checks `currentSceneObject` too, which is empty until the handover.
    transition_.currentSceneType = kind;

    if (kind == DISCONNECT) {
        view->showDisconnectLook();
        return;
    }
    // Only now, for the connection may fail before there are texts.
    view->titleLabel_->setText(locString(kTitleText));
    if (kind == CITY) {
        view->scheduleOnce(&LoadingView::loadCityLayout, kLoadDelay);
    } else if (kind == MAP) {
        view->scheduleOnce(&LoadingView::loadMapLayout, kLoadDelay);
    } else if (kind >= GUEST_CITY && kind <= GUEST_CITY_ANONYM_WITH_ATTACK) {
        view->scheduleOnce(&LoadingView::loadGuestCityLayout, kLoadDelay);
    }
}

void LoadingView::dropNextScene() {
    // Mends a refused teleport told twice: a scene that was built and never shown is not cleaned up as a running one
    // is, and the timers that its nodes set hold them, so a map whose jar was refused went on answering the server
    // beside the next map.
    if (const engine::Ref<engine::Scene> scene = std::exchange(transition_.nextScene, nullptr);
        scene && !scene->isRunning()) {
        // The shared handle was already emptied above, so nothing that runs during the cleanup can
        // find this scene still waiting.
        scene->cleanUp();
    }
}

void LoadingView::showMapAt(int x, int y, NextSceneState state) {
    // The command takes the jar and the point takes the cell: for cell 37, 52 the integer division
    // asks for jar 3, 5, while the map centres on 37, 52.
    showLoading(MAP, state, gameCommand::GetJarData::create(x / kJarSide, y / kJarSide, nullptr),
                {static_cast<float>(x), static_cast<float>(y)});
}

void LoadingView::showDisconnectLook() {
    titleLabel_->setVisible(false);
    line_->setVisible(false);
    errorLabel_->setVisible(true);
    restartButton_->setVisible(true);
    // Takes away the usual picture before the other is put in its place; without this both would
    // stand there.
    standNode_->removeAllChildren();
    // A negative anchor lifts the picture: one 200 high has its lower edge 30 above the stand.
    addStandPicture(*standNode_, "disconnect.png", {0.5f, -0.15f});
}

void LoadingView::onButtonRestartPress() {
    monitor().reloginHard(ServerMonitor::RESTART_REQUESTED);
}

void LoadingView::loadCityLayout() {
    if (transition_.screen != this) {
        return;
    }
    closeWindowsLeftBehind();
    auto* city = loadLayout<CityView>("screenCity");
    // If the layout gave no view, this changes nothing that is waiting, and the check below skips
    // the upgrade.
    setNextScene(city);
    if (city && resource_ != kNoResource) {
        city->needUpgradeStorage(resource_);
    }
    // Goes out before the command of the transition, so the jar is left before the city's own
    // request is made.
    gameCommand::LeaveJar::create()->execute();
    sendCommand();
}

void LoadingView::loadMapLayout() {
    if (transition_.screen != this) {
        return;
    }
    // `showLoading` drops any waiting scene, so one found here was handed over during the load
    // delay.
    if (transition_.nextScene) {
        // The compass hands over the map that it leaves, which waits for its next jar.
        sendCommand();
        return;
    }
    closeWindowsLeftBehind();
    auto* map = loadLayout<MapView>("screenMap");
    if (!map) {
        return;
    }
    // A coordinate of -1 on either axis leaves the map at its own starting position.
    if (point_.x != -1 && point_.y != -1) {
        map->goToPosition(point_);
    }
    // `setNextScene` puts the view under a new scene, so it must not still hang under another
    // parent.
    map->removeFromParent(false);
    setNextScene(map);
    if (!command_) {
        // The jar that the model holds is shown again; no reply will say that the map is ready.
        map->onUpdateJarModel();
        showNext();
        return;
    }
    // A listener chosen by the caller is kept; otherwise the map takes the reply. This has to be
    // settled before the command is sent.
    if (!command_->getListener()) {
        command_->setListener(map);
    }
    sendCommand();
}

void LoadingView::loadGuestCityLayout() {
    if (transition_.screen != this) {
        return;
    }
    closeWindowsLeftBehind();
    if (auto* guest = loadLayout<GuestCityView>("screenGuestCity")) {
        guest->removeFromParent(false);
        // The two modes follow from the kind: `GUEST_CITY` is attack without anonym,
        // `GUEST_CITY_ANONYM` is anonym without attack, and `GUEST_CITY_ANONYM_WITH_ATTACK` is
        // both. They are set before the handover, which may show the scene at once.
        guest->setAnonymMode(kind_ != GUEST_CITY);
        guest->setAttackMode(kind_ != GUEST_CITY_ANONYM);
        setNextScene(guest);
    }
    gameCommand::LeaveJar::create()->execute();
    sendCommand();
}

void LoadingView::sendCommand() {
    // Emptying the member first means that a command goes out once at most, and the local
    // reference keeps it alive while it executes.
    if (const auto command = std::exchange(command_, nullptr)) {
        command->execute();
    }
}

void LoadingView::setNextScene(engine::Node* view) {
    if (view) {
        // Stored before the switch below, because the follow-up that may run there acts on this
        // object.
        transition_.currentSceneObject = view;
        transition_.nextScene = sceneOf(view);
    }
    switchScene();
}

void LoadingView::showNext() {
    // If no scene has been handed over yet, the flag waits for it and `setNextScene` completes the
    // switch.
    transition_.initDone = true;
    switchScene();
}

void LoadingView::changeScene(engine::Node* node) {
    Director::instance().runScene(sceneOf(node));
    // A scene still waiting is given up, and no follow-up runs, as this path does not go through
    // `switchScene`.
    transition_.nextScene.reset();
    transition_.initDone = false;
}

void LoadingView::switchScene() {
    if (!transition_.nextScene || !transition_.initDone) {
        return;
    }
    // Both conditions are cleared before the scene runs, so a call to `showNext` or `setNextScene`
    // made while it enters cannot show it a second time.
    const auto scene = std::exchange(transition_.nextScene, nullptr);
    transition_.initDone = false;

    // Comes before `runScene`; afterwards it would also remove handlers that the new scene
    // registers as it enters.
    engine::TouchDispatcher::instance().removeAll();
    Director::instance().runScene(scene);
    engine::Texture::dropUnused();
    addToastPanel(*scene);

    // An action takes precedence, and the requested state is then not applied.
    if (transition_.nextAction) {
        switchAction(transition_.nextAction);
    } else {
        switchState(transition_.nextSceneState);
    }
}

void LoadingView::switchAction(InterfaceAction* action) {
    if (!action) {
        return;
    }
    // Stored before any transition starts, since `switchScene` picks it up from here. A city
    // action started on the map goes to `showLoading(CITY)`, and once the city is shown this
    // method runs again, finds the type matching and runs the action.
    transition_.nextAction = action;

    const InterfaceAction::TargetScene target = action->getTargetScene();
    if (target == InterfaceAction::CITY_SCENE && transition_.currentSceneType != CITY) {
        showLoading(CITY);
    } else if (target == InterfaceAction::MAP_SCENE && transition_.currentSceneType != MAP) {
        const City* city = Client::sharedInstance()->getCurCity();
        showMapAt(city->getX(), city->getY());
    } else if (transition_.currentSceneObject) {
        // Emptied before it runs, so a later transition does not repeat it. The returned reference
        // lives until the call ends and keeps the action alive meanwhile.
        runActionHere(std::exchange(transition_.nextAction, nullptr));
    }
}

void LoadingView::setCoordinates(int x, int y) {
    transition_.coordX = x;
    transition_.coordY = y;
}
