#pragma once

#include <vector>

#include "engine/input/Layer.h"
#include "engine/render/Sprite.h"
#include "logic/core/TextId.h"
#include "screens/tutorial/TutorialPaperLayer.h"

class CityBuildingView;

/// The side of its target on which an arrow stands.
enum TutorialArrowLocation { ARROW_RIGHT = 0, ARROW_LEFT = 1, ARROW_TOP = 2, ARROW_BOTTOM = 3 };
enum TutorialHintLocation { HINT_LEFT = 0, HINT_RIGHT = 1, HINT_TOP = 2, HINT_BOTTOM = 3 };

/// The overlay of the tutorials, which the running scene hosts. While it is locked it swallows every touch but those
/// on the one unlocked target, at which it can point an arrow, and on an alert that is open over it. After a highlight
/// that found nothing it lets every touch pass until a target is unlocked, so that the player is never stuck. Its hint
/// keeps clear of the target.
class TutorialView : public engine::Layer {
public:
    static TutorialView* sharedInstance();

    TutorialView();

    void lockAllTouch() { locked_ = true; }
    void unlockAllTouch() {
        locked_ = false;
        passing_ = false;
    }
    bool isLocked() const { return locked_; }
    /// Until the next unlock of a target, or `stopPassing`.
    void passAllTouches() { passing_ = true; }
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
    engine::Sprite* getArrow() const { return arrow_.get(); }

    /// Where touches pass, in the world.
    engine::Rect getRectFromTouchRect() const;

    bool touchBegan(engine::Touch& touch) override;

private:
    void unlock(engine::Node* target, bool isBuilding, engine::Rect area);
    void releaseBubble();
    /// A building's bubble takes its taps as the building does.
    bool isOnTargetBubble(const engine::Touch& touch) const;
    void placeHint(TutorialHintLocation location);
    /// A hint never hides what its step is about: it takes the place nearest to the one asked for that leaves clear,
    /// in this order, the target, its arrow, the resource counters and the banners; the target's row or panel and the
    /// texts of its window outside its tables; the rest of its window, its lists' rows; the other sides of the target,
    /// where its arrow may go; and every other text and control that shows. Where no place leaves all of them clear,
    /// the paper narrows, or is cut to its text, wider and shorter or narrower and taller, and then it hides the least
    /// of them.
    void keepHintClear();
    /// Runs `keepHintClear` when what the hint must leave clear has moved.
    void followHint();
    /// Where the arrow stands and sways, in the world.
    engine::Rect arrowArea() const;
    /// Where the arrow would stand and sway on that side of a node target, in the world; empty where it cannot stand.
    engine::Rect sideArea(TutorialArrowLocation side) const;
    /// Where an arrow resting at `rest` on that side stands and sways, in the world.
    engine::Rect swayArea(TutorialArrowLocation side, engine::Point rest) const;
    void createArrow(TutorialArrowLocation location);
    void updatePositionArrow();
    engine::Point getVectorFromAngel() const;
    static engine::Point vectorOf(TutorialArrowLocation location);
    /// Where an arrow on that side of a node target stands, in the world, moved along the side by `slide`: on the
    /// target's border, or on the outer edge of a badge of the target's that stands out of it there.
    engine::Point nodeArrowPoint(TutorialArrowLocation location, float slide = 0) const;
    /// A side of the target, and how far along it from its middle the arrow stands.
    struct ArrowPlace {
        TutorialArrowLocation side;
        float slide;
    };
    /// The side asked for, else the first that keeps the arrow on the screen and off every text near the target, and
    /// off the counters and buttons that stand in sight around the target's window. Where that side still lies over
    /// something, the arrow slides along it, its tip on the target, as far as it takes to leave it clear.
    ArrowPlace clearPlace() const;
    /// The controls under `node` that an arrow must not lie over: all but the target and those that hold it.
    void collectNeighbours(const engine::Node& node, const engine::Rect& screen, std::vector<engine::Rect>& out) const;
    /// The counters, buttons and words of the screen outside `window`.
    void collectBeyond(const engine::Node& node, const engine::Node& window, const engine::Rect& screen,
                       std::vector<engine::Rect>& out) const;

    bool locked_ = false;
    bool passing_ = false;
    /// From the target's position.
    engine::Rect interactionRect_;
    engine::Point lastArrowPosition_;
    /// Follows until the arrow's side is checked again while its target stays put.
    int sideCheckDue_ = 0;
    TutorialArrowLocation location_ = ARROW_RIGHT;
    /// How far along its side from the middle the arrow of a node target stands, in the world.
    float slide_ = 0;
    bool targetIsBuilding_ = false;
    engine::Ref<engine::Sprite> arrow_;
    engine::Ref<engine::Node> target_;
    /// The target building whose bubble waits until the lesson lets go of it.
    engine::Weak<CityBuildingView> heldBubble_;
    engine::Ref<TutorialPaperLayer> hint_;
    /// Where the lesson asked for its hint.
    TutorialHintLocation hintLocation_ = HINT_BOTTOM;
    /// What the hint was last placed clear of.
    std::vector<int> hintSurroundings_;
    bool hintPlaced_ = false;
};
