#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr int kBitsPerWord = 64;
/// How far ahead a quad without its like at the same place looks for it among the other frame's quads.
constexpr size_t kLookAhead = 64;
/// How many quads alike in a row are compared at once.
constexpr size_t kAtOnce = 8;

// Quads that differ mostly differ in their first corner already.
bool sameVertices(const Quad& a, const Quad& b) {
    return std::memcmp(&a[0].position, &b[0].position, sizeof(Point)) == 0 &&
           std::memcmp(a.data(), b.data(), sizeof(Quad)) == 0;
}

/// How many of the first `most` quads of `a` and `b` are alike, in a row from the first.
size_t alikeInARow(const Quad* a, const Quad* b, size_t most) {
    size_t alike = 0;
    while (alike + kAtOnce <= most && std::memcmp(a + alike, b + alike, kAtOnce * sizeof(Quad)) == 0) {
        alike += kAtOnce;
    }
    while (alike < most && sameVertices(a[alike], b[alike])) {
        ++alike;
    }
    return alike;
}

}  // namespace

bool DrawnKind::operator==(const DrawnKind& other) const {
    return texture == other.texture && mask == other.mask && shader == other.shader && blend == other.blend &&
           scissored == other.scissored && (!scissored || scissor == other.scissor);
}

void DrawnFrame::add(const DrawnKind& kind, std::span<const Quad> quads) {
    if (quads.empty()) {
        return;
    }
    quads_.insert(quads_.end(), quads.begin(), quads.end());
    kinds_.push_back(kind);
    ends_.push_back(quads_.size());
}

void DrawnFrame::clear() {
    quads_.clear();
    kinds_.clear();
    ends_.clear();
}

void FrameDamage::reset(Size pixels, Point scale) {
    pixels_ = pixels;
    scale_ = scale;
    columns_ = static_cast<int>(std::ceil(pixels.width / kTile));
    rows_ = static_cast<int>(std::ceil(pixels.height / kTile));
    rowWords_ = (columns_ + kBitsPerWord - 1) / kBitsPerWord;
    tiles_.assign(static_cast<size_t>(rowWords_) * rows_, 0);
}

void FrameDamage::markAll() {
    mark({{}, {pixels_.width / scale_.x, pixels_.height / scale_.y}});
}

// Quads alike at the same place in both frames match; where they differ, a quad of the new frame matches the first
// like it a little further on in the old one, the old quads passed over differ, or else it differs itself. The
// matches keep their order, which is all that telling the pixels apart needs: any such matching would do, this one
// finds the usual changes (a quad moved, come or gone) at little cost. Where runs of one kind meet, as they do where
// nothing changed, their quads are matched as far as they are alike in a row, many at a time.
void FrameDamage::compare(const DrawnFrame& before, const DrawnFrame& now) {
    const size_t count = before.quads_.size();
    // The run of `before` that holds the quad, searched from the run `from` on.
    const auto runOf = [&](size_t quad, size_t from) {
        while (before.ends_[from] <= quad) {
            ++from;
        }
        return from;
    };
    size_t old = 0;
    size_t oldRun = 0;
    for (size_t run = 0, quad = 0; run < now.kinds_.size(); ++run) {
        const DrawnKind& kind = now.kinds_[run];
        const size_t end = now.ends_[run];
        while (quad < end) {
            if (old < count) {
                oldRun = runOf(old, oldRun);
                if (before.kinds_[oldRun] == kind) {
                    const size_t most = std::min(end - quad, before.ends_[oldRun] - old);
                    const size_t alike = alikeInARow(&before.quads_[old], &now.quads_[quad], most);
                    if (alike > 0) {
                        old += alike;
                        quad += alike;
                        continue;
                    }
                }
            }
            const size_t last = std::min(count, old + kLookAhead);
            size_t like = old;
            while (like < last) {
                // Run by run of `before`, those of another kind passed over whole.
                const size_t likeRun = runOf(like, oldRun);
                const size_t runEnd = std::min(last, before.ends_[likeRun]);
                if (!(before.kinds_[likeRun] == kind)) {
                    like = runEnd;
                    continue;
                }
                while (like < runEnd && !sameVertices(before.quads_[like], now.quads_[quad])) {
                    ++like;
                }
                if (like < runEnd) {
                    break;
                }
            }
            if (like == last) {
                mark(now, quad++, run);
                continue;
            }
            for (; old < like; ++old) {
                oldRun = runOf(old, oldRun);
                mark(before, old, oldRun);
            }
            ++old;
            ++quad;
        }
    }
    for (; old < count; ++old) {
        oldRun = runOf(old, oldRun);
        mark(before, old, oldRun);
    }
}

void FrameDamage::mark(const DrawnFrame& frame, size_t quad, size_t run) {
    const Quad& corners = frame.quads_[quad];
    Point low = corners[0].position;
    Point high = low;
    for (const Vertex& vertex : corners) {
        low = {std::min(low.x, vertex.position.x), std::min(low.y, vertex.position.y)};
        high = {std::max(high.x, vertex.position.x), std::max(high.y, vertex.position.y)};
    }
    const Rect box{low, {high.x - low.x, high.y - low.y}};
    const DrawnKind& kind = frame.kinds_[run];
    mark(kind.scissored ? box.intersection(kind.scissor) : box);
}

// A pixel that a quad reaches has its centre inside the quad's box; a pixel more on each side keeps the rounding of
// points to pixels on the safe side.
FrameDamage::Span FrameDamage::spanOf(const Rect& box) const {
    const auto tile = [](float points, float scale, int count) {
        const float tile = std::floor(points * scale / kTile);
        return static_cast<int>(std::clamp(tile, -1.f, static_cast<float>(count)));
    };
    if (!(box.size.width >= 0 && box.size.height >= 0)) {
        return {0, columns_ - 1, 0, rows_ - 1};
    }
    const float margin = 1;
    const Span span{tile(box.minX() - margin / scale_.x, scale_.x, columns_),
                    tile(box.maxX() + margin / scale_.x, scale_.x, columns_),
                    tile(box.minY() - margin / scale_.y, scale_.y, rows_),
                    tile(box.maxY() + margin / scale_.y, scale_.y, rows_)};
    return {std::max(span.left, 0), std::min(span.right, columns_ - 1), std::max(span.bottom, 0),
            std::min(span.top, rows_ - 1)};
}

void FrameDamage::mark(const Rect& box) {
    const Span span = spanOf(box);
    if (span.empty()) {
        return;
    }
    for (int row = span.bottom; row <= span.top; ++row) {
        for (int column = span.left; column <= span.right; ++column) {
            tiles_[static_cast<size_t>(row) * rowWords_ + column / kBitsPerWord] |= uint64_t{1}
                                                                                    << (column % kBitsPerWord);
        }
    }
}

bool FrameDamage::reaches(const Rect& box) const {
    const Span span = spanOf(box);
    if (span.empty()) {
        return false;
    }
    const int firstWord = span.left / kBitsPerWord;
    const int lastWord = span.right / kBitsPerWord;
    for (int word = firstWord; word <= lastWord; ++word) {
        const int low = word == firstWord ? span.left % kBitsPerWord : 0;
        const int high = word == lastWord ? span.right % kBitsPerWord : kBitsPerWord - 1;
        const uint64_t bits =
            (high == kBitsPerWord - 1 ? ~uint64_t{0} : (uint64_t{1} << (high + 1)) - 1) & ~((uint64_t{1} << low) - 1);
        for (int row = span.bottom; row <= span.top; ++row) {
            if (tiles_[static_cast<size_t>(row) * rowWords_ + word] & bits) {
                return true;
            }
        }
    }
    return false;
}

float FrameDamage::markedShare() const {
    size_t marked = 0;
    for (const uint64_t word : tiles_) {
        marked += static_cast<size_t>(std::popcount(word));
    }
    return columns_ * rows_ == 0 ? 0 : static_cast<float>(marked) / static_cast<float>(columns_ * rows_);
}

void FrameDamage::add(const FrameDamage& other) {
    if (other.tiles_.size() != tiles_.size()) {
        markAll();
        return;
    }
    for (size_t i = 0; i < tiles_.size(); ++i) {
        tiles_[i] |= other.tiles_[i];
    }
}

bool FrameDamage::isMarked(int column, int row) const {
    return (tiles_[static_cast<size_t>(row) * rowWords_ + column / kBitsPerWord] >> (column % kBitsPerWord)) & 1;
}

bool FrameDamage::isMarked(int column, int row, int group) const {
    for (int y = row * group; y < std::min((row + 1) * group, rows_); ++y) {
        for (int x = column * group; x < std::min((column + 1) * group, columns_); ++x) {
            if (isMarked(x, y)) {
                return true;
            }
        }
    }
    return false;
}

// Each row's runs of marked tiles, a run that repeats the one below it joining the area that that run began. Where
// that gives too many areas, squares of 2, 4, ... tiles count as one, marked if any of theirs is.
std::vector<Rect> FrameDamage::areas(size_t most) const {
    struct Run {
        int left, right, bottom, top;
    };
    std::vector<Run> done;
    int group = 1;
    for (;; group *= 2) {
        const int columns = (columns_ + group - 1) / group;
        const int rows = (rows_ + group - 1) / group;
        done.clear();
        std::vector<Run> open;
        for (int row = 0; row < rows && done.size() <= most; ++row) {
            std::vector<Run> next;
            for (int column = 0; column < columns;) {
                if (!isMarked(column, row, group)) {
                    ++column;
                    continue;
                }
                const int left = column;
                while (column < columns && isMarked(column, row, group)) {
                    ++column;
                }
                const int right = column - 1;
                const auto below = std::find_if(open.begin(), open.end(),
                                                [&](const Run& run) { return run.left == left && run.right == right; });
                if (below != open.end()) {
                    next.push_back({left, right, below->bottom, row});
                    open.erase(below);
                } else {
                    next.push_back({left, right, row, row});
                }
            }
            done.insert(done.end(), open.begin(), open.end());
            open = std::move(next);
        }
        done.insert(done.end(), open.begin(), open.end());
        if (done.size() <= most || (columns <= 1 && rows <= 1)) {
            break;
        }
    }
    std::vector<Rect> areas;
    areas.reserve(done.size());
    for (const Run& run : done) {
        const float minX = static_cast<float>(run.left * group * kTile);
        const float minY = static_cast<float>(run.bottom * group * kTile);
        const float maxX = std::min(static_cast<float>((run.right + 1) * group * kTile), pixels_.width);
        const float maxY = std::min(static_cast<float>((run.top + 1) * group * kTile), pixels_.height);
        areas.push_back({{minX / scale_.x, minY / scale_.y}, {(maxX - minX) / scale_.x, (maxY - minY) / scale_.y}});
    }
    return areas;
}

}  // namespace engine
