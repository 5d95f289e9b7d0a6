#pragma once

#include <optional>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

/// Where a lesson's hint stands: beside what it speaks of, and of such places the one nearest to the place that the
/// lesson asks for, that covers, in this order of importance, nothing of the target, its arrow and the resource
/// counters; nothing of its window's own texts and controls; the least of the rest of its window, of the HUD's buttons
/// and plates, of the window's rim, of the target's side across from its arrow and of any other text or control; and,
/// beside what it speaks of, the least of the empty part of the target's row or panel. Everything is in the world, as
/// plain rectangles.
class HintPlacer {
public:
    /// What a hint must leave clear, the most important first: the target, its arrow and the resource counters (the
    /// banners make way for the hint); its window's own texts and controls; the rest of its window, the rows of its
    /// tables that the player chooses from and its pictures; the HUD's buttons and plates that the window leaves in
    /// sight: the player's plate, the protection plate, the bar at the bottom and the buttons at its ends, the chat
    /// button among them; the window's rim, which a hint stands inside or beside rather than half over; the part of the
    /// target's row or panel that holds no word, which says least of the window; the target's side across from its
    /// arrow, where the arrow goes when something comes to stand beside the target on its side; any other text or
    /// control that shows; the bar's row, the gaps between the HUD's buttons along the screen's foot, where a paper
    /// seems squeezed into the bar; the screen's edges, against which a paper's rim would seem cut off, and the air
    /// about the HUD's buttons and plates and the other controls of the screen, which weigh least of all, after a
    /// paper's lines.
    enum Concern {
        kTargetConcern,
        kStepConcern,
        kWindowConcern,
        kHudConcern,
        kRimConcern,
        kPanelConcern,
        kSidesConcern,
        kOtherConcern,
        kBarConcern,
        kEdgeConcern,
        kAirConcern,
        kConcerns
    };

    struct Surroundings {
        std::vector<engine::Rect> areas[kConcerns];
        /// What the hint speaks of, beside which it stands: the step's target, a building's once the town stands
        /// still under the camera. Without it, the place asked for.
        std::optional<engine::Rect> subject;

        void add(Concern concern, const engine::Rect& area);
    };

    /// The target of a lesson's step, as its hint makes way for it.
    struct Target {
        const engine::Node* node = nullptr;
        bool isBuilding = false;
        /// Where touches pass.
        engine::Rect box;
        /// Where its arrow rests and sways.
        engine::Rect arrow;
        /// Where its arrow would stand on its other sides: the one across from it, where it goes when something comes
        /// to stand beside the target on its side.
        std::vector<engine::Rect> otherSides;
    };

    /// A hint on papers whose sizes are tried in the order given; `layoutPapers` of them are the layout's own, which
    /// the rest, cut to the text, follow only where those would hide something but other texts and controls, or hold
    /// the text in more lines than the first. `lines` says in how many lines each holds it.
    struct Papers {
        std::vector<engine::Size> sizes;
        size_t layoutPapers = 0;
        std::vector<int> lines;
    };

    /// As many lines as a paper narrower than the layout's may take and still read, or twice as many as the layout's
    /// own takes: a tall, narrow paper of more does not.
    static constexpr int kFewLines = 3;

    /// The HUD's buttons and plates as they show, but for those under `skip`: the player's plate, the protection plate
    /// under the counters, the bar at the bottom and the buttons at its ends, the chat button among them.
    static std::vector<engine::Rect> hudPlates(const engine::Node& scene, const engine::Node* skip);

    /// Places are tried every `step` across the screen.
    HintPlacer(engine::Rect screen, float step);

    /// What stands on the scene around `target`; `overlay` is the layer that holds the hint and the arrow, nothing of
    /// which counts.
    Surroundings surroundingsOf(const engine::Node& scene, const engine::Node& overlay, const Target* target) const;
    /// The counters, texts and controls that show: what moves a hint when it moves.
    Surroundings glance(const engine::Node& scene, const engine::Node& overlay) const;

    /// The best place for a hint that the lesson asks for at `asked`. A paper that holds the text in more lines than
    /// twice the layout's own and more than a few ranks below any that covers none of the target and its window, but
    /// above one that covers the window's rim or the HUD; one that takes more lines than the layout's at all ranks
    /// below one that covers nothing. Of the places that cover none of the target, its window, the HUD, the window's
    /// rim, the target's other side and other controls, one beside what the hint speaks of comes before one farther
    /// off, though it lie over the part of the window that says least. A hint at `current` stays there, on its
    /// paper, while it leaves what the step is about as clear as the best place would, stands as near to it, and
    /// that paper is still one of `papers`.
    engine::Rect place(const Surroundings& around, const engine::Rect& asked, const Papers& papers,
                       std::optional<engine::Rect> current) const;

    /// Whether a hint at `place`, on that one of `papers` whose size it has, covers nothing of the target, of its
    /// window, of the HUD in sight and of the window's rim, in no more lines than a paper may take; with `others`, nor
    /// any other text or control, as the columns of buttons at the screen's sides. Where the best place is not clear,
    /// the window makes room for it.
    bool leavesClear(const Surroundings& around, const engine::Rect& place, const Papers& papers,
                     bool others = false) const;
    /// Whether a hint at `place` stands within its reach from what it speaks of: farther off, it seems to speak of
    /// something else, and the window moves aside where that gives it a clear place nearer.
    bool standsNear(const Surroundings& around, const engine::Rect& place) const;
    /// Whether a hint at `place` stands in the bar's row, squeezed between the bar's buttons and the screen's foot:
    /// the window moves aside where that gives it a clear place out of it.
    bool standsInTheBarsRow(const Surroundings& around, const engine::Rect& place) const;

private:
    engine::Rect screen_;
    float step_;
};
