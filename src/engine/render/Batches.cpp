#include "engine/render/Batches.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

namespace engine {

using namespace boxes;

namespace {

/// How far back a quad may look for a batch of its material, and how many quads drawn since it may compare itself with.
constexpr size_t kBatchesToPass = 64;
constexpr int kBoxesToCompare = 1024;
/// The grid of cells by which a batch notes where its boxes lie, so that a quad compares itself only with the boxes of
/// a batch that reaches into its cells.
constexpr int kGridSide = 32;
/// Of a batch that no quad may join.
constexpr uint32_t kClosed = UINT32_MAX;
constexpr size_t kBoxesInRun = Batch::kBoxesInRun;

/// The bits of the columns from `left` to `right` of a row of cells.
uint32_t columnBits(int left, int right) {
    const uint32_t upToRight = right == kGridSide - 1 ? ~0u : (1u << (right + 1)) - 1;
    return upToRight & ~((1u << left) - 1);
}

}  // namespace

void Batches::setPlain(Texture* white) {
    white_ = white;
}

void Batches::open(Size target) {
    if (count_ == 0) {
        kinds_.clear();
        grid_ = {{}, target};
        forgetSearches();
    }
}

void Batches::forgetSearches() {
    search_.batchesSearched = SIZE_MAX;
    lastJoined_ = SIZE_MAX;
}

size_t Batches::place(const BatchKind& kind, const Quad& quad, const Placing& placing, const Node* drawer) {
    return join(batchFor(kind, placing.box, placing.cells), kind, quad, placing, drawer);
}

size_t Batches::join(Batch* batch, const BatchKind& kind, const Quad& quad, const Placing& placing,
                     const Node* drawer) {
    const Rect& box = placing.box;
    if (!batch) {
        batch = &startBatch(kind, drawer);
        batch->area = box;
    } else {
        batch->area = enclosing(batch->area, box);
    }
    batch->quads.push_back(quad);
    addBox(*batch, box);
    mark(*batch, placing.cells);
    const auto index = static_cast<size_t>(batch - batches_.data());
    lastJoined_ = index;
    lastBox_ = box;
    if (batch->quads.size() == kMaxQuads) {
        updateJoinable(index);
        forgetSearches();
    }
    return index;
}

// The earliest batch of the material that nothing drawn after it overlaps the box in: joining it, the quad still
// draws above whatever it overlaps, and the batches after it are left to what comes later. What lies too far back or
// takes too long to be sure of counts as overlapping.
//
// The quads that come one after another are mostly of one kind, so the kind's place and its earliest batch are kept
// from one search to the next. Where the quad overlaps the one placed before it, which lies in a batch of its kind
// that it may join, the search ends there: nothing before that batch may take the quad, as the batch overlaps it.
Batch* Batches::batchFor(const BatchKind& kind, const Rect& box, const Cells& cells) {
    const size_t end = count_ - std::min(count_, reordering_ ? kBatchesToPass + 1 : 1);
    if (!findKind(kind, end)) {
        return nullptr;
    }
    return searchFrom(kind, end, box, cells);
}

Batch* Batches::searchFrom(const BatchKind& kind, size_t end, const Rect& box, const Cells& cells) {
    const uint32_t key = search_.key;
    size_t earliest = search_.earliest;
    if (lastJoined_ < count_ && lastJoined_ > earliest && lastJoined_ >= end && joinable_[lastJoined_] == key &&
        touches(lastBox_, box)) {
        earliest = lastJoined_;
    }
    Batch* chosen = searchBack(key, earliest, box, cells);
    // A build for testing searches the whole reach as well, to find the same batch.
    if (checking_) {
        const auto whole = static_cast<uint32_t>(std::find(kinds_.begin(), kinds_.end(), kind) - kinds_.begin());
        size_t first = count_;
        for (size_t i = count_; i-- > end;) {
            first = joinable_[i] == whole ? i : first;
        }
        if (searchBack(whole, first, box, cells) != chosen) {
            ++faults_;
            log("Assertion failed: a quad was put into another batch than a whole search finds");
        }
    }
    return chosen;
}

bool Batches::findKind(const BatchKind& kind, size_t end) {
    if (search_.batchesSearched != count_ || !(search_.kind == kind)) {
        const auto known = std::find(kinds_.begin(), kinds_.end(), kind);
        if (known == kinds_.end()) {
            return false;
        }
        search_.kind = kind;
        search_.key = static_cast<uint32_t>(known - kinds_.begin());
        search_.earliest = count_;
        for (size_t i = count_; i-- > end;) {
            if (joinable_[i] == search_.key) {
                search_.earliest = i;
            }
        }
        search_.batchesSearched = count_;
    }
    return true;
}

// Where the box round the run finds the earliest batch of its kind within reach, each quad of the run finds it too:
// what its search passes over, the box's passes over as well, and no batch before that one may take it. Where there
// is no such batch, the run's first quad begins one, and the rest join that, the latest batch. What a quad does on its
// own is done for each: a quad under the cover to come is left out, as it would be.
void Batches::placeRun(std::span<const Submitted> run, const BatchKind& kind, const std::bitset<kLongestRun>& under,
                       size_t first) {
    // Each quad placed alone searches as `place` would, with what the run already knows: its kind, found once and
    // found again only as batches begin or close, and which of its quads lie under the cover to come.
    const auto placeEach = [&](size_t from) {
        for (size_t i = from; i < run.size(); ++i) {
            if (under[i]) {
                continue;
            }
            const Submitted& each = run[i];
            const size_t reach = count_ - std::min(count_, kBatchesToPass + 1);
            Batch* chosen = search_.batchesSearched == count_ || findKind(kind, reach)
                                ? searchFrom(kind, reach, each.placing.box, each.placing.cells)
                                : nullptr;
            join(chosen, kind, each.quad, each.placing, each.drawer);
        }
    };
    const size_t end = count_ - std::min(count_, kBatchesToPass + 1);
    Batch* batch = nullptr;
    bool begun = false;
    if (findKind(kind, end) && search_.earliest < count_) {
        Rect box = run[first].placing.box;
        Cells cells = run[first].placing.cells;
        for (size_t i = first + 1; i < run.size(); ++i) {
            if (under[i]) {
                continue;
            }
            const Cells& each = run[i].placing.cells;
            box = enclosing(box, run[i].placing.box);
            cells = {std::min(cells.left, each.left), std::max(cells.right, each.right),
                     std::min(cells.bottom, each.bottom), std::max(cells.top, each.top)};
        }
        batch = &batches_[search_.earliest];
        if (!std::isfinite(box.minX()) || !std::isfinite(box.maxX()) || !std::isfinite(box.minY()) ||
            !std::isfinite(box.maxY()) || batch->quads.size() + run.size() >= kMaxQuads) {
            placeEach(first);
            return;
        }
        if (searchBack(search_.key, search_.earliest, box, cells) != batch) {
            // The first quad's own search tells whether any joins the earliest batch together: most of a map's
            // failing runs, and many of a replay's, send their first quad to a later batch already.
            const Submitted& head = run[first];
            Batch* chosen = searchFrom(kind, end, head.placing.box, head.placing.cells);
            join(chosen, kind, head.quad, head.placing, head.drawer);
            placeEach(chosen == batch ? joinEarliest(run, first + 1, under, box) : first + 1);
            return;
        }
    } else {
        batch = &startBatch(kind, run[first].drawer);
        begun = true;
    }
    for (size_t i = first; i < run.size(); ++i) {
        if (under[i]) {
            continue;
        }
        const Rect& box = run[i].placing.box;
        // A batch begun here takes its first quad's box as its area, as one begun by a quad alone does.
        batch->area = std::exchange(begun, false) ? box : enclosing(batch->area, box);
        batch->quads.push_back(run[i].quad);
        addBox(*batch, box);
        mark(*batch, run[i].placing.cells);
        lastBox_ = box;
    }
    lastJoined_ = static_cast<size_t>(batch - batches_.data());
}

// The quads of a run before the first whose own search would pass over the earliest batch of their kind join that
// batch as a run placed whole does. Joining it changes nothing that a later quad's search compares, as no search
// compares the earliest batch's quads: each quad asks only the batches after it that the run's box overlaps, as its
// search would, and passes over them where it overlaps none of their quads and they hold few enough boxes.
size_t Batches::joinEarliest(std::span<const Submitted> run, size_t first, const std::bitset<kLongestRun>& under,
                             const Rect& box) {
    // The places of the batches, left as they come: the list is asked only as far as it is filled.
    std::array<uint32_t, kBatchesToPass + 1> near;
    size_t nearCount = 0;
    const size_t earliest = search_.earliest;
    for (size_t i = earliest + 1; i < count_; ++i) {
        if (touches(batches_[i].area, box)) {
            near[nearCount++] = static_cast<uint32_t>(i);
        }
    }
    Batch& batch = batches_[earliest];
    size_t joined = 0;
    size_t i = first;
    for (; i < run.size(); ++i) {
        if (under[i]) {
            continue;
        }
        const Placing& placing = run[i].placing;
        const Rect& each = placing.box;
        const uint32_t columns = columnBits(placing.cells.left, placing.cells.right);
        int boxesLeft = kBoxesToCompare;
        bool passes = true;
        for (size_t n = 0; n < nearCount && passes; ++n) {
            const Batch& later = batches_[near[n]];
            if (!touches(later.area, each)) {
                continue;
            }
            boxesLeft -= static_cast<int>(later.boxes.size());
            bool reaches = false;
            for (int row = placing.cells.bottom; row <= placing.cells.top && !reaches; ++row) {
                reaches = (later.cells[row] & columns) != 0;
            }
            passes = boxesLeft >= 0 && !(reaches && overlapsQuads(later, each));
        }
        if (!passes) {
            break;
        }
        batch.area = enclosing(batch.area, each);
        batch.quads.push_back(run[i].quad);
        addBox(batch, each);
        mark(batch, placing.cells);
        lastBox_ = each;
        ++joined;
    }
    if (joined > 0) {
        lastJoined_ = earliest;
    }
    return i;
}

Batch* Batches::searchBack(uint32_t key, size_t earliest, const Rect& box, const Cells& cells) {
    const uint32_t columns = columnBits(cells.left, cells.right);
    const auto reachesCells = [&](const Batch& batch) {
        for (int row = cells.bottom; row <= cells.top; ++row) {
            if (batch.cells[row] & columns) {
                return true;
            }
        }
        return false;
    };
    Batch* chosen = nullptr;
    int boxesLeft = kBoxesToCompare;
    for (size_t i = count_; earliest < count_ && i-- > earliest;) {
        Batch& batch = batches_[i];
        if (joinable_[i] == key) {
            chosen = &batch;
        }
        if (i == earliest || !touches(batch.area, box)) {
            continue;
        }
        // A batch whose boxes lie in none of the quad's cells overlaps it nowhere, but is counted as compared all the
        // same, so that the batches that quads join do not hang on how the grid falls.
        boxesLeft -= static_cast<int>(batch.boxes.size());
        if (boxesLeft < 0 || (reachesCells(batch) && overlapsQuads(batch, box))) {
            break;
        }
    }
    return chosen;
}

void Batches::addBox(Batch& batch, const Rect& box) {
    if (batch.boxes.size() % kBoxesInRun == 0) {
        batch.runs.push_back(box);
    } else {
        batch.runs.back() = enclosing(batch.runs.back(), box);
    }
    batch.boxes.push_back(box);
}

bool Batches::overlapsQuads(const Batch& batch, const Rect& box) {
    for (size_t run = 0; run < batch.runs.size(); ++run) {
        if (touches(batch.runs[run], box)) {
            const auto first = batch.boxes.begin() + static_cast<ptrdiff_t>(run * kBoxesInRun);
            const auto end = run + 1 < batch.runs.size() ? first + kBoxesInRun : batch.boxes.end();
            if (std::any_of(first, end, [&](const Rect& drawn) { return touches(drawn, box); })) {
                return true;
            }
        }
    }
    return false;
}

// A box lies in the cells from the one that holds its lower left corner to the one that holds its upper right one,
// those beyond the grid in the cells of its edge: two boxes that overlap anywhere share a cell.
Cells Batches::cellsOf(const Rect& box) const {
    const auto cell = [](float at, float from, float length, int unknown) {
        const float share = (at - from) / length * kGridSide;
        if (!(length > 0) || std::isnan(share)) {
            return unknown;
        }
        return static_cast<int>(std::clamp(std::floor(share), 0.f, kGridSide - 1.f));
    };
    return {cell(box.minX(), grid_.minX(), grid_.size.width, 0),
            cell(box.maxX(), grid_.minX(), grid_.size.width, kGridSide - 1),
            cell(box.minY(), grid_.minY(), grid_.size.height, 0),
            cell(box.maxY(), grid_.minY(), grid_.size.height, kGridSide - 1)};
}

void Batches::mark(Batch& batch, const Cells& cells) {
    const uint32_t columns = columnBits(cells.left, cells.right);
    for (int row = cells.bottom; row <= cells.top; ++row) {
        batch.cells[row] |= columns;
    }
}

void Batches::updateJoinable(size_t index) {
    const Batch& batch = batches_[index];
    joinable_[index] = !batch.banded && batch.quads.size() < kMaxQuads ? batch.key : kClosed;
}

Batch& Batches::startBatch(const BatchKind& kind, const Node* drawer) {
    if (count_ == batches_.size()) {
        batches_.emplace_back();
        joinable_.push_back(kClosed);
    }
    const auto key = static_cast<uint32_t>(std::find(kinds_.begin(), kinds_.end(), kind) - kinds_.begin());
    if (key == kinds_.size()) {
        kinds_.push_back(kind);
    }
    const size_t index = count_++;
    Batch& batch = batches_[index];
    const Material& material = kind.material;
    batch.material = material;
    batch.key = key;
    batch.texture = material.texture ? material.texture : white_.get();
    batch.mask = material.mask ? material.mask : white_.get();
    batch.shader = material.shader ? material.shader : ShaderProgram::defaultProgram();
    batch.drawer = drawer;
    batch.scissored = kind.scissored;
    batch.scissor = kind.scissor;
    batch.banded = false;
    batch.cells.fill(0);
    updateJoinable(index);
    return batch;
}

void Batches::drop(size_t count) {
    for (size_t i = 0; i < count; ++i) {
        Batch& batch = batches_[i];
        batch.quads.clear();
        batch.boxes.clear();
        batch.runs.clear();
        batch.texture = nullptr;
        batch.mask = nullptr;
        batch.shader = nullptr;
    }
}

void Batches::cutIntoBands(size_t index, std::span<const Rect> bands, Size target) {
    // The pieces take the places after the batch of spare batches, which keep their storage.
    const size_t added = bands.size() - 1;
    while (batches_.size() < count_ + added) {
        batches_.emplace_back();
        joinable_.push_back(kClosed);
    }
    const auto place = [&](auto& list) {
        const auto first = list.begin() + static_cast<ptrdiff_t>(index) + 1;
        std::rotate(first, list.begin() + static_cast<ptrdiff_t>(count_),
                    list.begin() + static_cast<ptrdiff_t>(count_ + added));
    };
    place(batches_);
    place(joinable_);
    count_ += added;
    Batch& whole = batches_[index];
    const bool scissored = whole.scissored;
    const Rect scissor = whole.scissor;
    const Rect box = whole.boxes[0];
    for (size_t b = 0; b < bands.size(); ++b) {
        Batch& piece = batches_[index + b];
        if (b > 0) {
            piece.material = whole.material;
            piece.key = whole.key;
            piece.texture = whole.texture;
            piece.mask = whole.mask;
            piece.shader = whole.shader;
            piece.quads.assign(1, whole.quads[0]);
            piece.drawer = whole.drawer;
        }
        piece.banded = true;
        piece.scissor = intersection(bands[b], scissored ? scissor : Rect{{}, target});
        piece.scissored = true;
        piece.area = intersection(box, bands[b]);
        piece.boxes.assign(1, piece.area);
        piece.runs.assign(1, piece.area);
        piece.cells.fill(0);
        mark(piece, cellsOf(piece.area));
        updateJoinable(index + b);
    }
}

}  // namespace engine
