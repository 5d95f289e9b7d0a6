#pragma once

#include <optional>
#include <string>

#include "common.pb.h"

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "screens/startup/NextScene.h"

namespace engine {
class Button;
class Label;
class Scene;
}  // namespace engine

namespace gameCommand {
class ServerCommand;
}

class InterfaceAction;

/// The screen between two scenes, and the way from one to the next: it shows at once, builds the next scene, gives way
/// when that calls `showNext`, and runs a follow-up there. It is also the screen of a lost connection.
class LoadingView : public engine::Layer, public engine::LayoutOwner {
public:
    bool init() override { return true; }
    static constexpr cm::Resource kNoResource = cm::DIAMOND;

    /// `command` is sent once the scene is built. `point` is the cell that the map centres on, unless a coordinate is
    /// -1. `resource` is the one whose storage the city offers to upgrade.
    static void showLoading(loadingScreen::NextScene kind, loadingScreen::NextSceneState state = loadingScreen::LOOK,
                            gameCommand::ServerCommand* command = nullptr, engine::Point point = {},
                            cm::Resource resource = kNoResource);
    /// Goes to the map at a cell, and asks for the jar that holds it.
    static void showMapAt(int x, int y, loadingScreen::NextSceneState state = loadingScreen::LOOK);

    /// Runs a follow-up in the current scene. Between two scenes it does nothing.
    static void switchState(loadingScreen::NextSceneState state);
    /// Runs the action in its target scene, going there first if need be.
    static void switchAction(InterfaceAction* action);

    /// Hands over the root view of a built scene, which is shown as soon as it is ready.
    static void setNextScene(engine::Node* view);
    /// Called by the next scene when it is ready to be shown.
    static void showNext();
    /// Shows the node at once, in a scene of its own.
    static void changeScene(engine::Node* node);
    /// Forgets any transition: the next scene handed over is the city, as at launch.
    static void reset() { transition_ = {}; }

    // The arguments of the follow-ups MAP_AT_COORDINATES, CHAT and UPGRADE_STORAGE.
    static void setCoordinates(int x, int y);
    static void setOpenTabForChat(int chatTab) { transition_.chatTabOpen = chatTab; }
    static void setTextForChat(std::string text) { transition_.textForChat = std::move(text); }
    static void setResourceToUpgrade(cm::Resource resource) { transition_.resourceToUpgrade = resource; }

    LoadingView();
    ~LoadingView() override;

private:
    struct Transition {
        /// The screen whose scene is still to be built. A later transition or a restart takes its place, and the
        /// screen then builds nothing: its scene would come up over theirs.
        engine::Weak<LoadingView> screen;
        loadingScreen::NextScene currentSceneType = loadingScreen::CITY;
        /// Null from `showLoading` until the next scene is handed over.
        engine::Weak<engine::Node> currentSceneObject;
        engine::Ref<engine::Scene> nextScene;
        bool initDone = false;
        loadingScreen::NextSceneState nextSceneState = loadingScreen::LOOK;
        engine::Ref<InterfaceAction> nextAction;
        int coordX = 0;
        int coordY = 0;
        std::optional<cm::Resource> resourceToUpgrade;
        int chatTabOpen = 0;
        std::string textForChat;
    };

    static void switchScene();
    static void dropNextScene();

    // LoadingViewFollowUps.cpp. These answer false for a follow-up that the scene does not know.
    static bool switchCityState(loadingScreen::NextSceneState state);
    static bool switchMapState(loadingScreen::NextSceneState state);
    static void switchGuestCityState(loadingScreen::NextSceneState state);
    static void runActionHere(InterfaceAction* action);

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void showDisconnectLook();
    void onButtonRestartPress();

    void loadCityLayout();
    void loadMapLayout();
    void loadGuestCityLayout();
    void sendCommand();

    [[clang::no_destroy]] static Transition transition_;

    engine::Ref<gameCommand::ServerCommand> command_;
    engine::Point point_;
    cm::Resource resource_ = kNoResource;
    loadingScreen::NextScene kind_ = loadingScreen::CITY;

    engine::Node* standNode_ = nullptr;
    engine::Label* titleLabel_ = nullptr;
    engine::Label* errorLabel_ = nullptr;
    engine::Button* restartButton_ = nullptr;
    engine::Node* line_ = nullptr;
};
