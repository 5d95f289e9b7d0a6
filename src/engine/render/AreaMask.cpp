#include "engine/render/AreaMask.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <GLES2/gl2.h>

#include "engine/render/Batches.h"
#include "engine/render/Boxes.h"
#include "engine/render/Covers.h"
#include "engine/render/DriverQueue.h"
#include "engine/render/FrameDamage.h"

namespace engine {

using namespace boxes;

namespace {

/// The values that the stencil's mask of the tiles drawn anew takes, frame after frame, above those of nested clipping.
constexpr unsigned kFirstMaskValue = 128;
constexpr unsigned kLastMaskValue = 255;
/// The least width and height, in pixels, of a quad that `leaveOutHidden` asks whether it hides those before it:
/// what hides others in these frames is a panel, and a smaller quad is seldom worth the asking.
constexpr float kHidingSide = 32;
constexpr size_t kBoxesInRun = Batch::kBoxesInRun;

}  // namespace

// The marked tiles, as the rectangles of `areas`, are drawn into the stencil with a value that no pixel outside them
// holds, clearing them to the clear colour on the way unless the first quad covers them opaquely; then each batch that
// reaches one is drawn once, with only its quads that reach one, where the stencil holds that value. A mask that
// clears leaves outside the tiles 0 or the value of an earlier frame: the values count up from one frame to the next,
// and the stencil is cleared to 0 as they come round again. One that does not clear is inverted where the tiles
// differ from the mask before (`toggle`). The mask and the batches are drawn through a
// scissor round the marked tiles, which lets through every pixel that the stencil does and spares software GL its
// work for each triangle beyond it.
void AreaMask::draw(Batches& batches, size_t count, std::span<const Rect> areas, const PassState& pass,
                    DriverQueue& queue, Rgba clearColor, bool covered) {
    const RenderTarget& target = pass.target;
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xff);
    Rect bounds = areas.empty() ? Rect{} : areas[0];
    for (const Rect& area : areas) {
        bounds = unite(bounds, area);
    }
    const bool sameTarget = target_.framebuffer == target.framebuffer && target_.viewport == target.viewport;
    if (covered) {
        toggle(areas, sameTarget, bounds, target, queue, clearColor);
    } else {
        // As the values come round, the whole stencil is cleared: a clear takes no shading, where a mask of every
        // tile that has held a value was a draw of its own, from whatever texture was bound, and so had software GL
        // build a shading anew for each kind of texture that it met there.
        if (value_ == 0 || value_ == kLastMaskValue || !sameTarget) {
            glClearStencil(0);
            glClear(GL_STENCIL_BUFFER_BIT);
            target_ = target;
            value_ = kFirstMaskValue - 1;
        }
        ++value_;
        toggles_ = false;
        DriverQueue::scissorTo(target, bounds);
        drawMask(areas, value_, true, target, queue, clearColor);
    }
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(value_), 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    const ChosenQuads chosen{reachingQuads_, reachingFrom_};
    queue.draw(batches.first(count), pass, &bounds, &chosen);
    batches.drop(count);
    glStencilMask(0xff);
    DriverQueue::applyStencil(pass);
    DriverQueue::applyScissor(pass);
}

// A mask that writes no colour need only change where the tiles differ from the mask before it: the stencil holds
// `kLastMaskValue` on the tiles of the latest such mask and 0 everywhere else, and inverting the tiles that joined or
// left the marked ones since gives this frame's mask. Most of a frame's marked tiles are those of the frame before, as
// what moves moves a little, so that the mask's draw is a few rectangles or none. Where the stencil holds something
// else (a mask that cleared, a clipping node, another target), it is cleared and the whole mask inverted from 0.
void AreaMask::toggle(std::span<const Rect> areas, bool sameTarget, const Rect& bounds, const RenderTarget& target,
                      DriverQueue& queue, Rgba clearColor) {
    const Size pixels = target.viewport.size;
    const Point scale{pixels.width / target.size.width, pixels.height / target.size.height};
    constexpr int kTile = FrameDamage::kTile;
    constexpr int kBits = 64;
    const int columns = (static_cast<int>(pixels.width) + kTile - 1) / kTile;
    const int rows = (static_cast<int>(pixels.height) + kTile - 1) / kTile;
    const int words = (columns + kBits - 1) / kBits;
    const auto size = static_cast<size_t>(rows) * static_cast<size_t>(words);
    nowTiles_.assign(size, 0);
    for (const Rect& area : areas) {
        // The areas are whole tiles, but at the window's far edges, where they end with its pixels.
        const auto tileOf = [](float point, float toPixels, int rounding) {
            return (static_cast<int>(std::lround(point * toPixels)) + rounding) / kTile;
        };
        const int left = tileOf(area.minX(), scale.x, 0);
        const int right = std::min(tileOf(area.maxX(), scale.x, kTile - 1), columns) - 1;
        const int bottom = tileOf(area.minY(), scale.y, 0);
        const int top = std::min(tileOf(area.maxY(), scale.y, kTile - 1), rows) - 1;
        for (int row = bottom; row <= top; ++row) {
            uint64_t* tiles = &nowTiles_[static_cast<size_t>(row) * static_cast<size_t>(words)];
            for (int word = left / kBits; word <= right / kBits; ++word) {
                const int from = std::max(left - word * kBits, 0);
                const int to = std::min(right - word * kBits, kBits - 1);
                tiles[word] |= (~uint64_t{0} >> (kBits - 1 - to)) & (~uint64_t{0} << from);
            }
        }
    }
    const bool known = toggles_ && value_ == kLastMaskValue && sameTarget && maskedTiles_.size() == size;
    if (!known) {
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        maskedTiles_.assign(size, 0);
        target_ = target;
    }
    for (size_t word = 0; word < size; ++word) {
        maskedTiles_[word] ^= nowTiles_[word];
    }
    // The tiles that differ, as runs of each row, those of rows above one another with the same ends taken together.
    toggled_.clear();
    openRuns_.clear();
    const auto close = [&](const TileRun& run, int top) {
        const float minX = static_cast<float>(run.left * kTile);
        const float minY = static_cast<float>(run.bottom * kTile);
        const float maxX = std::min(static_cast<float>((run.right + 1) * kTile), pixels.width);
        const float maxY = std::min(static_cast<float>((top + 1) * kTile), pixels.height);
        toggled_.push_back({{minX / scale.x, minY / scale.y}, {(maxX - minX) / scale.x, (maxY - minY) / scale.y}});
    };
    for (int row = 0; row <= rows; ++row) {
        nextRuns_.clear();
        const uint64_t* tiles =
            row < rows ? &maskedTiles_[static_cast<size_t>(row) * static_cast<size_t>(words)] : nullptr;
        for (int column = 0; tiles && column < columns;) {
            const uint64_t bits = tiles[column / kBits] >> (column % kBits);
            if (bits == 0) {
                column = (column / kBits + 1) * kBits;
                continue;
            }
            column += std::countr_zero(bits);
            const int left = column;
            // The run goes on into the next word only where it fills this one to its end; the bits beyond the last
            // column are never set.
            for (;;) {
                const int shift = column % kBits;
                const int ones = std::countr_zero(~(tiles[column / kBits] >> shift));
                column += ones;
                if (ones < kBits - shift || column >= columns) {
                    break;
                }
            }
            const int right = column - 1;
            const auto below = std::find_if(openRuns_.begin(), openRuns_.end(),
                                            [&](const TileRun& run) { return run.left == left && run.right == right; });
            nextRuns_.push_back({left, right, below != openRuns_.end() ? below->bottom : row});
            if (below != openRuns_.end()) {
                below->left = -1;
            }
        }
        for (const TileRun& run : openRuns_) {
            if (run.left >= 0) {
                close(run, row - 1);
            }
        }
        openRuns_.swap(nextRuns_);
    }
    // Where more rectangles differ than are marked, the mask is drawn anew from a clear stencil.
    std::span<const Rect> drawn = toggled_;
    if (toggled_.size() > areas.size()) {
        glDisable(GL_SCISSOR_TEST);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        drawn = areas;
    }
    maskedTiles_.swap(nowTiles_);
    toggles_ = true;
    value_ = kLastMaskValue;
    if (!drawn.empty()) {
        Rect reach = bounds;
        for (const Rect& area : drawn) {
            reach = unite(reach, area);
        }
        DriverQueue::scissorTo(target, reach);
        glStencilFunc(GL_ALWAYS, 0, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
        queue.fillAreas(drawn, clearColor, false, target);
    }
    DriverQueue::scissorTo(target, bounds);
}

void AreaMask::drawMask(std::span<const Rect> areas, unsigned value, bool clearing, const RenderTarget& target,
                        DriverQueue& queue, Rgba clearColor) {
    glStencilFunc(GL_ALWAYS, static_cast<GLint>(value), 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    queue.fillAreas(areas, clearColor, clearing, target);
}

// The mask itself is a call of a quad for each of its rectangles. The quads that reach a marked tile are those that
// the mask's batches then draw. A batch's box, and the box of a run of its boxes where no scissor cuts them, hold their
// boxes but for the rounding of their sizes: where they reach no marked tile around that, none of their boxes does.
CallCost AreaMask::cover(std::span<const Batch> batches, const FrameDamage& damage, std::span<const Rect> rectangles,
                         const RenderTarget& target, const Covers& covers) {
    const size_t count = batches.size();
    CallCost cover{.calls = 1, .quads = rectangles.size()};
    reachingQuads_.clear();
    reachingFrom_.assign(count + 1, 0);
    for (size_t i = 0; i < count; ++i) {
        const Batch& batch = batches[i];
        reachingFrom_[i] = reachingQuads_.size();
        if (batch.quads.empty()) {
            continue;
        }
        if (batch.scissored) {
            // Box by box: a box cut by a scissor that it lies outside of is left with no area where the scissor is,
            // which need not lie in its run's box so cut.
            if (damage.reaches(batch.area.intersection(batch.scissor))) {
                damage.findReaching(batch.boxes, 0, &batch.scissor, reachingQuads_);
            }
        } else if (damage.reachesAround(batch.area)) {
            for (size_t run = 0; run < batch.runs.size(); ++run) {
                if (damage.reachesAround(batch.runs[run])) {
                    const size_t first = run * kBoxesInRun;
                    damage.findReaching(
                        std::span(batch.boxes).subspan(first, std::min(kBoxesInRun, batch.boxes.size() - first)),
                        static_cast<uint32_t>(first), nullptr, reachingQuads_);
                }
            }
        }
        const size_t quads = reachingQuads_.size() - reachingFrom_[i];
        cover.calls += quads > 0;
        cover.quads += quads;
    }
    reachingFrom_[count] = reachingQuads_.size();
    if (leaveOutHidden(batches, rectangles, target, covers) > 0) {
        cover = {.calls = 1, .quads = rectangles.size() + reachingQuads_.size()};
        for (size_t i = 0; i < count; ++i) {
            cover.calls += reachingFrom_[i + 1] > reachingFrom_[i];
        }
    }
    return cover;
}

// Through the mask, a quad draws only the pixels whose centres lie in its box and in the mask's rectangles, which lie
// on the edges of pixels. A quad after it that is upright, of the default shading and blending and opaque over its box,
// its texels as far as filtering reaches included, replaces each pixel whose centre its corners hold to the bit,
// whatever the pixel held: where it holds every part of the earlier quad's box in the rectangles, the earlier quad
// draws nothing that shows. Both are rasterised alike, so a centre on an edge that they share falls to both or
// neither. A scissor lets through the pixels of its box rounded to whole pixels, which may lie half a pixel beyond it
// or within it: a scissored quad's box is taken a pixel beyond its scissor, and a scissored cover's corners a pixel
// within it. Few quads of a frame are such covers; only those before the last of them are asked.
size_t AreaMask::leaveOutHidden(std::span<const Batch> batches, std::span<const Rect> rectangles,
                                const RenderTarget& target, const Covers& covers) {
    const size_t count = batches.size();
    const Point pixel{target.size.width / target.viewport.size.width, target.size.height / target.viewport.size.height};
    hiding_.clear();
    for (size_t i = 0; i < count; ++i) {
        const Batch& batch = batches[i];
        const Material& material = batch.material;
        if (reachingFrom_[i] == reachingFrom_[i + 1] || material.shader || material.mask ||
            material.blend != Blend::Normal || batch.area.size.width < kHidingSide * pixel.x ||
            batch.area.size.height < kHidingSide * pixel.y) {
            continue;
        }
        for (size_t r = reachingFrom_[i]; r < reachingFrom_[i + 1]; ++r) {
            const Rect& box = batch.boxes[reachingQuads_[r]];
            if (box.size.width < kHidingSide * pixel.x || box.size.height < kHidingSide * pixel.y) {
                continue;
            }
            const Quad& quad = batch.quads[reachingQuads_[r]];
            if (!opaqueCorners(quad) || !isUpright(quad)) {
                continue;
            }
            Point low;
            Point high;
            if (material.texture) {
                uvBounds(quad, low, high);
                if (!covers.isOpaqueIn(*material.texture, low, high)) {
                    continue;
                }
            }
            positionBounds(quad, low, high);
            if (batch.scissored) {
                const Rect& scissor = batch.scissor;
                low = {std::max(low.x, scissor.minX() + pixel.x), std::max(low.y, scissor.minY() + pixel.y)};
                high = {std::min(high.x, scissor.maxX() - pixel.x), std::min(high.y, scissor.maxY() - pixel.y)};
                if (low.x >= high.x || low.y >= high.y) {
                    continue;
                }
            }
            hiding_.push_back({r, low, high, low, high});
        }
    }
    if (hiding_.empty() || hiding_.back().at == 0) {
        return 0;
    }
    // The box round each cover and those after it: a part of a quad that it does not hold no cover after it holds.
    for (size_t h = hiding_.size() - 1; h-- > 0;) {
        Hiding& cover = hiding_[h];
        const Hiding& after = hiding_[h + 1];
        cover.allLow = {std::min(cover.low.x, after.allLow.x), std::min(cover.low.y, after.allLow.y)};
        cover.allHigh = {std::max(cover.high.x, after.allHigh.x), std::max(cover.high.y, after.allHigh.y)};
    }
    const size_t last = hiding_.back().at;
    size_t next = 0;
    // Whether a cover after the quad, from `next` on, holds the part of its box between those edges.
    const auto held = [&](float minX, float minY, float maxX, float maxY) {
        const Hiding& all = hiding_[next];
        if (all.allLow.x > minX || all.allLow.y > minY || all.allHigh.x < maxX || all.allHigh.y < maxY) {
            return false;
        }
        for (size_t h = next; h < hiding_.size(); ++h) {
            const Hiding& cover = hiding_[h];
            if (cover.low.x <= minX && cover.low.y <= minY && cover.high.x >= maxX && cover.high.y >= maxY) {
                return true;
            }
        }
        return false;
    };
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        const Batch& batch = batches[i];
        const size_t end = reachingFrom_[i + 1];
        size_t r = reachingFrom_[i];
        if (r >= last && kept == r) {
            return 0;
        }
        reachingFrom_[i] = kept;
        for (; r < end; ++r) {
            const uint32_t quad = reachingQuads_[r];
            bool hidden = false;
            if (r < last) {
                while (hiding_[next].at <= r) {
                    ++next;
                }
                Rect box = batch.boxes[quad];
                if (batch.scissored) {
                    const Rect& scissor = batch.scissor;
                    box = box.intersection(Rect{{scissor.minX() - pixel.x, scissor.minY() - pixel.y},
                                                {scissor.size.width + 2 * pixel.x, scissor.size.height + 2 * pixel.y}});
                }
                const Hiding& all = hiding_[next];
                if (box.minX() < all.allHigh.x && box.maxX() > all.allLow.x && box.minY() < all.allHigh.y &&
                    box.maxY() > all.allLow.y) {
                    hidden = held(box.minX(), box.minY(), box.maxX(), box.maxY()) ||
                             std::all_of(rectangles.begin(), rectangles.end(), [&](const Rect& area) {
                                 const float minX = std::max(box.minX(), area.minX());
                                 const float minY = std::max(box.minY(), area.minY());
                                 const float maxX = std::min(box.maxX(), area.maxX());
                                 const float maxY = std::min(box.maxY(), area.maxY());
                                 return minX >= maxX || minY >= maxY || held(minX, minY, maxX, maxY);
                             });
                }
            }
            if (!hidden) {
                reachingQuads_[kept++] = quad;
            }
        }
    }
    const size_t left = reachingQuads_.size() - kept;
    reachingFrom_[count] = kept;
    reachingQuads_.resize(kept);
    return left;
}

}  // namespace engine
