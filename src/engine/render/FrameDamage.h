#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace engine {

/// What one quad of a frame was drawn with: two quads alike in all of it draw the same pixels over the same ones.
struct DrawnQuad {
    /// The serials of the textures, which no later texture takes again, where an address could be.
    uint64_t texture = 0;
    uint64_t mask = 0;
    const ShaderProgram* shader = nullptr;
    Blend blend = Blend::Normal;
    bool scissored = false;
    Rect scissor;
    Quad quad;

    bool operator==(const DrawnQuad& other) const;
    /// The upright box of what it can draw, in the target's points.
    Rect reach() const;
};

/// The tiles of a frame's pixels in which it may differ from the frame before, found by comparing what the two drew,
/// quad by quad, in order.
///
/// Two frames agree in a pixel if the quads that reach it are the same quads in the same order. The frames' quads are
/// matched in order, each to one alike, and every quad left without a match marks the tiles that it reaches: outside
/// them, each pixel is drawn by matched quads alone, in the order in which they were matched, in both frames.
class FrameDamage {
public:
    /// Tiles of this many pixels square.
    static constexpr int kTile = 32;

    /// Starts with no tile marked, for a frame of `pixels` whose points are `scale` pixels.
    void reset(Size pixels, Point scale);
    void markAll();
    /// Marks the tiles that the quads that differ between `before` and `now` reach.
    void compare(const std::vector<DrawnQuad>& before, const std::vector<DrawnQuad>& now);

    /// At most `most` rectangles that do not overlap, in points, on the edges of pixels, which hold the marked tiles
    /// and as little more as that number allows.
    std::vector<Rect> areas(size_t most) const;

private:
    /// The tiles under a box in points, clamped to the frame: first and last column, first and last row.
    struct Span {
        int left, right, bottom, top;
        bool empty() const { return left > right || bottom > top; }
    };

    Span spanOf(const Rect& box) const;
    void mark(const Rect& box);
    bool isMarked(int column, int row) const;
    /// Whether any tile of the square of `group` tiles at that column and row of such squares is marked.
    bool isMarked(int column, int row, int group) const;

    Size pixels_;
    Point scale_{1, 1};
    int columns_ = 0;
    int rows_ = 0;
    int rowWords_ = 0;
    /// A bit for each tile, row by row, each row in whole words.
    std::vector<uint64_t> tiles_;
};

}  // namespace engine
