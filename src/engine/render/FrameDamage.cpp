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

// Quads that differ mostly differ in their first corner already. The whole then word by word, which the compiler
// compares in place where a compare of its bytes would take a call.
bool sameVertices(const Quad& a, const Quad& b) {
    static_assert(sizeof(Quad) % sizeof(uint64_t) == 0);
    if (std::memcmp(&a[0].position, &b[0].position, sizeof(Point)) != 0) {
        return false;
    }
    const auto* first = reinterpret_cast<const unsigned char*>(a.data());
    const auto* second = reinterpret_cast<const unsigned char*>(b.data());
    uint64_t differ = 0;
    for (size_t at = 0; at < sizeof(Quad); at += sizeof(uint64_t)) {
        uint64_t x = 0;
        uint64_t y = 0;
        std::memcpy(&x, first + at, sizeof(x));
        std::memcpy(&y, second + at, sizeof(y));
        differ |= x ^ y;
    }
    return differ == 0;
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

/// The first of the quads from `from` to `end` alike to `quad`, or `end`: most differ in their first corner, which is
/// looked at four quads at a time.
size_t firstAlike(const Quad* quads, size_t from, size_t end, const Quad& quad) {
    const auto cornerOf = [](const Quad& quad) {
        uint64_t corner = 0;
        std::memcpy(&corner, &quad[0].position, sizeof(corner));
        return corner;
    };
    const uint64_t corner = cornerOf(quad);
    while (from + 4 <= end && cornerOf(quads[from]) != corner && cornerOf(quads[from + 1]) != corner &&
           cornerOf(quads[from + 2]) != corner && cornerOf(quads[from + 3]) != corner) {
        from += 4;
    }
    while (from < end && !sameVertices(quads[from], quad)) {
        ++from;
    }
    return from;
}

/// Each pair of bits made one, marked where either is: the 64 bits of a word into its low 32.
uint64_t halved(uint64_t bits) {
    bits = (bits | (bits >> 1)) & 0x5555555555555555u;
    bits = (bits | (bits >> 1)) & 0x3333333333333333u;
    bits = (bits | (bits >> 2)) & 0x0f0f0f0f0f0f0f0fu;
    bits = (bits | (bits >> 4)) & 0x00ff00ff00ff00ffu;
    bits = (bits | (bits >> 8)) & 0x0000ffff0000ffffu;
    return (bits | (bits >> 16)) & 0x00000000ffffffffu;
}

/// Whether two upright boxes overlap, so that a pixel could be drawn by both, as the batching tells it.
bool touches(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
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
    scales_ = Floats4{scale_.x, scale_.x, scale_.y, scale_.y};
    const float across = static_cast<float>(columns_ * kTile);
    const float up = static_cast<float>(rows_ * kTile);
    limits_ = Floats4{across, across - 1, up, up - 1};
    known_ = 0;
}

void FrameDamage::markAll() {
    mark({{}, {pixels_.width / scale_.x, pixels_.height / scale_.y}});
    known_ = 0;
}

// A pixel that a quad reaches has its centre inside the quad's box: GL fills the pixels whose centres its triangles
// hold. An eighth of a pixel more on each side keeps the rounding of points to pixels, and of the driver's own snapping
// of the corners, on the safe side.
inline FrameDamage::Span FrameDamage::spanOf(const Rect& box) const {
    if (!(box.size.width >= 0 && box.size.height >= 0)) {
        return {0, columns_ - 1, 0, rows_ - 1};
    }
    return spanBetween(box.minX(), box.maxX(), box.minY(), box.maxY());
}

// From the tile that holds the first pixel whose centre the edges may hold to the one that holds the last, clamped to
// the frame: the first is `count` where the box lies beyond its last tile, the last -1 where it lies before its first.
// The first pixel is the first edge less half a pixel rounded up, the last the last edge less half a pixel rounded
// down. The four edges at once, and without asking the library for the floor.
inline FrameDamage::Span FrameDamage::spanBetween(float minX, float maxX, float minY, float maxY) const {
    constexpr float kCentre = 0.5f;
    constexpr float kSafe = 0.125f;
    const Floats4 outwards{-kCentre - kSafe, -kCentre + kSafe, -kCentre - kSafe, -kCentre + kSafe};
    const Floats4 pixels = Floats4{minX, maxX, minY, maxY} * scales_ + outwards;
    // No lane that lies before the first pixel, or is not a number, is turned into an integer.
    const Ints4 inside = pixels >= 0;
    const Floats4 clamped = inside ? (limits_ < pixels ? limits_ : pixels) : Floats4{};
    const Ints4 down = __builtin_convertvector(clamped, Ints4);
    // A comparison's true lanes are -1.
    const Ints4 firstUp = (__builtin_convertvector(down, Floats4) < clamped) & Ints4{1, 0, 1, 0};
    const Ints4 before{0, -1, 0, -1};
    const Ints4 span = inside ? (down + firstUp) / kTile : before;
    return {span[0], span[1], span[2], span[3]};
}

// A span that is not empty lies within the frame, from column 0 on.
inline uint64_t FrameDamage::bitsOf(int word, int firstWord, int lastWord, const Span& span) {
    const unsigned low = word == firstWord ? static_cast<unsigned>(span.left) % kBitsPerWord : 0;
    const unsigned high = word == lastWord ? static_cast<unsigned>(span.right) % kBitsPerWord : kBitsPerWord - 1;
    return (~uint64_t{0} >> (kBitsPerWord - 1 - high)) & (~uint64_t{0} << low);
}

inline bool FrameDamage::anyMarkedIn(const Span& span) const {
    if (span.empty()) {
        return false;
    }
    if (rowWords_ == 1) {
        // A frame of up to 2,048 pixels across has rows of one word.
        const uint64_t bits = bitsOf(0, 0, 0, span);
        for (int row = span.bottom; row <= span.top; ++row) {
            if (tiles_[static_cast<size_t>(row)] & bits) {
                return true;
            }
        }
        return false;
    }
    const int firstWord = span.left / kBitsPerWord;
    const int lastWord = span.right / kBitsPerWord;
    for (int word = firstWord; word <= lastWord; ++word) {
        const uint64_t bits = bitsOf(word, firstWord, lastWord, span);
        const uint64_t* tiles = &tiles_[static_cast<size_t>(span.bottom) * rowWords_ + word];
        for (int row = span.bottom; row <= span.top; ++row, tiles += rowWords_) {
            if (*tiles & bits) {
                return true;
            }
        }
    }
    return false;
}

// Quads alike at the same place in both frames match; where they differ, a quad of the new frame matches the first
// like it a little further on in the old one, the old quads passed over differ, or else it differs itself. Where runs
// of one kind meet, as they do where nothing changed, their quads are matched as far as they are alike in a row, many
// at a time. Those matches keep their order. The quads left over are then matched out of order where they can be
// (`matchMoved`), and whatever is left marks its tiles.
//
// Two frames agree in a pixel where the quads that reach it are alike and come in the same order. Matched quads are
// alike, and outside the marked tiles every quad that reaches a pixel is matched, so only the order can differ: a
// match out of order changes places with the matches that it passes in the other frame. Two quads that change places
// draw the same pixels in either order unless both draw one pixel, and then their boxes overlap (a pixel that a quad
// draws has its centre inside the quad's box, and boxes that only share an edge share no such centre, which the
// batching relies on as well). So wherever two matches change places, their boxes' overlap is marked
// (`markOverlaps`): outside it, the pixels are those of the frame before.
void FrameDamage::compare(const DrawnFrame& before, const DrawnFrame& now) {
    known_ = 0;
    const size_t count = before.quads_.size();
    // The run of `before` that holds the quad, searched from the run `from` on.
    const auto runOf = [&](size_t quad, size_t from) {
        while (before.ends_[from] <= quad) {
            ++from;
        }
        return from;
    };
    inOrder_.clear();
    lostBefore_.clear();
    lostNow_.clear();
    const auto matched = [&](size_t old, size_t quad, size_t length) {
        if (!inOrder_.empty() && inOrder_.back().before + inOrder_.back().length == old &&
            inOrder_.back().now + inOrder_.back().length == quad) {
            inOrder_.back().length += static_cast<uint32_t>(length);
        } else {
            inOrder_.push_back(
                {static_cast<uint32_t>(old), static_cast<uint32_t>(quad), static_cast<uint32_t>(length)});
        }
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
                        matched(old, quad, alike);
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
                like = firstAlike(before.quads_.data(), like, runEnd, now.quads_[quad]);
                if (like < runEnd) {
                    break;
                }
            }
            if (like == last) {
                lostNow_.push_back({static_cast<uint32_t>(quad++), static_cast<uint32_t>(run)});
                continue;
            }
            for (; old < like; ++old) {
                oldRun = runOf(old, oldRun);
                lostBefore_.push_back({static_cast<uint32_t>(old), static_cast<uint32_t>(oldRun)});
            }
            matched(old++, quad++, 1);
        }
    }
    for (; old < count; ++old) {
        oldRun = runOf(old, oldRun);
        lostBefore_.push_back({static_cast<uint32_t>(old), static_cast<uint32_t>(oldRun)});
    }
    moved_.clear();
    if (!lostBefore_.empty() && !lostNow_.empty()) {
        matchMoved(before, now);
    }
    for (const Lost& lost : lostBefore_) {
        if (lost.quad != kTaken) {
            mark(before, lost.quad, lost.run);
        }
    }
    for (const Lost& lost : lostNow_) {
        if (lost.quad != kTaken) {
            mark(now, lost.quad, lost.run);
        }
    }
    if (!moved_.empty()) {
        markOverlaps(before);
    }
}

namespace {

// Of the first corner, where quads that differ mostly differ already.
size_t hashOf(const Quad& quad) {
    uint64_t position = 0;
    uint64_t uv = 0;
    std::memcpy(&position, &quad[0].position, sizeof(position));
    std::memcpy(&uv, &quad[0].uv, sizeof(uv));
    const uint64_t mixed = (position * 0x9e3779b97f4a7c15u) ^ (uv * 0xc2b2ae3d27d4eb4fu);
    return static_cast<size_t>(mixed ^ (mixed >> 29));
}

}  // namespace

// Each quad of the new frame left over looks up its like among those of the frame before, and a match found takes
// with it the quads that follow both, alike, as far as they were left over too.
void FrameDamage::matchMoved(const DrawnFrame& before, const DrawnFrame& now) {
    size_t slots = 16;
    while (slots < lostBefore_.size() * 2) {
        slots *= 2;
    }
    const size_t mask = slots - 1;
    // The places in `lostBefore_`, counted from 1; 0 is free.
    table_.assign(slots, 0);
    for (size_t i = 0; i < lostBefore_.size(); ++i) {
        size_t slot = hashOf(before.quads_[lostBefore_[i].quad]) & mask;
        while (table_[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        table_[slot] = static_cast<uint32_t>(i + 1);
    }
    const auto alike = [&](const Lost& old, const Lost& lost) {
        return old.quad != kTaken && before.kinds_[old.run] == now.kinds_[lost.run] &&
               sameVertices(before.quads_[old.quad], now.quads_[lost.quad]);
    };
    for (size_t k = 0; k < lostNow_.size();) {
        const Lost& lost = lostNow_[k];
        size_t found = SIZE_MAX;
        for (size_t slot = hashOf(now.quads_[lost.quad]) & mask; table_[slot] != 0; slot = (slot + 1) & mask) {
            if (alike(lostBefore_[table_[slot] - 1], lost)) {
                found = table_[slot] - 1;
                break;
            }
        }
        if (found == SIZE_MAX) {
            ++k;
            continue;
        }
        const Match match{lostBefore_[found].quad, lost.quad, 1};
        size_t length = 1;
        while (k + length < lostNow_.size() && found + length < lostBefore_.size() &&
               lostNow_[k + length].quad == match.now + length &&
               lostBefore_[found + length].quad == match.before + length &&
               alike(lostBefore_[found + length], lostNow_[k + length])) {
            ++length;
        }
        for (size_t i = 0; i < length; ++i) {
            lostBefore_[found + i].quad = kTaken;
            lostNow_[k + i].quad = kTaken;
        }
        moved_.push_back({match.before, match.now, static_cast<uint32_t>(length)});
        k += length;
    }
}

inline Rect FrameDamage::shownBox(const DrawnFrame& frame, size_t quad, size_t run) {
    const Quad& corners = frame.quads_[quad];
    Point low = corners[0].position;
    Point high = low;
    for (const Vertex& vertex : corners) {
        low = {std::min(low.x, vertex.position.x), std::min(low.y, vertex.position.y)};
        high = {std::max(high.x, vertex.position.x), std::max(high.y, vertex.position.y)};
    }
    const Rect box{low, {high.x - low.x, high.y - low.y}};
    const DrawnKind& kind = frame.kinds_[run];
    return kind.scissored ? box.intersection(kind.scissor) : box;
}

// The matches that a match out of order passes: those of the first pass between its places in the two frames, which
// come before it in one frame and after it in the other, and those out of order that it passes likewise. Each quad of
// theirs is compared with the quads of the match that lie in the tiles that it reaches.
void FrameDamage::markOverlaps(const DrawnFrame& frame) {
    // The matched quads are alike in both frames, so the frame before tells their boxes.
    const auto forEachBox = [&](const Match& match, const auto& use) {
        size_t run = static_cast<size_t>(
            std::upper_bound(frame.ends_.begin(), frame.ends_.end(), static_cast<size_t>(match.before)) -
            frame.ends_.begin());
        for (size_t quad = match.before; quad < match.before + match.length; ++quad) {
            while (frame.ends_[run] <= quad) {
                ++run;
            }
            use(shownBox(frame, quad, run));
        }
    };
    const size_t tiles = static_cast<size_t>(columns_) * rows_;
    if (heads_.size() != tiles) {
        heads_.assign(tiles, {});
    }
    for (size_t m = 0; m < moved_.size(); ++m) {
        const Match& moved = moved_[m];
        // The moved quads' boxes, listed by the tiles that they reach; those that reach many, apart.
        if (++stamp_ == 0) {
            heads_.assign(tiles, {});
            stamp_ = 1;
        }
        boxes_.clear();
        large_.clear();
        forEachBox(moved, [&](const Rect& box) {
            const Span span = spanOf(box);
            if (span.empty()) {
                return;
            }
            if ((span.right - span.left + 1) * (span.top - span.bottom + 1) > kManyTiles) {
                large_.push_back(box);
                return;
            }
            for (int row = span.bottom; row <= span.top; ++row) {
                for (int column = span.left; column <= span.right; ++column) {
                    Head& head = heads_[static_cast<size_t>(row) * columns_ + column];
                    const uint32_t next = head.stamp == stamp_ ? head.first : 0;
                    boxes_.push_back({box, next});
                    head = {stamp_, static_cast<uint32_t>(boxes_.size())};
                }
            }
        });
        const auto compareWith = [&](const Rect& box) {
            for (const Rect& large : large_) {
                if (touches(large, box)) {
                    mark(large.intersection(box));
                }
            }
            const Span span = spanOf(box);
            if (span.empty()) {
                return;
            }
            for (int row = span.bottom; row <= span.top; ++row) {
                for (int column = span.left; column <= span.right; ++column) {
                    const Head& head = heads_[static_cast<size_t>(row) * columns_ + column];
                    for (uint32_t entry = head.stamp == stamp_ ? head.first : 0; entry != 0;
                         entry = boxes_[entry - 1].next) {
                        if (touches(boxes_[entry - 1].box, box)) {
                            mark(boxes_[entry - 1].box.intersection(box));
                        }
                    }
                }
            }
        };
        // Those of the first pass, which keep their order, that lie after it in one frame and before it in the other.
        const auto afterBefore = std::partition_point(inOrder_.begin(), inOrder_.end(),
                                                      [&](const Match& match) { return match.before < moved.before; });
        const auto afterNow = std::partition_point(inOrder_.begin(), inOrder_.end(),
                                                   [&](const Match& match) { return match.now < moved.now; });
        for (auto passed = std::min(afterBefore, afterNow); passed != std::max(afterBefore, afterNow); ++passed) {
            forEachBox(*passed, compareWith);
        }
        for (size_t other = m + 1; other < moved_.size(); ++other) {
            if ((moved_[other].before < moved.before) != (moved_[other].now < moved.now)) {
                forEachBox(moved_[other], compareWith);
            }
        }
    }
}

void FrameDamage::mark(const DrawnFrame& frame, size_t quad, size_t run) {
    mark(shownBox(frame, quad, run));
}

void FrameDamage::mark(const Rect& box) {
    const Span span = spanOf(box);
    if (span.empty()) {
        return;
    }
    if (rowWords_ == 1) {
        const uint64_t bits = bitsOf(0, 0, 0, span);
        for (int row = span.bottom; row <= span.top; ++row) {
            tiles_[static_cast<size_t>(row)] |= bits;
        }
        return;
    }
    const int firstWord = span.left / kBitsPerWord;
    const int lastWord = span.right / kBitsPerWord;
    for (int word = firstWord; word <= lastWord; ++word) {
        const uint64_t bits = bitsOf(word, firstWord, lastWord, span);
        uint64_t* tiles = &tiles_[static_cast<size_t>(span.bottom) * rowWords_ + word];
        for (int row = span.bottom; row <= span.top; ++row, tiles += rowWords_) {
            *tiles |= bits;
        }
    }
}

bool FrameDamage::reaches(const Rect& box) const {
    return anyMarkedIn(spanOf(box));
}

void FrameDamage::findReaching(std::span<const Rect> boxes, uint32_t first, const Rect* scissor,
                               std::vector<uint32_t>& found) const {
    for (uint32_t i = 0; i < boxes.size(); ++i) {
        if (anyMarkedIn(spanOf(scissor ? boxes[i].intersection(*scissor) : boxes[i]))) {
            found.push_back(first + i);
        }
    }
}

// Each edge moved out by far more than the two roundings by which a box's far edge, its origin plus its size, can fall
// short of the edges that it was made from.
bool FrameDamage::reachesAround(const Rect& box) const {
    if (!(box.size.width >= 0 && box.size.height >= 0)) {
        return anyMarkedIn({0, columns_ - 1, 0, rows_ - 1});
    }
    constexpr float kRounding = 0x1p-20f;
    const float byX = (std::abs(box.minX()) + std::abs(box.maxX())) * kRounding;
    const float byY = (std::abs(box.minY()) + std::abs(box.maxY())) * kRounding;
    return anyMarkedIn(spanBetween(box.minX() - byX, box.maxX() + byX, box.minY() - byY, box.maxY() + byY));
}

float FrameDamage::markedShare() const {
    size_t marked = 0;
    for (const uint64_t word : tiles_) {
        marked += static_cast<size_t>(std::popcount(word));
    }
    return columns_ * rows_ == 0 ? 0 : static_cast<float>(marked) / static_cast<float>(columns_ * rows_);
}

void FrameDamage::add(const FrameDamage& other) {
    known_ = 0;
    if (other.tiles_.size() != tiles_.size()) {
        markAll();
        return;
    }
    for (size_t i = 0; i < tiles_.size(); ++i) {
        tiles_[i] |= other.tiles_[i];
    }
}

// Each row's runs of marked tiles, a run that repeats the one below it joining the area that that run began. Where
// that gives too many areas, squares of 2, 4, ... tiles count as one, marked if any of theirs is. Each size's runs
// are found whole, once, while the tiles stay as they are.
std::vector<Rect> FrameDamage::areas(size_t most) const {
    std::vector<Rect> found;
    areas(most, found);
    return found;
}

void FrameDamage::areas(size_t most, std::vector<Rect>& areas) const {
    size_t level = 0;
    const std::vector<Run>* done = &runsOf(0);
    for (;;) {
        const int group = 1 << level;
        const int columns = (columns_ + group - 1) / group;
        const int rows = (rows_ + group - 1) / group;
        if (done->size() <= most || (columns <= 1 && rows <= 1)) {
            break;
        }
        done = &runsOf(++level);
    }
    const int group = 1 << level;
    areas.clear();
    for (const Run& run : *done) {
        const float minX = static_cast<float>(run.left * group * kTile);
        const float minY = static_cast<float>(run.bottom * group * kTile);
        const float maxX = std::min(static_cast<float>((run.right + 1) * group * kTile), pixels_.width);
        const float maxY = std::min(static_cast<float>((run.top + 1) * group * kTile), pixels_.height);
        areas.push_back({{minX / scale_.x, minY / scale_.y}, {(maxX - minX) / scale_.x, (maxY - minY) / scale_.y}});
    }
}

// The levels are asked for in order, from the finest, so a level not known yet is the next one.
const std::vector<FrameDamage::Run>& FrameDamage::runsOf(size_t level) const {
    if (level < known_) {
        return runs_[level];
    }
    if (runs_.size() <= level) {
        runs_.resize(level + 1);
    }
    std::vector<Run>& done = runs_[level];
    std::vector<Run>& open = open_;
    std::vector<Run>& next = next_;
    const int group = 1 << level;
    const int columns = (columns_ + group - 1) / group;
    const int rows = (rows_ + group - 1) / group;
    const int words = (columns + kBitsPerWord - 1) / kBitsPerWord;
    // Which squares hold a marked tile, a bit each, row by row: a level's from the one below, each square the two by
    // two squares below it.
    if (squares_.size() <= level) {
        squares_.resize(level + 1);
    }
    const uint64_t* marks = tiles_.data();
    int rowWords = rowWords_;
    if (level > 0) {
        const int finerGroup = group / 2;
        const int finerRows = (rows_ + finerGroup - 1) / finerGroup;
        const int finerWords = ((columns_ + finerGroup - 1) / finerGroup + kBitsPerWord - 1) / kBitsPerWord;
        const uint64_t* finer = level == 1 ? tiles_.data() : squares_[level - 1].data();
        std::vector<uint64_t>& squares = squares_[level];
        squares.assign(static_cast<size_t>(words) * rows, 0);
        for (int row = 0; row < rows; ++row) {
            const uint64_t* lower = finer + static_cast<size_t>(2 * row) * finerWords;
            const uint64_t* upper = 2 * row + 1 < finerRows ? lower + finerWords : nullptr;
            uint64_t* into = &squares[static_cast<size_t>(row) * words];
            for (int word = 0; word < finerWords; ++word) {
                into[word / 2] |= halved(lower[word] | (upper ? upper[word] : 0)) << (word % 2 * (kBitsPerWord / 2));
            }
        }
        marks = squares.data();
        rowWords = words;
    }
    done.clear();
    open.clear();
    for (int row = 0; row < rows; ++row) {
        const uint64_t* marked = marks + static_cast<size_t>(row) * rowWords;
        // The first column from `column` on that is marked, or not, a word at a time; `columns` if none is.
        const auto nextOf = [&](int column, bool isMarked) {
            while (column < columns) {
                const int word = column / kBitsPerWord;
                const uint64_t from = ~uint64_t{0} << (column % kBitsPerWord);
                const uint64_t bits = (isMarked ? marked[word] : ~marked[word]) & from;
                if (bits != 0) {
                    return std::min(word * kBitsPerWord + std::countr_zero(bits), columns);
                }
                column = (word + 1) * kBitsPerWord;
            }
            return columns;
        };
        next.clear();
        for (int column = nextOf(0, true); column < columns; column = nextOf(column, true)) {
            const int left = column;
            column = nextOf(column, false);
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
        std::swap(open, next);
    }
    done.insert(done.end(), open.begin(), open.end());
    known_ = level + 1;
    return done;
}

}  // namespace engine
