#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Quad.h"

namespace engine {

/// What the quads of one batch of a frame were drawn with: two quads drawn with alike, and alike in their vertices,
/// draw the same pixels over the same ones.
struct DrawnKind {
    /// The serials of the textures, which no later texture takes again, where an address could be.
    uint64_t texture = 0;
    uint64_t mask = 0;
    const ShaderProgram* shader = nullptr;
    Blend blend = Blend::Normal;
    bool scissored = false;
    Rect scissor;

    bool operator==(const DrawnKind& other) const;
};

/// What a frame drew, in order: its quads, in runs drawn with one kind each.
class DrawnFrame {
public:
    /// Adds a run of quads drawn with `kind`.
    void add(const DrawnKind& kind, std::span<const Quad> quads);
    void clear();
    bool empty() const { return quads_.empty(); }
    size_t size() const { return quads_.size(); }

private:
    friend class FrameDamage;

    std::vector<Quad> quads_;
    std::vector<DrawnKind> kinds_;
    /// Where each run ends in `quads_`.
    std::vector<size_t> ends_;
};

/// The tiles of a frame's pixels in which it may differ from the frame before, found by comparing what the two drew, in
/// order.
///
/// Two frames agree in a pixel if the quads that reach it are the same quads in the same order. The frames' quads are
/// matched, each to one alike, in order where they can be and else out of it, and every quad left without a match marks
/// the tiles that it reaches; where two matches change places between the frames, so does the overlap of their boxes.
/// Outside the marked tiles, each pixel is drawn by matched quads alone, in the same order in both frames.
class FrameDamage {
public:
    /// Tiles of this many pixels square.
    static constexpr int kTile = 8;

    /// Starts with no tile marked, for a frame of `pixels` whose points are `scale` pixels.
    void reset(Size pixels, Point scale);
    void markAll();
    /// Marks the tiles that the quads that differ between `before` and `now` reach.
    void compare(const DrawnFrame& before, const DrawnFrame& now);

    /// At most `most` rectangles that do not overlap, in points, on the edges of pixels, which hold the marked tiles
    /// and as little more as that number allows.
    std::vector<Rect> areas(size_t most) const;
    /// The same, into `areas`.
    void areas(size_t most, std::vector<Rect>& areas) const;
    /// Whether a quad whose box, in points, is `box` may draw a pixel of a marked tile.
    bool reaches(const Rect& box) const;
    /// Appends to `found` the places of those of `boxes` that `reaches` tells of, cut to `scissor` if there is one,
    /// counted from `first`.
    void findReaching(std::span<const Rect> boxes, uint32_t first, const Rect* scissor,
                      std::vector<uint32_t>& found) const;
    /// Whether a quad whose box lies in `box`, give or take the rounding of a box's size, may draw a pixel of a marked
    /// tile: a box made round others may fall short of their far edges by that rounding.
    bool reachesAround(const Rect& box) const;
    /// The share of the frame's tiles that are marked.
    float markedShare() const;
    /// Marks the tiles that `other`, of a frame of the same size, marks.
    void add(const FrameDamage& other);
    Size size() const { return pixels_; }
    Point scale() const { return scale_; }

private:
    /// Four lanes at once, which the compiler keeps in one register where it can.
    using Floats4 = float __attribute__((vector_size(16)));
    using Ints4 = int32_t __attribute__((vector_size(16)));

    /// The tiles under a box in points, clamped to the frame: first and last column, first and last row.
    struct Span {
        int left, right, bottom, top;
        bool empty() const { return left > right || bottom > top; }
    };

    /// Quads matched in the two frames: `length` of them from `before` in the frame before and from `now` in this one.
    struct Match {
        uint32_t before, now, length;
    };
    /// A quad that the first pass left without its like, and its run; `kTaken` once matched out of order.
    struct Lost {
        uint32_t quad, run;
    };
    static constexpr uint32_t kTaken = UINT32_MAX;
    /// A moved quad's box that lies in a tile, and the next such box of that tile, counted from 1.
    struct Listed {
        Rect box;
        uint32_t next;
    };
    /// The first box of a tile, counted from 1, where the stamp is the present one.
    struct Head {
        uint32_t stamp = 0;
        uint32_t first = 0;
    };
    /// A moved quad whose box reaches more tiles than this is compared with every quad that it passes.
    static constexpr int kManyTiles = 16;

    /// The bits of a word of a row of tiles that the span holds, of the words from `firstWord` to `lastWord`.
    static uint64_t bitsOf(int word, int firstWord, int lastWord, const Span& span);

    /// Matches the quads left over, out of order, into `moved_`.
    void matchMoved(const DrawnFrame& before, const DrawnFrame& now);
    /// Marks where the quads of matches that change places between the frames overlap.
    void markOverlaps(const DrawnFrame& frame);
    /// The box of a quad of the frame, of the run `run`, cut to its scissor.
    static Rect shownBox(const DrawnFrame& frame, size_t quad, size_t run);
    Span spanOf(const Rect& box) const;
    /// The tiles under the box with those edges, in points.
    Span spanBetween(float minX, float maxX, float minY, float maxY) const;
    bool anyMarkedIn(const Span& span) const;
    void mark(const Rect& box);
    /// Marks the tiles that a quad of the frame, of the run `run`, reaches.
    void mark(const DrawnFrame& frame, size_t quad, size_t run);

    Size pixels_;
    Point scale_{1, 1};
    int columns_ = 0;
    int rows_ = 0;
    /// What a span's four edges, first and last column, first and last row, are found with at once: the scale, and
    /// the limits in pixels that the first and last pixel are clamped to.
    Floats4 scales_{};
    Floats4 limits_{};
    int rowWords_ = 0;
    /// A bit for each tile, row by row, each row in whole words.
    std::vector<uint64_t> tiles_;
    /// What the latest compare found, kept for their storage: the matches in order and out of it, the quads left over
    /// by the first pass, the table of those of the frame before by their first corner, and the moved quads' boxes by
    /// their tiles.
    std::vector<Match> inOrder_;
    std::vector<Match> moved_;
    std::vector<Lost> lostBefore_;
    std::vector<Lost> lostNow_;
    std::vector<uint32_t> table_;
    std::vector<Head> heads_;
    uint32_t stamp_ = 0;
    std::vector<Listed> boxes_;
    std::vector<Rect> large_;
    /// A run of marked tiles, or of squares of them, that `areas` finds.
    struct Run {
        int left, right, bottom, top;
    };
    /// The runs of squares of 1, 2, 4, ... tiles, found as far as `known_` since the tiles last changed: a frame asks
    /// for its areas several times, in several numbers.
    const std::vector<Run>& runsOf(size_t level) const;
    mutable std::vector<std::vector<Run>> runs_;
    mutable size_t known_ = 0;
    /// Kept for their storage: the runs open in the row below and those of the row.
    mutable std::vector<Run> open_;
    mutable std::vector<Run> next_;
    /// For each size of square above one tile, found as far as `known_`: which squares hold a marked tile, a bit each,
    /// row by row, each row in whole words.
    mutable std::vector<std::vector<uint64_t>> squares_;
};

}  // namespace engine
