#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/input/Layer.h"
#include "engine/render/Sprite.h"
#include "logic/core/TextId.h"
#include "screens/tutorial/ArrowPlacer.h"
#include "screens/tutorial/HintPlacer.h"
#include "screens/tutorial/TutorialPaperLayer.h"

namespace engine {
class Scene;
}

class CityBuildingView;

enum TutorialHintLocation { HINT_LEFT = 0, HINT_RIGHT = 1, HINT_TOP = 2, HINT_BOTTOM = 3 };

/// The overlay of the tutorials, which the running scene hosts. While it is locked it swallows every touch but those
/// on the one unlocked target, at which it can point an arrow, and on an alert that is open over it. After a highlight
/// that found nothing it lets every touch pass until a target is unlocked, so that the player is never stuck. Its hint
/// keeps clear of the target.
class TutorialView : public engine::Layer {
public:
    static TutorialView* sharedInstance();

    TutorialView();

    /// The town's gathered goods wait from now on, but for those that a lesson asks the player to collect: no bubble
    /// shows where a tap cannot take it.
    void lockAllTouch() {
        locked_ = true;
        holdTownBubbles();
    }
    /// Leaves the town to the player: the bubbles held back for the lessons show again.
    void unlockAllTouch() {
        locked_ = false;
        passing_ = false;
        releaseBubbles();
    }
    bool isLocked() const { return locked_; }
    /// Until the next unlock of a target, or `stopPassing`. The town takes taps, so its goods show to be collected.
    void passAllTouches() {
        passing_ = true;
        releaseBubbles();
    }
    void stopPassing() { passing_ = false; }

    /// Shows a box with the text in place of the held one, which callers hide first. Its button starts hidden.
    void showHint(TextId textId, TutorialHintLocation location);
    void hideHint();
    TutorialPaperLayer* getHintTextLayer() const { return hint_; }

    void unlockTouchNode(engine::Node* node);
    /// What a lesson wants of a tap on the building that it points at.
    enum class BuildingTap { Menu, Collect };
    /// A building whose menu the lesson wants, or that has nothing to collect, keeps its bubble hidden while it is the
    /// target, so that a tap on it opens its menu as the lesson asks.
    void unlockTouchBuilding(CityBuildingView* building, BuildingTap tap = BuildingTap::Menu);
    void resetUnlockTouchNode();
    /// The unlocked node or building view, if any.
    engine::Node* getTarget() const { return target_.get(); }

    /// These also unlock the target, and reset it.
    void highlightArrow(engine::Node* node, TutorialArrowLocation location);
    void highlightArrowBuilding(CityBuildingView* building, TutorialArrowLocation location,
                                BuildingTap tap = BuildingTap::Menu);
    void hideArrow();
    /// The same, but a building's bubble stays hidden: the step that follows points at the building's menu or window.
    void takeArrowAway();
    engine::Sprite* getArrow() const { return arrow_.get(); }
    /// The side of its target on which the arrow stands.
    TutorialArrowLocation getArrowLocation() const { return location_; }

    /// Where touches pass, in the world.
    engine::Rect getRectFromTouchRect() const;
    /// Where the arrow stands and sways, in the world; empty while it shows nowhere.
    engine::Rect arrowArea() const;

    bool touchBegan(engine::Touch& touch) override;
    void onEnter() override;

private:
    void unlock(engine::Node* target, bool isBuilding, engine::Rect area);
    void releaseBubbles();
    /// Holds the bubbles of every building of the town but the one whose goods the lesson asks for, while the lessons
    /// keep the town from the player's taps.
    void holdTownBubbles();
    void holdBubble(CityBuildingView& building);
    void forgetTarget();
    /// A building's bubble takes its taps as the building does.
    bool isOnTargetBubble(const engine::Touch& touch) const;
    void placeHint(TutorialHintLocation location);
    /// Places the hint where `HintPlacer` finds it clear of what its step is about.
    void keepHintClear();
    /// The papers that the hint may take, of its layout's `full` size and cut to its text.
    HintPlacer::Papers hintPapers(engine::Size full);
    /// The arrow's size: the share of its own size that the target's window has taken to make room for a hint.
    float arrowSize() const;
    /// Checks the arrow's side and slide against what stands around its target now.
    void refreshArrow();
    /// The target as the hint makes way for it: where it is, where its arrow sways and where it would on its other
    /// sides; none where the hint holds it.
    std::optional<HintPlacer::Target> hintTarget() const;
    /// What the arrow lies over where it stands.
    ArrowPlacer::Cover arrowCover() const;
    /// Where the hint that the lesson asks for at `onSide` of the screen would stand on that side of its target.
    engine::Rect besideTarget(const engine::Rect& onSide, const HintPlacer::Target* target) const;
    /// Moves the target's window aside, as little as it takes, where that gives the hint, asked for at `onSide` of
    /// the screen, a place that covers nothing of the target, its window, the HUD in sight and the window's rim, and
    /// leaves the arrow over nothing more than before; returns that place, or else leaves the window. With
    /// `columnsOnly`, for a hint whose best place covers only other controls, as the columns of buttons at the screen's
    /// sides, it moves only where that gives a place clear of those as well. With `nearOnly`, for a hint whose clear
    /// places all stand beyond its reach from its target or in the bar's row, it moves, at its own size, only where
    /// that gives a clear place within reach and out of that row.
    std::optional<engine::Rect> makeRoom(const HintPlacer& placer, const engine::Scene& scene,
                                         const HintPlacer::Target& target, const engine::Rect& onSide,
                                         const HintPlacer::Papers& papers, bool columnsOnly, bool nearOnly);
    /// Whether the window held a target that the lessons pointed at before the one that they point at now.
    bool wasRead(const engine::Node* window) const;
    /// Runs `keepHintClear` when what the hint must leave clear has moved.
    void followHint();
    /// `followHint` in the frames after the hint's: by then the step that shows it has put its arrow at its target.
    void followHintLater();
    ArrowPlacer arrowPlacer() const;
    /// The node target as its arrow stands at it.
    ArrowPlacer::Target arrowTarget() const;
    /// Where the arrow leaves clear what stands beside its target, from the side asked for: the place found the last
    /// time where the placer, the target and what stands beside it are as they were then.
    ArrowPlacer::Place clearArrowPlace(const ArrowPlacer& placer, TutorialArrowLocation asked);
    engine::Rect screen() const;
    void createArrow(TutorialArrowLocation location);
    void updatePositionArrow();

    bool locked_ = false;
    bool passing_ = false;
    /// From the target's position.
    engine::Rect interactionRect_;
    engine::Point lastArrowPosition_;
    /// Where the arrow's sway is centred, in its parent, once it sways.
    std::optional<engine::Point> swayCentre_;
    /// Where the target building stood on the screen at the last follow; none before the arrow's first.
    std::optional<engine::Point> buildingOnScreen_;
    /// Follows until the arrow's side is checked again while its target stays put.
    int sideCheckDue_ = 0;
    TutorialArrowLocation location_ = ARROW_RIGHT;
    /// How far along its side from the middle the arrow of a node target stands, in the world.
    float slide_ = 0;
    /// How much farther into its target than the inset the tip comes, in the world.
    float depth_ = 0;
    bool targetIsBuilding_ = false;
    engine::Ref<engine::Sprite> arrow_;
    engine::Ref<engine::Node> target_;
    /// The target building whose bubble waits until the lesson lets go of it.
    /// The buildings whose gathered goods wait while the lessons keep the town from the player's taps.
    std::vector<engine::Weak<CityBuildingView>> heldBubbles_;
    /// The building whose goods the lesson asks the player to collect.
    engine::Weak<CityBuildingView> collecting_;
    engine::Ref<TutorialPaperLayer> hint_;
    /// Where the lesson asked for its hint.
    TutorialHintLocation hintLocation_ = HINT_BOTTOM;
    /// What the hint was last placed clear of.
    std::vector<int> hintSurroundings_;
    bool hintPlaced_ = false;
    /// How many times the hint was followed since it showed: it is read only after a while.
    int hintFollows_ = 0;
    /// The papers last measured, and what they were measured for: measuring sets the text at many widths, and the
    /// hint is placed again whenever anything around it moves.
    struct MeasuredPapers {
        const TutorialPaperLayer* hint = nullptr;
        TextId text;
        engine::Size full;
        bool button = false;
        engine::Size screen;
        HintPlacer::Papers papers;
    };
    std::optional<MeasuredPapers> measuredPapers_;
    /// The arrow's place last found clear, and what it was found for: the side is checked now and then while the
    /// target stays put, and mostly nothing around it has moved since.
    struct ClearArrowPlace {
        ArrowPlacer placer;
        ArrowPlacer::Target target;
        ArrowPlacer::Surroundings around;
        TutorialArrowLocation asked;
        ArrowPlacer::Place place;
    };
    std::optional<ClearArrowPlace> clearArrowPlace_;
    /// The windows that held the targets gone before, which keep their place for the hints that follow.
    std::vector<engine::Weak<engine::Node>> readWindows_;
    /// The hint for which a window last tried to make room, and that window.
    std::pair<const TutorialPaperLayer*, const engine::Node*> roomTried_{nullptr, nullptr};
    /// While a window tries places to make room for the hint, which places it itself.
    bool makingRoom_ = false;
    /// The size at which the arrow's sway runs.
    float swaySize_ = 1;
    /// Whether a frame has passed since the hint showed, so that what it makes room for is its own step's.
    bool hintSettled_ = false;
    /// Whether the target was unlocked after the hint showed, so that it is the hint's own step's.
    bool targetSinceHint_ = false;
    /// Whether the window is to make room for the hint once the step's arrow stands.
    bool roomDue_ = false;
};
