#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/base/Geometry.h"
#include "engine/render/Quad.h"
#include "engine/render/Texture.h"

namespace engine {

class Batches;

/// What opaque quads hide: an opaque quad over much of the target (a cover) drops what it wholly hides of the quads
/// placed before it, and has a large quad that it hides much of drawn only around it; the window's largest cover that
/// hid something, drawn alike in two frames in a row, has the next frame leave out what lies under it until it comes.
/// It also answers, for the textures' present coverage, whether a part of a texture is opaque or clear.
///
/// Owns what it learnt of the covers of the frames so far and the textures' answers. It is handed the batches and the
/// pass to drop what a cover hides, and each quad's box to tell whether it lies under the cover to come.
class Covers {
public:
    /// Starts a window's frame: what lies under the cover of the frames before is left out, where quads may join
    /// earlier batches and so what draws nothing or is hidden is left out at all.
    void startFrame(bool reordering);
    /// Ends a window's frame, whose covers the next one looks for where `reordering` drew it.
    void endFrame(bool reordering);
    /// Forgets what the frame under way has left out, and the cover that it looks for, as it is drawn again.
    void forget();

    /// Whether quads that lie under the cover to come are left out.
    bool expecting() const { return underCover_.has_value(); }
    /// Whether a quad with this box, drawn plainly on the window, lies under the cover to come, and so is left out
    /// unplaced until that cover comes.
    bool passesUnder(const Rect& box);
    /// Whether quads were left out under a cover that has not come.
    bool leftUncovered() const { return leftUnder_.has_value(); }

    /// Drops the quads of the batches up to `lastBatch` that the opaque `cover`, the last quad of that batch, hides,
    /// and tells whether it hid any.
    bool dropHiddenUnder(Batches& batches, const Rect& cover, size_t lastBatch, const PassState& pass);
    /// Notes an opaque cover drawn plainly on the window as it comes: it answers for the quads left out under it so
    /// far, and the largest one that hid something may be found again in the next frame.
    void noteCover(const Rect& box, bool hid);
    /// With the early hand-off, of each opaque cover drawn plainly on the window: whether the frame's `first` quad,
    /// this one, covers the whole window and goes to GL at once, as no cover in the frame before hid much of such a
    /// first quad; and, of a later one, whether it hides much of it.
    bool handsOverFirst(bool first, const Rect& box, const Rect& window);

    /// Whether the texture is opaque, or clear, over its part from `low` to `high`, as it answered for its present
    /// coverage.
    bool isOpaqueIn(const Texture& texture, Point low, Point high) const {
        return keptAnswer(opaqueAnswers_, texture.coverageStamp(), low, high,
                          [&] { return texture.isOpaqueIn(low, high); });
    }
    bool isClearIn(const Texture& texture, Point low, Point high) const {
        return keptAnswer(clearAnswers_, texture.coverageStamp(), low, high,
                          [&] { return texture.isClearIn(low, high); });
    }

private:
    /// Replaces the batch of one quad with batches of it clipped to the bands around `cover`, if that is worth it.
    bool showsOnlyAround(Batches& batches, size_t index, const Rect& cover, const PassState& pass);
    /// Ends what was learnt of the window's frame's covers: the one that it and the frame before drew alike is looked
    /// for in the next frame.
    void learnCover();

    /// Textures' answers whether they are opaque, or clear, over a part, for the stamp of the coverage that gave them:
    /// the first quad of an area is mostly the same one in frame after frame, and so are the parts that the walked
    /// nodes draw. A place for each by a hash of the question.
    struct Answer {
        uint64_t stamp = 0;
        Point low;
        Point high;
        bool yes = false;
    };
    static constexpr size_t kOpaqueAnswers = 64;
    static constexpr size_t kClearAnswers = 512;

    /// The answer that `answers` keep for the part from `low` to `high` of the texture whose coverage has the stamp,
    /// where they keep one; otherwise asked and kept in its place, that of another question before. The corners are
    /// compared by their bits, as a part that differs in any bit may differ in its answer.
    template <typename Answers, typename Ask>
    static bool keptAnswer(Answers& answers, uint64_t stamp, Point low, Point high, const Ask& ask) {
        uint64_t lows = 0;
        uint64_t highs = 0;
        std::memcpy(&lows, &low, sizeof(lows));
        std::memcpy(&highs, &high, sizeof(highs));
        uint64_t mixed = (stamp * 0x9e3779b97f4a7c15u) ^ (lows * 0xc2b2ae3d27d4eb4fu) ^ (highs * 0x165667b19e3779f9u);
        mixed ^= mixed >> 32;
        auto& answer = answers[mixed % answers.size()];
        if (answer.stamp != stamp || std::memcmp(&answer.low, &low, sizeof(Point)) != 0 ||
            std::memcmp(&answer.high, &high, sizeof(Point)) != 0) {
            answer = {stamp, low, high, ask()};
        }
        return answer.yes;
    }

    mutable std::array<Answer, kOpaqueAnswers> opaqueAnswers_{};
    mutable std::array<Answer, kClearAnswers> clearAnswers_{};
    /// The cover that the window's last two frames drew alike, after what it hid: while it has not come in the frame
    /// under way, a quad within it is left out, as the cover will hide it. `underCover_` is the part of it that hides
    /// any quad wholly within, a point inside its edges.
    std::optional<Rect> expectedCover_;
    std::optional<Rect> underCover_;
    /// The largest such cover of the frame under way, and of the frame before.
    std::optional<Rect> frameCover_;
    std::optional<Rect> lastFrameCover_;
    /// The box round the quads left out under the expected cover that no cover has hidden yet.
    std::optional<Rect> leftUnder_;
    /// The box of the window's first quad in this frame, if it is an opaque cover over the whole window.
    std::optional<Rect> firstCover_;
    /// Whether a cover in this frame, or in the one before, hid at least a quarter of the window of that first cover.
    bool firstCoverHidden_ = false;
    bool firstCoverWasHidden_ = false;
};

}  // namespace engine
