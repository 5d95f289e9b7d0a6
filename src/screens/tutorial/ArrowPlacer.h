#pragma once

#include <optional>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}
class CityBuildingView;

/// The side of its target on which an arrow stands.
enum TutorialArrowLocation { ARROW_RIGHT = 0, ARROW_LEFT = 1, ARROW_TOP = 2, ARROW_BOTTOM = 3 };

/// Where a lesson's arrow stands at its target and sways: on the side that hides least of what stands around it, and
/// as far along that side as it takes to leave it clear. Everything is in the world, as plain rectangles.
class ArrowPlacer {
public:
    /// A side of the target, how far along it from its middle the arrow stands, and how much farther into the target
    /// than the inset its tip comes, less than nought where it comes less far in.
    struct Place {
        TutorialArrowLocation side;
        float slide;
        float depth = 0;
    };
    /// How much an arrow at a place lies over as it sways, in square points: of the words of its target's window and
    /// of the screen in sight around it, of the controls beside the target, and of the window's pictures under its
    /// stem.
    struct Cover {
        float words = 0;
        float controlsUnderStem = 0;
        float controls = 0;
        float pictures = 0;

        /// Whether it lies over no more of each than `other` does, but for a square point.
        bool noMoreThan(const Cover& other) const {
            return words < other.words + 1 && controlsUnderStem < other.controlsUnderStem + 1 &&
                   controls < other.controls + 1 && pictures < other.pictures + 1;
        }
    };
    /// A node target.
    struct Target {
        /// Where touches pass.
        engine::Rect box;
        /// Its own size, which the rest point on the right and below is counted from.
        engine::Size size;
        /// The boxes of its children that hold words: a badge that stands out of it on one side is part of it.
        std::vector<engine::Rect> badges;

        bool operator==(const Target&) const = default;
    };
    /// What the arrow at a node target must leave clear.
    struct Surroundings {
        /// The texts of the target's window (its title, a price above a button) but the target's own.
        std::vector<engine::Rect> texts;
        std::vector<engine::Rect> ownTexts;
        /// The controls beside the target, which an arrow lying over them seems to point at.
        std::vector<engine::Rect> controls;
        /// The counters, buttons and words of the screen that a window leaves in sight around it.
        std::vector<engine::Rect> beyond;
        /// The pictures of the target's window beside the target: what the window shows, as the prizes of a quest.
        std::vector<engine::Rect> pictures;
        /// The framed panels and plates of the target's window that stand beside it, as the ground of a menu's
        /// description above its buttons: an arrow over one seems to lie on it rather than point at the target.
        std::vector<engine::Rect> panels;
        engine::Rect windowBox;

        bool operator==(const Surroundings&) const = default;
    };

    /// An arrow of that picture, pointing down at its anchor, that sways out by `sway`, resting `inset` inside its
    /// target's border. A tip that comes less than a point farther than `rim` inside the border at the near end of its
    /// sway seems to stop at the target's edge; by default half the inset.
    ArrowPlacer(engine::Rect screen, engine::Size picture, float sway, float inset, std::optional<float> rim = {});

    bool operator==(const ArrowPlacer&) const = default;

    static Target targetOf(const engine::Node& target, const engine::Rect& box);
    /// `overlay` is the layer that holds the arrow, which it never makes way for.
    static Surroundings surroundingsOf(const engine::Node& target, const engine::Node& overlay,
                                       const engine::Rect& screen);

    /// Where the tip of an arrow on that side of a node target rests, moved along the side by `slide`: inside the
    /// target's border. On the right and below, where the arrow sways into its target, it rests outside it, on the
    /// outer edge of a badge of the target's that stands out of it there, but never so far out that its sway would
    /// not bring it back inside the border. On a target whose title reaches nearer to its border than the inset, the
    /// tip comes onto the target short of the title. Moved by `depth` along the sway, the tip at the near end of it
    /// stays at least the inset inside the border, and comes no farther in than the target's middle, its title or, on
    /// a button without words, its mark.
    engine::Point restPoint(const Target& target, TutorialArrowLocation side, float slide = 0, float depth = 0) const;
    /// Where the tip of an arrow from that side rests at a building whose touch area is `area`, in its own space. An
    /// arrow from above, `length` long at the near end of its sway, reaches out of the top of that area rather than lie
    /// across the building, as long as its tip stays inside it.
    static engine::Point buildingRestPoint(const CityBuildingView& building, const engine::Rect& area,
                                           TutorialArrowLocation side, float bubbleInset, float length);
    /// Where an arrow resting at `rest` on that side stands and sways.
    engine::Rect swayArea(TutorialArrowLocation side, engine::Point rest) const;
    /// Where the arrow would stand and sway on that side of a node target; empty where it cannot stand.
    engine::Rect sideArea(const Target& target, TutorialArrowLocation side) const;
    /// The side asked for, else the first that keeps the arrow on the screen and off every text near the target, and
    /// off the counters and buttons that stand in sight around the target's window, then off the pictures of that
    /// window. Where that side still lies over something, the arrow slides along it, its tip on the target, as far as
    /// it takes to leave it clear.
    Place clearPlace(const Target& target, const Surroundings& around, TutorialArrowLocation asked) const;
    /// What the arrow at that place lies over; where it would not be seen whole at rest, more than anywhere else.
    Cover coverAt(const Target& target, const Surroundings& around, const Place& place) const;

    /// What the arrow resting at `tip` on that side draws over its whole sway: its narrowing head, the barbs that
    /// span most of its width, and its narrow stem, as rectangles that do not meet, without its picture's clear rim.
    std::vector<engine::Rect> drawnAt(TutorialArrowLocation side, engine::Point tip) const;

    /// The direction in which an arrow on that side sways.
    static engine::Point vectorOf(TutorialArrowLocation side);

private:
    engine::Point restPointAtInset(const Target& target, TutorialArrowLocation side, float slide) const;
    /// From the tip outwards, with the sway, which for arrows on the right and below goes into the target.
    engine::Rect boxAt(TutorialArrowLocation side, engine::Point tip, bool swaying) const;

    engine::Rect screen_;
    engine::Size picture_;
    float sway_;
    float inset_;
    float rim_;
};
