#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/core/TextId.h"

/// The records of the built-in step tutorial.
namespace TutorialStep {

/// The kind of screen that the player is on.
enum GameState {
    GameStateNone = 0,
    GameStateLook = 1,
    GameStateMapObjectIn = 2,
    GameStateBuildingReplace = 5,
    GameStateBuildingBuild = 6,
    GameStateArmyAttack = 8,
    GameStateArmyCenter = 10,
    GameStatePost = 11,
    GameStateBattleReplay = 12,
    GameStateNickChange = 13,
    GameStateSocialSwitch = 15,
    GameStateSocialOffer = 16,
    GameStateBuildingDescription = 17,
    GameStateEndTutorial = 19,
    GameStateSpeedup = 20,
    GameStateSettings = 21,
    GameStateNotifications = 23,
};

enum class Scene { Any = 0, City = 1, Map = 2 };

/// A condition, and where it can hold.
struct Statement {
    std::string text;
    GameState state = GameStateNone;
    Scene view = Scene::Any;
};

/// One thing to point at.
struct Highlighting {
    int id = 1;
    std::string buildingQuery;
    std::string elementSelector;
    /// Degrees from the target to the arrow: 90 is above it, 180 to its left.
    float angle = 0;
    /// Without the arrow, the camera only goes there.
    bool show = true;
    engine::Point offset;
};

/// One screen of guidance.
struct Act {
    double number = 0;
    bool blocking = false;
    TextId helpTextId;
    int helpAlignment = 0;
    std::vector<Highlighting> highlightings;
    Statement statement;
    UpsightEvent::List events;
    bool eventsSent = false;
};

struct Step {
    double number = 0;
    std::map<double, Act> acts;
    Statement doneStatement;
};

using Script = std::map<double, Step>;

struct TestSteps {
    /// The script "tutorial_v1".
    static Script CreateSteps();
};

}  // namespace TutorialStep
