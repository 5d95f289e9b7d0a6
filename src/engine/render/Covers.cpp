#include "engine/render/Covers.h"

#include <algorithm>
#include <array>

#include "engine/render/Batches.h"
#include "engine/render/Boxes.h"

namespace engine {

using namespace boxes;

namespace {

/// A quad that a cover hides in part is drawn around the cover if the cover hides at least this share of the target.
constexpr float kBandedShare = 4;
constexpr size_t kBoxesInRun = Batch::kBoxesInRun;

}  // namespace

void Covers::startFrame(bool reordering) {
    firstCover_.reset();
    firstCoverHidden_ = false;
    underCover_ = expectedCover_ && reordering ? std::optional(insideOf(*expectedCover_)) : std::nullopt;
    leftUnder_.reset();
    frameCover_.reset();
}

void Covers::endFrame(bool reordering) {
    // A frame without such a cover, as one drawn with every quad, says nothing of the next one that has it.
    if (firstCover_) {
        firstCoverWasHidden_ = firstCoverHidden_;
    }
    underCover_.reset();
    // A frame drawn with every quad, as it came, says nothing of the covers of the next one.
    if (reordering) {
        learnCover();
    }
}

void Covers::forget() {
    underCover_.reset();
    leftUnder_.reset();
    expectedCover_.reset();
    frameCover_.reset();
    firstCover_.reset();
    firstCoverHidden_ = false;
}

// What lies under the cover that the frame before drew over it, drawn before the cover in this frame, shows nowhere
// once the cover comes: the cover replaces its pixels to the bit. Left out, it leaves the same quads to be drawn, in
// the same order where they overlap, and so the same pixels, as long as the cover does come, after it and over it, in
// this frame; where none does, the frame is drawn again at its end.
bool Covers::passesUnder(const Rect& box) {
    if (!within(*underCover_, box)) {
        return false;
    }
    leftUnder_ = leftUnder_ ? unite(*leftUnder_, box) : box;
    return true;
}

// What an opaque quad covers wholly was drawn before it, in its own batch or an earlier one: had anything of a later
// batch overlapped it, it would not have joined its batch. A quad whose edges are not upright must lie a pixel inside,
// so that no pixel on the cover's edge is left to it. A cover drawn through a scissor hides only what is drawn through
// the same one.
bool Covers::dropHiddenUnder(Batches& batches, const Rect& cover, size_t lastBatch, const PassState& pass) {
    const bool coverScissored = batches[lastBatch].scissored;
    const Rect coverScissor = batches[lastBatch].scissor;
    const Rect inside = insideOf(cover);
    bool hid = false;
    size_t before = batches.count();
    for (size_t i = 0; i <= lastBatch; ++i) {
        const Batch& batch = batches[i];
        if (!touches(batch.area, cover) ||
            (coverScissored && (!batch.scissored || batch.banded || !(batch.scissor == coverScissor)))) {
            continue;
        }
        // The cover itself is the last quad of its batch. Quads stay in place up to the first that it hides, which
        // lies in a run of boxes that the cover reaches.
        const size_t candidates = batch.quads.size() - (i == lastBatch ? 1 : 0);
        const auto hidden = [&](size_t q) {
            return q < candidates && within(cover, batch.boxes[q]) &&
                   (within(inside, batch.boxes[q]) || isUpright(batch.quads[q]));
        };
        size_t kept = candidates;
        for (size_t run = 0; run < batch.runs.size() && kept == candidates; ++run) {
            if (meets(batch.runs[run], cover)) {
                const size_t end = std::min(candidates, (run + 1) * kBoxesInRun);
                for (size_t q = run * kBoxesInRun; q < end && kept == candidates; ++q) {
                    kept = hidden(q) ? q : kept;
                }
            }
        }
        if (kept < candidates) {
            hid = true;
            batches.leaveOut(i, kept, hidden);
        }
        if (i < lastBatch && !coverScissored && showsOnlyAround(batches, i, cover, pass)) {
            hid = true;
            lastBatch += batches.count() - before;
            i += batches.count() - before;
            before = batches.count();
        }
    }
    return hid;
}

void Covers::noteCover(const Rect& box, bool hid) {
    if (leftUnder_ && within(insideOf(box), *leftUnder_)) {
        leftUnder_.reset();
        hid = true;
    }
    // What comes after the expected cover draws over it.
    if (expectedCover_ && box == *expectedCover_) {
        underCover_.reset();
    }
    if (hid &&
        (!frameCover_ || box.size.width * box.size.height > frameCover_->size.width * frameCover_->size.height)) {
        frameCover_ = box;
    }
}

// Nothing that comes later can go under an opaque quad over the whole window, nor join its batch when it is gone, so
// the first quad of a frame that is one is final as soon as it comes. A later cover could still hide it in part, and
// would spare the driver filling what it hides: where one did in the frame before, the first cover waits.
bool Covers::handsOverFirst(bool first, const Rect& box, const Rect& window) {
    if (!first) {
        if (firstCover_) {
            const Rect hidden = intersection(*firstCover_, box);
            firstCoverHidden_ = firstCoverHidden_ || hidden.size.width * hidden.size.height * kBandedShare >=
                                                         window.size.width * window.size.height;
        }
        return false;
    }
    if (box.minX() <= window.minX() && box.maxX() >= window.maxX() && box.minY() <= window.minY() &&
        box.maxY() >= window.maxY()) {
        firstCover_ = box;
        return !firstCoverWasHidden_;
    }
    return false;
}

// A cover that moves, or comes and goes, is not looked for: only one that two frames drew alike, after what it hid.
void Covers::learnCover() {
    const bool alike = frameCover_ && lastFrameCover_ && *frameCover_ == *lastFrameCover_;
    expectedCover_ = alike ? frameCover_ : std::nullopt;
    lastFrameCover_ = std::exchange(frameCover_, std::nullopt);
}

// A large quad, alone in its batch, that the cover hides much of is drawn in the bands around the cover, each through
// a scissor: the same triangles give the same pixels where they show. Each band reaches two pixels under the cover, so
// that rounding the scissor to pixels leaves no gap.
bool Covers::showsOnlyAround(Batches& batches, size_t index, const Rect& cover, const PassState& pass) {
    const Batch& batch = batches[index];
    if (batch.banded || batch.quads.size() != 1 || !isUpright(batch.quads[0])) {
        return false;
    }
    const Rect box = batch.boxes[0];
    const Rect hidden = intersection(box, cover);
    const float target = pass.visible.size.width * pass.visible.size.height;
    const float reach = 2 * pass.target.size.width / pass.target.viewport.size.width;
    if (hidden.size.width * hidden.size.height * kBandedShare < target || hidden.size.width <= 2 * reach ||
        hidden.size.height <= 2 * reach) {
        return false;
    }
    // A side where the cover reaches the quad's edge has no band, and the bands beside the cover reach that edge.
    const float low = hidden.minY() > box.minY() ? hidden.minY() + reach : box.minY();
    const float high = hidden.maxY() < box.maxY() ? hidden.maxY() - reach : box.maxY();
    std::array<Rect, 4> bands;
    size_t bandCount = 0;
    const auto band = [&](float left, float bottom, float right, float top) {
        if (right > left && top > bottom) {
            bands[bandCount++] = {{left, bottom}, {right - left, top - bottom}};
        }
    };
    band(box.minX(), box.minY(), box.maxX(), low);
    band(box.minX(), high, box.maxX(), box.maxY());
    if (hidden.minX() > box.minX()) {
        band(box.minX(), low, hidden.minX() + reach, high);
    }
    if (hidden.maxX() < box.maxX()) {
        band(hidden.maxX() - reach, low, box.maxX(), high);
    }
    if (bandCount == 0) {
        return false;
    }
    batches.cutIntoBands(index, std::span(bands).first(bandCount), pass.target.size);
    return true;
}

}  // namespace engine
