#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Boxes.h"
#include "engine/render/Quad.h"

namespace engine {

class Node;

/// The cells of the grid that a box reaches into: first and last column, first and last row.
struct Cells {
    int left, right, bottom, top;
};

/// What placing a quad into its batch needs to know of it besides its material, which a quad handed over in the
/// next frame brings with it: with the same target and texels, it is the same.
struct Placing {
    /// Its upright box, and the cells of the grid that the box reaches into.
    Rect box;
    Cells cells{};
    /// Whether it is an opaque quad over much of the target, which hides what lies under it.
    bool cover = false;
};

/// What a node asked to draw, as it asked for it, and what placing it found.
struct Submitted {
    Material material;
    const Node* drawer = nullptr;
    Quad quad;
    Placing placing;
};

/// What quads must share to join one batch: their material, and the scissor that they are drawn through.
struct BatchKind {
    Material material;
    bool scissored = false;
    Rect scissor;

    bool operator==(const BatchKind&) const = default;
};

/// Quads of one material that go out in one call, in the order they came.
struct Batch {
    Material material;
    /// The place of its kind among the kinds of the batches in use.
    uint32_t key = 0;
    // The batch may outlast the node that began it.
    Ref<Texture> texture;
    Ref<Texture> mask;
    Ref<ShaderProgram> shader;
    std::vector<Quad> quads;
    /// The upright box round each quad, and round them all.
    std::vector<Rect> boxes;
    /// Reaches the far edges of every box however its size rounds: one that fell short of its last box would let a quad
    /// that overlaps only that edge pass over the batch.
    Rect area;
    /// The box round each run of `kBoxesInRun` boxes, in order, so that a quad passes over the runs that it misses,
    /// reaching their far edges as `area` does.
    std::vector<Rect> runs;
    /// Which cells of the grid over the visible area its boxes reach into: a row of bits for each row of cells.
    std::array<uint32_t, 32> cells{};
    const Node* drawer = nullptr;
    /// Whether the batch draws only what falls into `scissor`: what a scissor let through as its quads came, or a
    /// band around an opaque cover.
    bool scissored = false;
    Rect scissor;
    /// Whether it is such a band, which nothing joins.
    bool banded = false;

    /// How many boxes one of `runs` surrounds.
    static constexpr size_t kBoxesInRun = 16;
};

/// Places quads into batches: each joins the earliest batch of its kind that nothing placed since overlaps, so that a
/// label between two pictures of one atlas does not split them, while whatever overlaps keeps the order it came in.
///
/// Owns the batches of the frame under way, the kinds of their quads, the grid of cells by which a quad finds the
/// boxes that it may overlap, and what the latest search found. It is handed each quad with its kind and placing, and
/// hands the batches on as they stand; what a cover hides is left out of them, and a quad that it hides much of cut
/// into bands, only through `leaveOut` and `cutIntoBands`.
class Batches {
public:
    /// As many quads as 16-bit indices reach, which one call draws at most.
    static constexpr size_t kMaxQuads = 65536 / 4;
    /// The longest run that `placeRun` places.
    static constexpr size_t kLongestRun = 1024;

    /// The texture, shader and mask that a batch of a material without them draws with.
    void setPlain(Texture* white);
    /// Whether a quad may join an earlier batch than the last.
    void setReordering(bool reordering) { reordering_ = reordering; }
    /// Whether each quad's batch is also searched for through the whole reach, and a difference reported.
    void setChecking(bool checking) { checking_ = checking; }
    /// The differences that checking found.
    int faults() const { return faults_; }

    /// Starts the kinds and the grid of the batches over a target of that size, if none is collected.
    void open(Size target);
    /// The cells of the grid that a box reaches into.
    Cells cellsOf(const Rect& box) const;
    /// Puts a quad into the batch that it joins, or one begun for it, and gives that batch's place.
    size_t place(const BatchKind& kind, const Quad& quad, const Placing& placing, const Node* drawer);
    /// Puts a run of quads of one kind, none of them a cover, into the batches that each would join placed alone,
    /// searching once for all of them where it can. The quads marked `under` are left out, and `first` is the first
    /// that is not.
    void placeRun(std::span<const Submitted> run, const BatchKind& kind, const std::bitset<kLongestRun>& under,
                  size_t first);
    /// Forgets what the latest searches for a batch found, as batches change their places or close.
    void forgetSearches();

    size_t count() const { return count_; }
    const Batch& operator[](size_t index) const { return batches_[index]; }
    /// The batches in use.
    std::span<const Batch> inUse() const { return std::span(batches_).first(count_); }
    /// The first `count` batches, in use or handed on.
    std::span<const Batch> first(size_t count) const { return std::span(batches_).first(count); }
    /// Hands the batches in use on: they stay as they are until dropped, and those that come from now on begin anew.
    size_t take() { return std::exchange(count_, 0); }
    /// Lets the first `count` batches go, keeping their storage.
    void drop(size_t count);

    /// Leaves out the batch's quads from `first` on that are `hidden`, `first` among them.
    template <typename Hidden>
    void leaveOut(size_t index, size_t first, const Hidden& hidden);
    /// Replaces the batch of one quad with batches of that quad each drawn through one of the bands, cut to the
    /// batch's scissor or to the target, in the places after it.
    void cutIntoBands(size_t index, std::span<const Rect> bands, Size target);

private:
    Batch* batchFor(const BatchKind& kind, const Rect& box, const Cells& cells);
    /// The batch that a quad of the kind joins, with `findKind` done for it.
    Batch* searchFrom(const BatchKind& kind, size_t end, const Rect& box, const Cells& cells);
    /// Finds the kind's place in `kinds_` and its earliest batch from `end` on that quads may join, unless the latest
    /// search found them; false where no batch of the kind has begun.
    bool findKind(const BatchKind& kind, size_t end);
    /// From the last batch back to `earliest`, the earliest batch that quads of the kind `key` may join and that
    /// nothing after it overlaps the box in.
    Batch* searchBack(uint32_t key, size_t earliest, const Rect& box, const Cells& cells);
    /// Puts a quad into the batch that its search found, or into a batch begun for it where none was.
    size_t join(Batch* batch, const BatchKind& kind, const Quad& quad, const Placing& placing, const Node* drawer);
    Batch& startBatch(const BatchKind& kind, const Node* drawer);
    /// Puts the run's quads from `first` into the earliest batch of their kind for as long as each would join it, and
    /// tells where the first that would not lies. `box` holds every quad from `first` on that is not `under` a cover.
    size_t joinEarliest(std::span<const Submitted> run, size_t first, const std::bitset<kLongestRun>& under,
                        const Rect& box);
    /// Adds the box of the batch's new last quad.
    static void addBox(Batch& batch, const Rect& box);
    /// Whether any quad of the batch overlaps the box.
    static bool overlapsQuads(const Batch& batch, const Rect& box);
    /// Marks the cells of a box in its batch.
    static void mark(Batch& batch, const Cells& cells);
    /// Notes whether quads may still join the batch at `index`.
    void updateJoinable(size_t index);

    /// Those in use come first; the rest keep their storage for the next frame.
    std::vector<Batch> batches_;
    size_t count_ = 0;
    /// For each batch in use, the place of its kind in `kinds_` if quads may join it, or `kClosed`.
    std::vector<uint32_t> joinable_;
    /// The kinds of the batches in use, each once.
    std::vector<BatchKind> kinds_;
    /// What the latest search for a batch found, which the next quad of the same kind needs not look for again while
    /// no batch has begun, closed or changed its place since: the kind's place in `kinds_`, and the earliest batch of
    /// it within reach that quads may join, as of `batchesSearched` batches (none where that is `SIZE_MAX`).
    struct Search {
        BatchKind kind;
        uint32_t key = 0;
        size_t batchesSearched = SIZE_MAX;
        size_t earliest = 0;
    };
    Search search_;
    /// The batch that the quad placed last joined, and its box, while the quad is still in it (else `SIZE_MAX`).
    size_t lastJoined_ = SIZE_MAX;
    Rect lastBox_;
    /// The area that the grid of cells divides: the target's, when the first batch began.
    Rect grid_;
    Ref<Texture> white_;
    bool reordering_ = true;
    bool checking_ = false;
    int faults_ = 0;
};

template <typename Hidden>
void Batches::leaveOut(size_t index, size_t first, const Hidden& hidden) {
    Batch& batch = batches_[index];
    size_t kept = first;
    for (size_t q = first + 1; q < batch.quads.size(); ++q) {
        if (!hidden(q)) {
            batch.quads[kept] = batch.quads[q];
            batch.boxes[kept] = batch.boxes[q];
            ++kept;
        }
    }
    batch.quads.resize(kept);
    batch.boxes.resize(kept);
    batch.runs.clear();
    for (size_t q = 0; q < kept; ++q) {
        if (q % Batch::kBoxesInRun == 0) {
            batch.runs.push_back(batch.boxes[q]);
        } else {
            batch.runs.back() = boxes::enclosing(batch.runs.back(), batch.boxes[q]);
        }
    }
    updateJoinable(index);
}

}  // namespace engine
