#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Quad.h"

namespace engine {

class Batches;
struct Batch;
class Covers;
class DriverQueue;
class FrameDamage;
struct ChosenQuads;

/// What drawing a frame's areas hands the driver: its calls, and its quads.
struct CallCost {
    size_t calls = 0;
    size_t quads = 0;
    /// In quads: a call, with the change of state before it, costs the driver about as much as 16 quads.
    size_t cost() const { return calls * 16 + quads; }
};

/// Draws a kept frame's marked tiles through a mask of them in the target's stencil: one call writes the tiles into
/// the stencil, and each batch that reaches one is drawn once, with only its quads that reach one.
///
/// Owns the value that the mask takes from frame to frame, the tiles that the stencil holds, and the quads of each
/// batch found reaching a marked tile. It is handed the batches, the damage, the covers' answers and the pass.
class AreaMask {
public:
    /// The stencil holds what the mask does not know, as after a clipping node or in a new picture.
    void forget() { value_ = 0; }
    /// What drawing the batches through a mask of these rectangles hands the driver, and which of their quads it
    /// draws: those that reach a marked tile, less those that an opaque quad after them hides there.
    CallCost cover(std::span<const Batch> batches, const FrameDamage& damage, std::span<const Rect> rectangles,
                   const RenderTarget& target, const Covers& covers);
    /// Draws the first `count` batches through the mask of `areas`, the rectangles of the marked tiles, as `cover`
    /// found them, and lets them go. The mask clears them to the colour, unless each is `covered` opaquely.
    void draw(Batches& batches, size_t count, std::span<const Rect> areas, const PassState& pass, DriverQueue& queue,
              Rgba clearColor, bool covered);

private:
    /// Leaves out of the quads that `cover` found those whose every pixel in the mask's rectangles an opaque quad
    /// after them draws again, and gives how many it left out.
    size_t leaveOutHidden(std::span<const Batch> batches, std::span<const Rect> rectangles, const RenderTarget& target,
                          const Covers& covers);
    /// Makes the stencil hold `kLastMaskValue` on the marked tiles and 0 elsewhere, drawing only where they differ from
    /// the mask before, and leaves the scissor at `bounds`.
    void toggle(std::span<const Rect> areas, bool sameTarget, const Rect& bounds, const RenderTarget& target,
                DriverQueue& queue, Rgba clearColor);
    /// Draws the areas into the stencil with that value, and in the clear colour where `clearing`.
    static void drawMask(std::span<const Rect> areas, unsigned value, bool clearing, const RenderTarget& target,
                         DriverQueue& queue, Rgba clearColor);

    /// The mask's value in the latest frame drawn through it, 0 where what the stencil holds is not known, and the
    /// target that it was drawn on.
    unsigned value_ = 0;
    RenderTarget target_;
    /// Whether the stencil holds the latest mask as `toggle` leaves it, on `maskedTiles_` (a bit a tile, row by row);
    /// the tiles of this frame's mask, and those that differ as rectangles, kept for their storage.
    bool toggles_ = false;
    std::vector<uint64_t> maskedTiles_;
    std::vector<uint64_t> nowTiles_;
    std::vector<Rect> toggled_;
    struct TileRun {
        int left;
        int right;
        int bottom;
    };
    std::vector<TileRun> openRuns_;
    std::vector<TileRun> nextRuns_;
    /// The quads of each batch that reach a marked tile, by their place in it, as `cover` found them: those of the
    /// batch `i` from `reachingFrom_[i]` to `reachingFrom_[i + 1]`.
    std::vector<uint32_t> reachingQuads_;
    std::vector<size_t> reachingFrom_;
    /// A quad found reaching a marked tile that replaces to the bit the pixels whose centres lie from `low` to `high`:
    /// its place among those found, and those corners, cut to its batch's scissor; and the corners of the box round it
    /// and those found after it.
    struct Hiding {
        size_t at;
        Point low;
        Point high;
        Point allLow;
        Point allHigh;
    };
    std::vector<Hiding> hiding_;
};

}  // namespace engine
