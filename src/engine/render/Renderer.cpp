#include "engine/render/Renderer.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <typeinfo>
#include <utility>

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

/// As many as 16-bit indices reach.
constexpr size_t kMaxQuads = 65536 / 4;
constexpr size_t kIndicesPerQuad = 6;
constexpr int kStencilBits = 8;
constexpr int kChannels = 4;
/// A kept frame that would draw anew more than this share of its tiles is drawn whole into the window instead, which
/// spares the copy.
constexpr float kRedrawnWhole = 0.5f;
/// A kept frame draws anew at most this many areas, each batch that reaches an area in a call of its own, or fewer
/// where those would take more calls than the frame drawn whole.
constexpr size_t kAreasAtMost = 16;
constexpr size_t kFewerAreas = 4;
/// The values that the stencil's mask of the tiles drawn anew takes, frame after frame, above those of nested clipping.
constexpr unsigned kFirstMaskValue = 128;
constexpr unsigned kLastMaskValue = 255;

bool contextIsCurrent = false;
/// Null where GL cannot turn a target's rows over.
PFNGLCLIPCONTROLEXTPROC clipControl = nullptr;
bool rowsTurnedOver = false;

Rect intersection(const Rect& a, const Rect& b) {
    const Point low{std::max(a.minX(), b.minX()), std::max(a.minY(), b.minY())};
    return {
        low,
        {std::max(0.0f, std::min(a.maxX(), b.maxX()) - low.x), std::max(0.0f, std::min(a.maxY(), b.maxY()) - low.y)}};
}

/// How far back a quad may look for a batch of its material, and how many quads drawn since it may compare itself with.
constexpr size_t kBatchesToPass = 64;
constexpr int kBoxesToCompare = 1024;
/// The grid of cells by which a batch notes where its boxes lie, so that a quad compares itself only with the boxes of
/// a batch that reaches into its cells.
constexpr int kGridSide = 32;
/// Of a batch that no quad may join.
constexpr uint32_t kClosed = UINT32_MAX;

/// The bits of the columns from `left` to `right` of a row of cells.
uint32_t columnBits(int left, int right) {
    const uint32_t upToRight = right == kGridSide - 1 ? ~0u : (1u << (right + 1)) - 1;
    return upToRight & ~((1u << left) - 1);
}

/// An opaque quad looks for what it hides if it covers at least this share of the target: a cover drawn over much.
constexpr float kOccluderShare = 32;
/// A quad that a cover hides in part is drawn around the cover if the cover hides at least this share of the target.
constexpr float kBandedShare = 4;

/// Whether two upright boxes overlap, so that a pixel could be drawn by both. Boxes that only share an edge cannot: a
/// pixel whose centre lies on the edge belongs to one side alone.
bool touches(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

/// Whether two upright boxes share a point, their edges included.
bool meets(const Rect& a, const Rect& b) {
    return a.minX() <= b.maxX() && b.minX() <= a.maxX() && a.minY() <= b.maxY() && b.minY() <= a.maxY();
}

/// Whether the box lies wholly within the outer one, their edges included.
bool within(const Rect& outer, const Rect& inner) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

/// What an opaque upright cover hides of any quad wholly within it, whatever the quad's edges: it lies a point inside
/// the cover's, so that no pixel on them is left to the quad.
Rect insideOf(const Rect& cover) {
    return {{cover.minX() + 1, cover.minY() + 1}, {cover.size.width - 2, cover.size.height - 2}};
}

Rect unite(const Rect& a, const Rect& b) {
    const Point low{std::min(a.minX(), b.minX()), std::min(a.minY(), b.minY())};
    return {low, {std::max(a.maxX(), b.maxX()) - low.x, std::max(a.maxY(), b.maxY()) - low.y}};
}

/// The upright box round both, whose far edges lie on or beyond theirs however its size rounds.
Rect enclosing(const Rect& a, const Rect& b) {
    const Point low{std::min(a.minX(), b.minX()), std::min(a.minY(), b.minY())};
    const Point high{std::max(a.maxX(), b.maxX()), std::max(a.maxY(), b.maxY())};
    Rect box{low, {high.x - low.x, high.y - low.y}};
    while (box.maxX() < high.x) {
        box.size.width = std::nextafter(box.size.width, INFINITY);
    }
    while (box.maxY() < high.y) {
        box.size.height = std::nextafter(box.size.height, INFINITY);
    }
    return box;
}

/// Whether the quad is a rectangle with upright edges, as a sprite's is unless it is turned or skewed.
bool isUpright(const Quad& quad) {
    return quad[0].position.y == quad[1].position.y && quad[2].position.y == quad[3].position.y &&
           quad[0].position.x == quad[2].position.x && quad[1].position.x == quad[3].position.x;
}

/// The lowest and highest positions of the quad's corners.
void positionBounds(const Quad& quad, Point& low, Point& high) {
    const Point &a = quad[0].position, &b = quad[1].position, &c = quad[2].position, &d = quad[3].position;
    low = {std::min(std::min(a.x, b.x), std::min(c.x, d.x)), std::min(std::min(a.y, b.y), std::min(c.y, d.y))};
    high = {std::max(std::max(a.x, b.x), std::max(c.x, d.x)), std::max(std::max(a.y, b.y), std::max(c.y, d.y))};
}

Rect boxAround(const Quad& quad) {
    Point low;
    Point high;
    positionBounds(quad, low, high);
    return {low, {high.x - low.x, high.y - low.y}};
}

/// The lowest and highest texture coordinates of the quad's corners, taken corner by corner in order. Each quad walked
/// asks for them, so they are worked out where they are asked.
[[gnu::always_inline]] inline void uvBounds(const Quad& quad, Point& low, Point& high) {
    const Point &a = quad[0].uv, &b = quad[1].uv, &c = quad[2].uv, &d = quad[3].uv;
    low = {std::min(std::min(std::min(a.x, b.x), c.x), d.x), std::min(std::min(std::min(a.y, b.y), c.y), d.y)};
    high = {std::max(std::max(std::max(a.x, b.x), c.x), d.x), std::max(std::max(std::max(a.y, b.y), c.y), d.y)};
}

std::array<float, 16> projection(const Renderer::Target& target) {
    const float up = target.topDown ? -1 : 1;
    return {2 / target.size.width, 0, 0, 0, 0, up * 2 / target.size.height, 0, 0, 0, 0, 1, 0, -1, -up, 0, 1};
}

/// The pixels of the target that a scissor round `area` lets through: left, bottom, width and height.
std::array<int, 4> scissorBox(const Renderer::Target& target, const Rect& area) {
    Transform toPixels{.a = target.viewport.size.width / target.size.width,
                       .d = target.viewport.size.height / target.size.height,
                       .tx = target.viewport.minX(),
                       .ty = target.viewport.minY()};
    if (target.topDown != target.turnedOver) {
        toPixels.d = -toPixels.d;
        toPixels.ty = target.viewport.maxY();
    }
    const Rect box = toPixels.apply(area);
    const auto pixel = [](float coordinate) { return static_cast<int>(std::lround(coordinate)); };
    return {pixel(box.minX()), pixel(box.minY()), pixel(box.maxX()) - pixel(box.minX()),
            pixel(box.maxY()) - pixel(box.minY())};
}

/// Whether the quad, drawn first, replaces the pixels of all the areas to the bit, whatever they held: it is of the
/// default shading and blending, and opaque over them, its texels as far as filtering reaches included, so that its
/// blending takes nothing of what lies beneath. `isOpaqueIn` answers for its texture.
template <typename IsOpaqueIn>
bool coversOpaquely(const Material& material, const Quad& quad, std::span<const Rect> areas,
                    const IsOpaqueIn& isOpaqueIn) {
    if (material.shader || material.mask || material.blend != Blend::Normal ||
        (quad[0].color.a & quad[1].color.a & quad[2].color.a & quad[3].color.a) != 255 || !isUpright(quad)) {
        return false;
    }
    const Rect box = boxAround(quad);
    const bool coversAll = std::all_of(areas.begin(), areas.end(), [&](const Rect& area) {
        return box.minX() <= area.minX() && box.maxX() >= area.maxX() && box.minY() <= area.minY() &&
               box.maxY() >= area.maxY();
    });
    if (!coversAll || !material.texture) {
        return coversAll;
    }
    Point low;
    Point high;
    uvBounds(quad, low, high);
    return isOpaqueIn(*material.texture, low, high);
}

/// The answer that `answers` keep for the part from `low` to `high` of the texture whose coverage has the stamp, where
/// they keep one; otherwise asked and kept in its place, that of another question before. The corners are compared
/// by their bits, as a part that differs in any bit may differ in its answer.
template <typename Answers, typename Ask>
bool keptAnswer(Answers& answers, uint64_t stamp, Point low, Point high, const Ask& ask) {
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

void describeAttribute(GLuint index, GLint components, GLenum type, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, type, type != GL_FLOAT, sizeof(Vertex), reinterpret_cast<void*>(offset));
}

}  // namespace

Renderer::Renderer()
    : keptQuads_(std::make_unique<DrawnFrame>()),
      drawnQuads_(std::make_unique<DrawnFrame>()),
      damage_(std::make_unique<FrameDamage>()) {}
Renderer::~Renderer() = default;

Renderer& Renderer::instance() {
    static Renderer* renderer = new Renderer;
    return *renderer;
}

bool Renderer::hasContext() {
    return contextIsCurrent;
}

void Renderer::setHasContext(bool hasContext) {
    contextIsCurrent = hasContext;
    if (hasContext) {
        clipControl = SDL_GL_ExtensionSupported("GL_EXT_clip_control")
                          ? reinterpret_cast<PFNGLCLIPCONTROLEXTPROC>(SDL_GL_GetProcAddress("glClipControlEXT"))
                          : nullptr;
        rowsTurnedOver = false;
        Texture::forgetBindings();
        boundBlend_.reset();
        stream_ = {};
        createBuffers();
        white_ = makeRef<Texture>(Image{1, 1, {255, 255, 255, 255}});
        // Built before anything is loaded, and GL's compiler freed at once: what loading allocates takes the room
        // that the compiler held, instead of lying beside it.
        ShaderProgram::defaultProgram()->build();
        ShaderProgram::releaseCompiler();
    }
}

void Renderer::createBuffers() {
    std::vector<GLushort> indices;
    indices.reserve(kMaxQuads * kIndicesPerQuad);
    for (size_t quad = 0; quad < kMaxQuads; ++quad) {
        for (const size_t corner : {0, 1, 2, 2, 1, 3}) {
            indices.push_back(static_cast<GLushort>(quad * 4 + corner));
        }
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLushort), indices.data(), GL_STATIC_DRAW);
}

void Renderer::drawRect(const Material& material, const Rect& area, const Rect& uv, Rgba color) {
    if (!drawing_) {
        return;
    }
    const Transform& t = transform_;
    submit(material, {{{t.apply(area.origin), color, {uv.minX(), uv.maxY()}},
                       {t.apply(Point{area.maxX(), area.minY()}), color, {uv.maxX(), uv.maxY()}},
                       {t.apply(Point{area.minX(), area.maxY()}), color, {uv.minX(), uv.minY()}},
                       {t.apply(Point{area.maxX(), area.maxY()}), color, {uv.maxX(), uv.minY()}}}});
}

void Renderer::drawQuad(const Material& material, const Quad& quad) {
    if (!drawing_) {
        return;
    }
    Quad placed = quad;
    for (Vertex& vertex : placed) {
        vertex.position = transform_.apply(vertex.position);
    }
    submit(material, placed);
}

void Renderer::drawStrip(const Material& material, std::span<const Vertex> strip) {
    // Two triangles make a quad; an odd last one repeats its final vertex.
    for (size_t i = 0; i + 2 < strip.size(); i += 2) {
        drawQuad(material, {strip[i], strip[i + 1], strip[i + 2], strip[std::min(i + 3, strip.size() - 1)]});
    }
}

void Renderer::drawFan(const Material& material, std::span<const Vertex> fan) {
    // Each quad holds two triangles of the fan from the first corner, the one before its own diagonal from that corner;
    // an odd last one repeats its final vertex.
    for (size_t i = 1; i + 1 < fan.size(); i += 2) {
        drawQuad(material, {fan[i], fan[0], fan[i + 1], fan[std::min(i + 2, fan.size() - 1)]});
    }
}

void Renderer::fillRect(const Rect& area, Rgba color) {
    drawRect({}, area, {}, premultiplied(color));
}

void Renderer::drawLine(Point from, Point to, Rgba color, float width) {
    const Point start = transform_.apply(from);
    const Point end = transform_.apply(to);
    const float length = std::hypot(end.x - start.x, end.y - start.y);
    if (!drawing_ || length == 0) {
        return;
    }
    const float reach = width / 2 * pass_.target.size.height / pass_.target.viewport.size.height / length;
    const Point side{(start.y - end.y) * reach, (end.x - start.x) * reach};
    const Rgba ink = premultiplied(color);
    submit({}, {{{start - side, ink, {}}, {end - side, ink, {}}, {start + side, ink, {}}, {end + side, ink, {}}}});
}

void Renderer::submit(const Material& asked, const Quad& quad) {
    Material material = asked;
    if (pass_.shadingReplaced) {
        material.shader = pass_.shader;
        material.mask = pass_.mask;
    }
    // Invisible layers that only catch touches are common, and as large as the window.
    const bool invisible = !material.shader && !pass_.writingStencil &&
                           (quad[0].color.a | quad[1].color.a | quad[2].color.a | quad[3].color.a) == 0;
    Point lowest;
    Point highest;
    positionBounds(quad, lowest, highest);
    const Rect& visible = pass_.visible;
    if (invisible || !(highest.x > visible.minX() && lowest.x < visible.maxX() && highest.y > visible.minY() &&
                       lowest.y < visible.maxY())) {
        return;
    }
    // With the default shading, a texel's colour is its texture's times the vertex colour, so a clear part of a
    // texture draws nothing and an opaque one under opaque vertices replaces whatever lies beneath.
    const bool plainShading = reordering_ && !material.shader && !material.mask && !pass_.writingStencil;
    Point low;
    Point high;
    if (plainShading && material.texture) {
        uvBounds(quad, low, high);
        if (isClearIn(*material.texture, low, high)) {
            return;
        }
    }
    openBatches();
    const Placing placing =
        placingOf(material, quad, {lowest, {highest.x - lowest.x, highest.y - lowest.y}}, plainShading, low, high);
    if (capturing_) {
        capturing_->push_back({asked, drawer_, quad, placing});
        return;
    }
    // What is left out here is left out again by a frame that hands this over, with the same pass and texels.
    if (logging_ && passDepth_ == 1) {
        logged_.push_back({asked, drawer_, quad, placing});
        append(log_, static_cast<uint32_t>(logged_.size() - 1), 1);
    }
    place(material, quad, placing);
}

Renderer::Placing Renderer::placingOf(const Material& material, const Quad& quad, const Rect& box, bool plainShading,
                                      Point low, Point high) {
    const bool cover =
        plainShading && material.blend == Blend::Normal &&
        (quad[0].color.a & quad[1].color.a & quad[2].color.a & quad[3].color.a) == 255 && isUpright(quad) &&
        box.size.width * box.size.height * kOccluderShare >= pass_.visible.size.width * pass_.visible.size.height &&
        (!material.texture || isOpaqueIn(*material.texture, low, high));
    return {box, cellsOf(box), cover};
}

void Renderer::openBatches() {
    if (batchCount_ == 0) {
        kinds_.clear();
        grid_ = {{}, pass_.target.size};
        forgetSearches();
    }
}

void Renderer::forgetSearches() {
    search_.batchesSearched = SIZE_MAX;
    lastJoined_ = SIZE_MAX;
}

void Renderer::place(const Material& material, const Quad& quad, const Placing& placing) {
    openBatches();
    const Rect& box = placing.box;
    if (underCover_ && passesUnderCover(box)) {
        return;
    }
    join(batchFor(material, box, placing.cells), material, quad, placing);
}

void Renderer::join(Batch* batch, const Material& material, const Quad& quad, const Placing& placing) {
    const Rect& box = placing.box;
    if (!batch) {
        batch = &startBatch(material);
        batch->area = box;
    } else {
        batch->area = unite(batch->area, box);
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
    if (placing.cover) {
        const bool hid = dropHiddenUnder(box, index);
        if (drawsOnWindowPlainly()) {
            noteCover(box, hid);
        }
        forgetSearches();
    }
    if (earlyHandOff_) {
        handOverEarly(placing.cover, box);
    }
}

// Nothing that comes later can go under an opaque quad over the whole window, nor join its batch when it is gone, so
// the first quad of a frame that is one is final as soon as it comes. A later cover could still hide it in part, and
// would spare the driver filling what it hides: where one did in the frame before, the first cover waits.
void Renderer::handOverEarly(bool cover, const Rect& box) {
    if (passDepth_ != 1 || pass_.target.framebuffer != 0) {
        return;
    }
    const bool first = !std::exchange(pass_.drawnAny, true);
    if (!cover || pass_.scissored || pass_.stencilDepth > 0) {
        return;
    }
    const Rect& window = pass_.visible;
    if (!first) {
        if (firstCover_) {
            const Rect hidden = intersection(*firstCover_, box);
            firstCoverHidden_ = firstCoverHidden_ || hidden.size.width * hidden.size.height * kBandedShare >=
                                                         window.size.width * window.size.height;
        }
        return;
    }
    if (box.minX() <= window.minX() && box.maxX() >= window.maxX() && box.minY() <= window.minY() &&
        box.maxY() >= window.maxY()) {
        firstCover_ = box;
        // A kept frame that is likely to differ little from the one before is better drawn only where it differs.
        if (!firstCoverWasHidden_ && (keeping_ != Keeping::Kept || lastDifferedMuch_)) {
            handOver(false);
            glFlush();
        }
    }
}

Renderer::Kind Renderer::kindOf(const Material& material) const {
    return {material, pass_.scissored, pass_.scissored ? pass_.visible : Rect{}};
}

// What an opaque quad covers wholly was drawn before it, in its own batch or an earlier one: had anything of a later
// batch overlapped it, it would not have joined its batch. A quad whose edges are not upright must lie a pixel inside,
// so that no pixel on the cover's edge is left to it. A cover drawn through a scissor hides only what is drawn through
// the same one.
bool Renderer::dropHiddenUnder(const Rect& cover, size_t lastBatch) {
    const bool coverScissored = batches_[lastBatch].scissored;
    const Rect coverScissor = batches_[lastBatch].scissor;
    const Rect inside = insideOf(cover);
    bool hid = false;
    size_t before = batchCount_;
    for (size_t i = 0; i <= lastBatch; ++i) {
        Batch& batch = batches_[i];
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
            for (size_t q = kept + 1; q < batch.quads.size(); ++q) {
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
                if (q % kBoxesInRun == 0) {
                    batch.runs.push_back(batch.boxes[q]);
                } else {
                    batch.runs.back() = unite(batch.runs.back(), batch.boxes[q]);
                }
            }
        }
        updateJoinable(i);
        if (i < lastBatch && !coverScissored && showsOnlyAround(i, cover)) {
            hid = true;
            lastBatch += batchCount_ - before;
            i += batchCount_ - before;
            before = batchCount_;
        }
    }
    return hid;
}

// What lies under the cover that the frame before drew over it, drawn before the cover in this frame, shows nowhere
// once the cover comes: the cover replaces its pixels to the bit. Left out, it leaves the same quads to be drawn, in
// the same order where they overlap, and so the same pixels, as long as the cover does come, after it and over it, in
// this frame; where none does, the frame is drawn again at its end.
bool Renderer::passesUnderCover(const Rect& box) {
    if (!drawsOnWindowPlainly() || !within(*underCover_, box)) {
        return false;
    }
    leftUnder_ = leftUnder_ ? unite(*leftUnder_, box) : box;
    pass_.drawnAny = true;
    return true;
}

void Renderer::noteCover(const Rect& box, bool hid) {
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

// A cover that moves, or comes and goes, is not looked for: only one that two frames drew alike, after what it hid.
void Renderer::learnCover() {
    const bool alike = frameCover_ && lastFrameCover_ && *frameCover_ == *lastFrameCover_;
    expectedCover_ = alike ? frameCover_ : std::nullopt;
    lastFrameCover_ = std::exchange(frameCover_, std::nullopt);
}

// The records of the walk so far point into its list of quads, which is dropped: the walk again counts as a frame of
// its own, from which nothing is handed over, and the next frame hands over from it.
void Renderer::drawAgainUncovered(const Pass& content) {
    underCover_.reset();
    leftUnder_.reset();
    expectedCover_.reset();
    frameCover_.reset();
    dropBatches(batchCount_);
    batchCount_ = 0;
    drawnQuads_->clear();
    log_.clear();
    repeated_ = 0;
    walk_ += 2;
    repeatable_ = false;
    firstCover_.reset();
    firstCoverHidden_ = false;
    pass_.drawnAny = false;
    if (keeping_ != Keeping::Off) {
        drawFrameDirectly();
    } else {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(clearColor_.r / 255.0f, clearColor_.g / 255.0f, clearColor_.b / 255.0f, clearColor_.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        applyScissor();
    }
    content();
}

// A large quad, alone in its batch, that the cover hides much of is drawn in the bands around the cover, each through
// a scissor: the same triangles give the same pixels where they show. Each band reaches two pixels under the cover, so
// that rounding the scissor to pixels leaves no gap.
bool Renderer::showsOnlyAround(size_t index, const Rect& cover) {
    const Batch& batch = batches_[index];
    if (batch.banded || batch.quads.size() != 1 || !isUpright(batch.quads[0])) {
        return false;
    }
    const Rect box = batch.boxes[0];
    const Rect hidden = intersection(box, cover);
    const float target = pass_.visible.size.width * pass_.visible.size.height;
    const float reach = 2 * pass_.target.size.width / pass_.target.viewport.size.width;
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
    // The pieces take the places after the batch of spare batches, which keep their storage.
    const size_t added = bandCount - 1;
    while (batches_.size() < batchCount_ + added) {
        batches_.emplace_back();
        joinable_.push_back(kClosed);
    }
    const auto place = [&](auto& list) {
        const auto first = list.begin() + static_cast<ptrdiff_t>(index) + 1;
        std::rotate(first, list.begin() + static_cast<ptrdiff_t>(batchCount_),
                    list.begin() + static_cast<ptrdiff_t>(batchCount_ + added));
    };
    place(batches_);
    place(joinable_);
    batchCount_ += added;
    Batch& whole = batches_[index];
    const bool scissored = whole.scissored;
    const Rect scissor = whole.scissor;
    for (size_t b = 0; b < bandCount; ++b) {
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
        piece.scissor = intersection(bands[b], scissored ? scissor : Rect{{}, pass_.target.size});
        piece.scissored = true;
        piece.area = intersection(box, bands[b]);
        piece.boxes.assign(1, piece.area);
        piece.runs.assign(1, piece.area);
        piece.cells.fill(0);
        mark(piece, cellsOf(piece.area));
        updateJoinable(index + b);
    }
    return true;
}

// The earliest batch of the material that nothing drawn after it overlaps the box in: joining it, the quad still
// draws above whatever it overlaps, and the batches after it are left to what comes later. What lies too far back or
// takes too long to be sure of counts as overlapping.
//
// The quads that come one after another are mostly of one kind, so the kind's place and its earliest batch are kept
// from one search to the next. Where the quad overlaps the one placed before it, which lies in a batch of its kind
// that it may join, the search ends there: nothing before that batch may take the quad, as the batch overlaps it.
Renderer::Batch* Renderer::batchFor(const Material& material, const Rect& box, const Cells& cells) {
    const Kind kind = kindOf(material);
    const size_t end = batchCount_ - std::min(batchCount_, reordering_ ? kBatchesToPass + 1 : 1);
    if (!findKind(kind, end)) {
        return nullptr;
    }
    return searchFrom(kind, end, box, cells);
}

Renderer::Batch* Renderer::searchFrom(const Kind& kind, size_t end, const Rect& box, const Cells& cells) {
    const uint32_t key = search_.key;
    size_t earliest = search_.earliest;
    if (lastJoined_ < batchCount_ && lastJoined_ > earliest && lastJoined_ >= end && joinable_[lastJoined_] == key &&
        touches(lastBox_, box)) {
        earliest = lastJoined_;
    }
    Batch* chosen = searchBack(key, earliest, box, cells);
    // A build for testing searches the whole reach as well, to find the same batch.
    if (checkingRepeats_) {
        const auto whole = static_cast<uint32_t>(std::find(kinds_.begin(), kinds_.end(), kind) - kinds_.begin());
        size_t first = batchCount_;
        for (size_t i = batchCount_; i-- > end;) {
            first = joinable_[i] == whole ? i : first;
        }
        if (searchBack(whole, first, box, cells) != chosen) {
            ++repeatFaults_;
            log("Assertion failed: a quad was put into another batch than a whole search finds");
        }
    }
    return chosen;
}

bool Renderer::findKind(const Kind& kind, size_t end) {
    if (search_.batchesSearched != batchCount_ || !(search_.kind == kind)) {
        const auto known = std::find(kinds_.begin(), kinds_.end(), kind);
        if (known == kinds_.end()) {
            return false;
        }
        search_.kind = kind;
        search_.key = static_cast<uint32_t>(known - kinds_.begin());
        search_.earliest = batchCount_;
        for (size_t i = batchCount_; i-- > end;) {
            if (joinable_[i] == search_.key) {
                search_.earliest = i;
            }
        }
        search_.batchesSearched = batchCount_;
    }
    return true;
}

// Quads that a node hands over come in runs of one material that lie near one another, as a building's parts or a
// label's letters do, and mostly join one batch. A run placed whole searches for the batch of the box round it; each
// of its quads lies within that box, and so overlaps nothing after a batch that the box overlaps nothing after.
void Renderer::placeHandedOver(std::span<const Submitted> quads) {
    for (size_t first = 0; first < quads.size();) {
        const Submitted& head = quads[first];
        size_t end = first + 1;
        while (!head.placing.cover && end < quads.size() && !quads[end].placing.cover &&
               quads[end].material == head.material) {
            ++end;
        }
        if (end - first == 1 || !placeRun(quads.subspan(first, end - first))) {
            for (size_t i = first; i < end; ++i) {
                drawer_ = quads[i].drawer;
                place(quads[i].material, quads[i].quad, quads[i].placing);
            }
        }
        first = end;
    }
}

// Where the box round the run finds the earliest batch of its kind within reach, each quad of the run finds it too:
// what its search passes over, the box's passes over as well, and no batch before that one may take it. Where there
// is no such batch, the run's first quad begins one, and the rest join that, the latest batch. What a quad does on its
// own is done for each: a cover is placed alone, and a quad under the cover to come is left out, as it would be.
bool Renderer::placeRun(std::span<const Submitted> run) {
    if (!reordering_ || run.size() > kLongestRun) {
        return false;
    }
    openBatches();
    std::bitset<kLongestRun> under;
    size_t first = 0;
    if (underCover_) {
        for (size_t i = 0; i < run.size(); ++i) {
            under[i] = passesUnderCover(run[i].placing.box);
        }
        while (first < run.size() && under[first]) {
            ++first;
        }
        if (first == run.size()) {
            return true;
        }
    }
    const Material& material = run.front().material;
    const Kind kind = kindOf(material);
    // Each quad placed alone searches as `place` would, with what the run already knows: its kind, found once and
    // found again only as batches begin or close, and which of its quads lie under the cover to come.
    const auto placeEach = [&](size_t from) {
        for (size_t i = from; i < run.size(); ++i) {
            if (under[i]) {
                continue;
            }
            const Submitted& each = run[i];
            drawer_ = each.drawer;
            openBatches();
            const size_t reach = batchCount_ - std::min(batchCount_, kBatchesToPass + 1);
            Batch* chosen = search_.batchesSearched == batchCount_ || findKind(kind, reach)
                                ? searchFrom(kind, reach, each.placing.box, each.placing.cells)
                                : nullptr;
            join(chosen, each.material, each.quad, each.placing);
        }
        return true;
    };
    const size_t end = batchCount_ - std::min(batchCount_, kBatchesToPass + 1);
    Batch* batch = nullptr;
    bool begun = false;
    if (findKind(kind, end) && search_.earliest < batchCount_) {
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
            return placeEach(first);
        }
        if (searchBack(search_.key, search_.earliest, box, cells) != batch) {
            // The first quad's own search tells whether any joins the earliest batch together: most of a map's
            // failing runs, and many of a replay's, send their first quad to a later batch already.
            const Submitted& head = run[first];
            drawer_ = head.drawer;
            Batch* chosen = searchFrom(kind, end, head.placing.box, head.placing.cells);
            join(chosen, head.material, head.quad, head.placing);
            return placeEach(chosen == batch ? joinEarliest(run, first + 1, under, box) : first + 1);
        }
    } else {
        drawer_ = run[first].drawer;
        batch = &startBatch(material);
        begun = true;
    }
    for (size_t i = first; i < run.size(); ++i) {
        if (under[i]) {
            continue;
        }
        const Rect& box = run[i].placing.box;
        // A batch begun here takes its first quad's box as its area, as one begun by a quad alone does.
        batch->area = std::exchange(begun, false) ? box : unite(batch->area, box);
        batch->quads.push_back(run[i].quad);
        addBox(*batch, box);
        mark(*batch, run[i].placing.cells);
        lastBox_ = box;
    }
    lastJoined_ = static_cast<size_t>(batch - batches_.data());
    if (earlyHandOff_) {
        handOverEarly(false, lastBox_);
    }
    return true;
}

// The quads of a run before the first whose own search would pass over the earliest batch of their kind join that
// batch as a run placed whole does. Joining it changes nothing that a later quad's search compares, as no search
// compares the earliest batch's quads: each quad asks only the batches after it that the run's box overlaps, as its
// search would, and passes over them where it overlaps none of their quads and they hold few enough boxes.
size_t Renderer::joinEarliest(std::span<const Submitted> run, size_t first, const std::bitset<kLongestRun>& under,
                              const Rect& box) {
    // The places of the batches, left as they come: the list is asked only as far as it is filled.
    std::array<uint32_t, kBatchesToPass + 1> near;
    size_t nearCount = 0;
    const size_t earliest = search_.earliest;
    for (size_t i = earliest + 1; i < batchCount_; ++i) {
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
        batch.area = unite(batch.area, each);
        batch.quads.push_back(run[i].quad);
        addBox(batch, each);
        mark(batch, placing.cells);
        lastBox_ = each;
        ++joined;
    }
    if (joined > 0) {
        lastJoined_ = earliest;
        if (earlyHandOff_) {
            handOverEarly(false, lastBox_);
        }
    }
    return i;
}

Renderer::Batch* Renderer::searchBack(uint32_t key, size_t earliest, const Rect& box, const Cells& cells) {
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
    for (size_t i = batchCount_; earliest < batchCount_ && i-- > earliest;) {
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

void Renderer::addBox(Batch& batch, const Rect& box) {
    if (batch.boxes.size() % kBoxesInRun == 0) {
        batch.runs.push_back(box);
    } else {
        batch.runs.back() = unite(batch.runs.back(), box);
    }
    batch.boxes.push_back(box);
}

bool Renderer::overlapsQuads(const Batch& batch, const Rect& box) {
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
Renderer::Cells Renderer::cellsOf(const Rect& box) const {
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

void Renderer::mark(Batch& batch, const Cells& cells) {
    const uint32_t columns = columnBits(cells.left, cells.right);
    for (int row = cells.bottom; row <= cells.top; ++row) {
        batch.cells[row] |= columns;
    }
}

void Renderer::updateJoinable(size_t index) {
    const Batch& batch = batches_[index];
    joinable_[index] = !batch.banded && batch.quads.size() < kMaxQuads ? batch.key : kClosed;
}

Renderer::Batch& Renderer::startBatch(const Material& material) {
    if (batchCount_ == batches_.size()) {
        batches_.emplace_back();
        joinable_.push_back(kClosed);
    }
    const Kind kind = kindOf(material);
    const auto key = static_cast<uint32_t>(std::find(kinds_.begin(), kinds_.end(), kind) - kinds_.begin());
    if (key == kinds_.size()) {
        kinds_.push_back(kind);
    }
    const size_t index = batchCount_++;
    Batch& batch = batches_[index];
    batch.material = material;
    batch.key = key;
    batch.texture = material.texture ? material.texture : white_.get();
    batch.mask = material.mask ? material.mask : white_.get();
    batch.shader = material.shader ? material.shader : ShaderProgram::defaultProgram();
    batch.drawer = drawer_;
    batch.scissored = kind.scissored;
    batch.scissor = kind.scissor;
    batch.banded = false;
    batch.cells.fill(0);
    updateJoinable(index);
    return batch;
}

void Renderer::flush() {
    ++spoils_;
    handOver(true);
}

template <typename Each>
void Renderer::eachRun(const Log& log, uint32_t from, uint32_t to, Each&& each) {
    if (from >= to) {
        return;
    }
    auto piece = std::upper_bound(log.pieces.begin(), log.pieces.end(), from,
                                  [](uint32_t wanted, const Log::Piece& known) { return wanted < known.from; }) -
                 1;
    for (; from < to; ++piece) {
        const uint32_t end = piece + 1 == log.pieces.end() ? to : std::min(to, (piece + 1)->from);
        each(std::span(logged_).subspan(piece->at + (from - piece->from), end - from));
        from = end;
    }
}

// A node's quads of the frame before, handed to `submit` again as they came, take every step from there on as a walk
// would: whatever came before them in this frame, they batch, hide and are hidden alike. The transform that placed
// the node, the plain state of the pass and the node's stamp tell that the walk would give them again.
//
// A node's record may be older than the frame before, where an ancestor handed over its quads in the frames between:
// those held this node's at the same place among them, so the nearest ancestor being walked tells where they lie.
bool Renderer::repeat(Drawn& drawn, uint64_t changedIn, Recording& recording) {
    // A moved node and its descendants are drawn anew at its new place between frames (`placeMoved`).
    if (capturing_) {
        recording.capturing = true;
        recording.from = static_cast<uint32_t>(capturing_->size());
        return false;
    }
    recording.open = drawsPlainly();
    if (!recording.open) {
        return false;
    }
    recording.from = log_.size;
    recording.spoils = spoils_;
    recording.faults = repeatFaults_;
    if (repeatable_ && drawn.walk != 0 && drawn.walk == loggedWalk_) {
        recording.known = true;
        recording.before = drawn.from;
    } else if (const Recording* outer = recording_;
               repeatable_ && outer && outer->known && drawn.walk != 0 && drawn.walk == outer->drawn->walked) {
        recording.known = true;
        recording.before = outer->before + (drawn.from - outer->drawn->walkedFrom);
    }
    const bool unchanged =
        recording.known && changedIn < drawn.walk && std::memcmp(&drawn.at, &transform_, sizeof(Transform)) == 0;
    recording.checked = unchanged && checkingRepeats_;
    if (!unchanged || checkingRepeats_) {
        recording.drawn = &drawn;
        recording.outer = std::exchange(recording_, &recording);
        return false;
    }
    // They were drawn in a plain pass too, and passed what `submit` asks of a quad before it is placed: with the
    // same target and texels, they pass it again, and what placing them found of them holds.
    const Node* drawer = drawer_;
    const uint32_t from = recording.before;
    const uint32_t to = from + (drawn.to - drawn.from);
    eachRun(lastLog_, from, to, [&](std::span<Submitted> run) {
        append(log_, static_cast<uint32_t>(run.data() - logged_.data()), static_cast<uint32_t>(run.size()));
        placeHandedOver(run);
    });
    drawer_ = drawer;
    repeated_ += to - from;
    drawn.walk = walk_;
    drawn.from = recording.from;
    drawn.to = log_.size;
    return true;
}

void Renderer::endRecording(Drawn& drawn, const Recording& recording) {
    // Each node under a moved one must draw as many quads as its record holds, so that every record's place among
    // them holds; its record then tells the transform that drew them.
    if (recording.capturing) {
        const auto count = static_cast<uint32_t>(capturing_->size() - recording.from);
        if (drawn.walk == 0 || count != drawn.to - drawn.from) {
            movedAgrees_ = false;
        } else {
            replaced_.push_back({&drawn, transform_});
        }
        return;
    }
    // A visit between frames, without drawing, leaves what the node drew in the frame before as it was: a change since
    // is noted all the same, and the next frame hands over from that frame's quads or checks against them.
    if (!recording.open) {
        if (passDepth_ > 0) {
            drawn.walk = 0;
        }
        return;
    }
    recording_ = recording.outer;
    if (spoils_ != recording.spoils) {
        drawn.walk = 0;
        return;
    }
    const Drawn now{walk_, recording.from, log_.size, transform_, walk_, recording.from};
    if (recording.checked && repeatable_ && repeatFaults_ == recording.faults) {
        const auto same = [](const Submitted& a, const Submitted& b) {
            return a.material == b.material && a.drawer == b.drawer &&
                   std::memcmp(a.quad.data(), b.quad.data(), sizeof(Quad)) == 0;
        };
        bool agrees = now.to - now.from == drawn.to - drawn.from;
        for (uint32_t i = 0; agrees && i < now.to - now.from; ++i) {
            agrees = same(logged(log_, now.from + i), logged(lastLog_, recording.before + i));
        }
        if (!agrees) {
            ++repeatFaults_;
            const Node* drawer = now.to > now.from ? logged(log_, now.from).drawer : nullptr;
            log("Assertion failed: a node that noted no change drew otherwise than in the frame before (%s)",
                drawer ? typeid(*drawer).name() : "nothing");
        }
    }
    drawn = now;
}

void Renderer::handOver(bool changesPictures) {
    const bool last = std::exchange(finishing_, false);
    const bool windowFrame = keeping_ != Keeping::Off && passDepth_ == 1 && pass_.target.framebuffer == 0;
    if (windowFrame && keeping_ == Keeping::Kept && !last) {
        drawFrameDirectly();
    }
    if (changesPictures) {
        pictureKept_ = false;
    }
    if (windowFrame) {
        for (size_t i = 0; i < batchCount_; ++i) {
            const Batch& batch = batches_[i];
            if (!batch.quads.empty()) {
                drawnQuads_->add({.texture = batch.texture->serial(),
                                  .mask = batch.mask->serial(),
                                  .shader = batch.shader.get(),
                                  .blend = batch.material.blend,
                                  .scissored = batch.scissored,
                                  .scissor = batch.scissor},
                                 batch.quads);
            }
        }
    }
    // Taken first, as binding a texture that is new uploads it, which may flush.
    const size_t count = std::exchange(batchCount_, 0);
    if (windowFrame && keeping_ == Keeping::Kept) {
        finishKeptFrame(count);
        return;
    }
    drawBatches(count, nullptr);
}

void Renderer::drawBatches(size_t count, const Rect* only, bool last, bool masked) {
    if (count == 0) {
        return;
    }
    // What GL lets through: everything, or the scissor of the call before; unknown before the first, as a flush
    // inside a scissor leaves that scissor to GL.
    std::optional<std::optional<Rect>> scissor;
    calls_.clear();
    streamed_.clear();
    for (size_t i = 0; i < count; ++i) {
        const Batch& batch = batches_[i];
        if (batch.quads.empty()) {
            continue;
        }
        if (streamed_.size() + batch.quads.size() > kMaxQuads) {
            sendCalls(scissor);
        }
        const size_t first = streamed_.size();
        // A pixel that a quad draws has its centre inside the quad's box.
        if (masked) {
            // As the mask's cover found them, less those that an opaque quad after them hides there.
            for (size_t q = reachingFrom_[i]; q < reachingFrom_[i + 1]; ++q) {
                streamed_.push_back(batch.quads[reachingQuads_[q]]);
            }
        } else if (only) {
            const auto reaches = [&](const Rect& box) {
                return (batch.scissored ? box.intersection(batch.scissor) : box).intersects(*only);
            };
            if (reaches(batch.area)) {
                for (size_t q = 0; q < batch.quads.size(); ++q) {
                    if (reaches(batch.boxes[q])) {
                        streamed_.push_back(batch.quads[q]);
                    }
                }
            }
        } else {
            streamed_.insert(streamed_.end(), batch.quads.begin(), batch.quads.end());
        }
        if (streamed_.size() == first) {
            continue;
        }
        std::optional<Rect> wanted = batch.scissored ? std::optional(batch.scissor) : std::nullopt;
        if (only) {
            wanted = wanted ? wanted->intersection(*only) : *only;
        }
        // A call that GL would draw with all that the one before is drawn with goes on from it: the same pixels, in
        // the same order, without the driver's work for a call.
        Call* before = calls_.empty() ? nullptr : &calls_.back();
        if (before && before->first + before->count == first && before->batch->material == batch.material &&
            before->scissor == wanted) {
            before->count += streamed_.size() - first;
        } else {
            calls_.push_back({.batch = &batch, .first = first, .count = streamed_.size() - first, .scissor = wanted});
        }
    }
    sendCalls(scissor);
    if (last) {
        dropBatches(count);
    }
    if (scissor) {
        applyScissor();
    }
}

void Renderer::sendCalls(std::optional<std::optional<Rect>>& scissor) {
    if (calls_.empty()) {
        streamed_.clear();
        return;
    }
    const std::array<float, 16> toTarget = projection(pass_.target);
    const ShaderProgram* usedShader = nullptr;
    const Texture* boundTexture = nullptr;
    const Texture* boundMask = nullptr;
    upload(streamed_);
    for (const Call& call : calls_) {
        const Batch& batch = *call.batch;
        if (batch.shader != usedShader) {
            usedShader = batch.shader->use(toTarget.data()) ? batch.shader.get() : nullptr;
        }
        if (usedShader != batch.shader) {
            continue;
        }
        if (batch.mask != boundMask) {
            Texture::activateUnit(1);
            batch.mask->bind();
            Texture::activateUnit(0);
            boundMask = batch.mask.get();
        }
        if (batch.texture != boundTexture) {
            batch.texture->bind();
            boundTexture = batch.texture.get();
        }
        useBlending(batch.material.blend);
        if (!scissor || *scissor != call.scissor) {
            scissor = call.scissor;
            if (call.scissor) {
                scissorTo(*call.scissor);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
        }
        drawQuads(call.first, call.count);
        if (watcher_) {
            watcher_(batch.drawer, batch.material, std::span(streamed_).subspan(call.first, call.count));
        }
    }
    calls_.clear();
    streamed_.clear();
}

void Renderer::useBlending(Blend blend) {
    if (blend != boundBlend_) {
        boundBlend_ = blend;
        glBlendFunc(GL_ONE, blend == Blend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
}

void Renderer::dropBatches(size_t count) {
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

void Renderer::findDamage() {
    const Target& window = pass_.target;
    const Size pixels = window.viewport.size;
    damage_->reset(pixels, {pixels.width / window.size.width, pixels.height / window.size.height});
    const bool comparable =
        keptTarget_.viewport == window.viewport && keptTarget_.size == window.size && keptClearColor_ == clearColor_;
    if (comparable) {
        damage_->compare(*keptQuads_, *drawnQuads_);
    } else {
        damage_->markAll();
    }
    damage_->areas(kAreasAtMost, areas_);
    noteAreasShare();
}

void Renderer::noteAreasShare() {
    const Size window = pass_.target.size;
    float area = 0;
    for (const Rect& drawn : areas_) {
        area += drawn.size.width * drawn.size.height;
    }
    areasShare_ = area / (window.width * window.height);
    lastDifferedMuch_ = !(areasShare_ <= kRedrawnWhole);
}

void Renderer::keepDrawnQuads() {
    keptQuads_.swap(drawnQuads_);
    drawnQuads_->clear();
    keptClearColor_ = clearColor_;
    keptTarget_ = pass_.target;
}

// A window that keeps its pixels holds, after the frame, what its quads draw over the clear colour, as a kept frame
// drawn whole would leave it, unless textures or uniforms change while it is drawn or a stencil shapes what it shows.
void Renderer::drawFrameDirectly() {
    keeping_ = Keeping::Direct;
    pictureKept_ = windowKeepsPixels_;
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clearColor_.r / 255.0f, clearColor_.g / 255.0f, clearColor_.b / 255.0f, clearColor_.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    applyScissor();
}

// Outside the tiles that differ, the kept picture holds what this frame would draw: it draws the same quads there, in
// the same order, over the same clear colour, from textures and uniforms that have not changed since. A window that
// keeps its pixels is such a picture itself, as long as no other frame has been drawn into it.
void Renderer::finishKeptFrame(size_t count) {
    const Target window = pass_.target;
    const Size pixels = window.viewport.size;
    findDamage();
    chooseAreas(count);
    if (windowKeepsPixels_) {
        keepDrawnQuads();
        const bool whole = lastDifferedMuch_ || !pictureKept_;
        if (whole) {
            drawFrameDirectly();
        }
        drawKeptFrame(count, whole);
        // Its quads are kept already.
        keeping_ = Keeping::Off;
        return;
    }
    if (lastDifferedMuch_ || !makeKeptPicture(pixels)) {
        drawFrameDirectly();
        drawBatches(count, nullptr);
        keepDrawnQuads();
        // Its quads are kept already.
        keeping_ = Keeping::Off;
        redrawnShare_ = 1;
        return;
    }
    keepDrawnQuads();
    pass_.target = {.framebuffer = picture_.framebuffer,
                    .viewport = {{}, pixels},
                    .size = window.size,
                    .turnedOver = picture_.turnedOver};
    applyTarget();
    const bool whole = !pictureKept_;
    if (whole) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(clearColor_.r / 255.0f, clearColor_.g / 255.0f, clearColor_.b / 255.0f, clearColor_.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    drawKeptFrame(count, whole);
    pass_.target = window;
    applyTarget();
    showKeptPicture();
    applyTarget();
}

// Draws the frame into what keeps it (the picture, or the window that keeps its pixels): whole, over a target already
// cleared, or only in the areas that differ from the frame before.
void Renderer::drawKeptFrame(size_t count, bool whole) {
    if (!whole) {
        drawAreas(count);
        redrawnShare_ = areasShare_;
        return;
    }
    drawBatches(count, nullptr);
    pictureKept_ = true;
    redrawnShare_ = 1;
}

// Each area is cleared and drawn anew through a scissor of its own, as a frame drawn whole would draw it. A clear
// through a scissor costs software GL about what a draw after a change of state does: an area is not cleared where the
// first quad that reaches it is opaque over it, and several are cleared together, by one draw of the clear colour over
// the pixels that their scissors let through. Areas drawn through the mask are cleared as the mask is drawn, unless
// each of them is so covered.
void Renderer::drawAreas(size_t count) {
    uncovered_.clear();
    // The same quad is mostly the first in every area, and asking its texture whether it is opaque costs the most.
    FirstQuad first;
    for (const Rect& area : areas_) {
        if (!firstCovers(count, area, first)) {
            uncovered_.push_back(area);
        }
    }
    if (masking_) {
        // The mask is drawn in one call, cleared or not.
        drawThroughMask(count, uncovered_.empty());
        return;
    }
    if (uncovered_.size() == 1) {
        glClearColor(clearColor_.r / 255.0f, clearColor_.g / 255.0f, clearColor_.b / 255.0f, clearColor_.a / 255.0f);
        scissorTo(uncovered_[0]);
        glClear(GL_COLOR_BUFFER_BIT);
    } else if (uncovered_.size() > 1) {
        glDisable(GL_SCISSOR_TEST);
        fillInClearColour(uncovered_, true);
    }
    for (size_t i = 0; i < areas_.size(); ++i) {
        drawBatches(count, &areas_[i], i + 1 == areas_.size());
    }
    if (areas_.empty()) {
        dropBatches(count);
    }
}

// The marked tiles, as the rectangles of `areas_`, are drawn into the stencil with a value that no pixel outside them
// holds, clearing them to the clear colour on the way unless the first quad covers them opaquely; then each batch that
// reaches one is drawn once, with only its quads that reach one, where the stencil holds that value. A mask that
// clears leaves outside the tiles 0 or the value of an earlier frame: the values count up from one frame to the next,
// and the stencil is cleared to 0 as they come round again. One that does not clear is inverted where the tiles
// differ from the mask before (`toggleMask`). The mask and the batches are drawn through a
// scissor round the marked tiles, which lets through every pixel that the stencil does and spares software GL its
// work for each triangle beyond it.
void Renderer::drawThroughMask(size_t count, bool covered) {
    const Target& target = pass_.target;
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xff);
    Rect bounds = areas_.empty() ? Rect{} : areas_[0];
    for (const Rect& area : areas_) {
        bounds = unite(bounds, area);
    }
    const bool sameTarget = maskTarget_.framebuffer == target.framebuffer && maskTarget_.viewport == target.viewport;
    if (covered) {
        toggleMask(sameTarget, bounds);
    } else {
        // As the values come round, the whole stencil is cleared: a clear takes no shading, where a mask of every
        // tile that has held a value was a draw of its own, from whatever texture was bound, and so had software GL
        // build a shading anew for each kind of texture that it met there.
        if (maskValue_ == 0 || maskValue_ == kLastMaskValue || !sameTarget) {
            glClearStencil(0);
            glClear(GL_STENCIL_BUFFER_BIT);
            maskTarget_ = target;
            maskValue_ = kFirstMaskValue - 1;
        }
        ++maskValue_;
        maskToggles_ = false;
        scissorTo(bounds);
        drawMask(areas_, maskValue_, true);
    }
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(maskValue_), 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    drawBatches(count, &bounds, true, true);
    glStencilMask(0xff);
    applyStencil();
    applyScissor();
}

// A mask that writes no colour need only change where the tiles differ from the mask before it: the stencil holds
// `kLastMaskValue` on the tiles of the latest such mask and 0 everywhere else, and inverting the tiles that joined or
// left the marked ones since gives this frame's mask. Most of a frame's marked tiles are those of the frame before, as
// what moves moves a little, so that the mask's draw is a few rectangles or none. Where the stencil holds something
// else (a mask that cleared, a clipping node, another target), it is cleared and the whole mask inverted from 0.
void Renderer::toggleMask(bool sameTarget, const Rect& bounds) {
    const Target& target = pass_.target;
    const Size pixels = target.viewport.size;
    const Point scale{pixels.width / target.size.width, pixels.height / target.size.height};
    constexpr int kTile = FrameDamage::kTile;
    constexpr int kBits = 64;
    const int columns = (static_cast<int>(pixels.width) + kTile - 1) / kTile;
    const int rows = (static_cast<int>(pixels.height) + kTile - 1) / kTile;
    const int words = (columns + kBits - 1) / kBits;
    const auto size = static_cast<size_t>(rows) * static_cast<size_t>(words);
    nowTiles_.assign(size, 0);
    for (const Rect& area : areas_) {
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
    const bool known = maskToggles_ && maskValue_ == kLastMaskValue && sameTarget && maskedTiles_.size() == size;
    if (!known) {
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        maskedTiles_.assign(size, 0);
        maskTarget_ = target;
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
    if (toggled_.size() > areas_.size()) {
        glDisable(GL_SCISSOR_TEST);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        drawn = areas_;
    }
    maskedTiles_.swap(nowTiles_);
    maskToggles_ = true;
    maskValue_ = kLastMaskValue;
    if (!drawn.empty()) {
        Rect reach = bounds;
        for (const Rect& area : drawn) {
            reach = unite(reach, area);
        }
        scissorTo(reach);
        glStencilFunc(GL_ALWAYS, 0, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
        fillInClearColour(drawn, false);
    }
    scissorTo(bounds);
}

void Renderer::drawMask(std::span<const Rect> areas, unsigned value, bool clearing) {
    glStencilFunc(GL_ALWAYS, static_cast<GLint>(value), 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    fillInClearColour(areas, clearing);
}

// In the target's points, through its projection, as its batches are drawn: the areas lie on the edges of pixels, so
// they take the pixels that a scissor round them lets through, and the batches after them find the program as they
// need it.
void Renderer::fillInClearColour(std::span<const Rect> areas, bool showing) {
    // Where no colour is written, the texture bound stays: a texture of its own would cost the driver its work for a
    // change of texture twice, here and at the call after. Software GL samples it all the same, so every pixel takes
    // the one texel at its corner.
    const bool keepsTexture = !showing && Texture::firstUnitHoldsOne();
    const float far = keepsTexture ? 0 : 1;
    someQuads_.clear();
    for (const Rect& area : areas) {
        const float left = area.minX();
        const float bottom = area.minY();
        const float right = area.maxX();
        const float top = area.maxY();
        someQuads_.push_back({{{{left, bottom}, clearColor_, {0, 0}},
                               {{right, bottom}, clearColor_, {far, 0}},
                               {{left, top}, clearColor_, {0, far}},
                               {{right, top}, clearColor_, {far, far}}}});
    }
    const std::array<float, 16> toTarget = projection(pass_.target);
    if (someQuads_.empty() || !ShaderProgram::defaultProgram()->use(toTarget.data())) {
        return;
    }
    // An opaque colour blended over anything is itself to the bit, and spares the driver a shading of its own without
    // blending, which it would build in the middle of a frame.
    const bool blended = clearColor_.a == 255;
    if (!keepsTexture) {
        white_->bind();
    }
    useBlending(Blend::Normal);
    if (!showing) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    } else if (!blended) {
        glDisable(GL_BLEND);
    }
    upload(someQuads_);
    drawQuads(0, someQuads_.size());
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
}

// Nothing drawn before that quad reaches the area, and it replaces the area's pixels to the bit, whatever they held, so
// they need no clear.
bool Renderer::firstCovers(size_t count, const Rect& area, FirstQuad& known) const {
    for (size_t i = 0; i < count; ++i) {
        const Batch& batch = batches_[i];
        if (batch.quads.empty() || !showsIn(batch, batch.area, area)) {
            continue;
        }
        for (size_t q = 0; q < batch.quads.size(); ++q) {
            // Where no scissor cuts them, a box that shows in the area lies in a run whose box does.
            if (!batch.scissored && q % kBoxesInRun == 0 && !batch.runs[q / kBoxesInRun].intersects(area)) {
                q += kBoxesInRun - 1;
                continue;
            }
            if (!showsIn(batch, batch.boxes[q], area)) {
                continue;
            }
            const Rect& box = batch.boxes[q];
            const Rect& shown = batch.scissored ? batch.scissor : box;
            const auto holds = [&](const Rect& outer) {
                return outer.minX() <= area.minX() && outer.maxX() >= area.maxX() && outer.minY() <= area.minY() &&
                       outer.maxY() >= area.maxY();
            };
            if (!holds(box) || !holds(shown)) {
                return false;
            }
            if (known.batch != i || known.quad != q) {
                const Quad& quad = batch.quads[q];
                known = {i, q,
                         coversOpaquely(batch.material, quad, std::span(&box, 1),
                                        [this](const Texture& texture, Point low, Point high) {
                                            return isOpaqueIn(texture, low, high);
                                        })};
            }
            return known.opaque;
        }
    }
    return false;
}

bool Renderer::isOpaqueIn(const Texture& texture, Point low, Point high) const {
    return keptAnswer(opaqueAnswers_, texture.coverageStamp(), low, high,
                      [&] { return texture.isOpaqueIn(low, high); });
}

bool Renderer::isClearIn(const Texture& texture, Point low, Point high) const {
    return keptAnswer(clearAnswers_, texture.coverageStamp(), low, high, [&] { return texture.isClearIn(low, high); });
}

bool Renderer::showsIn(const Batch& batch, const Rect& box, const Rect& area) {
    return (batch.scissored ? box.intersection(batch.scissor) : box).intersects(area);
}

// Several areas spare the driver the pixels between them, but a batch that reaches several is drawn in each: where
// the finest areas would take more calls than the frame drawn whole, fewer and larger ones are drawn, and at the least
// the one box round them all, which takes no more.
void Renderer::chooseAreas(size_t count) {
    masking_ = false;
    if (areas_.size() <= 1) {
        return;
    }
    const auto whole =
        static_cast<size_t>(std::count_if(batches_.begin(), batches_.begin() + static_cast<ptrdiff_t>(count),
                                          [](const Batch& batch) { return !batch.quads.empty(); }));
    if (!lastDifferedMuch_ && callsFor(count, areas_, whole) > whole) {
        damage_->areas(kFewerAreas, otherAreas_);
        if (otherAreas_.size() > 1 && callsFor(count, otherAreas_, whole) <= whole) {
            areas_.swap(otherAreas_);
        } else {
            Rect bounds = areas_[0];
            for (const Rect& area : areas_) {
                bounds = unite(bounds, area);
            }
            areas_.assign(1, bounds);
        }
        noteAreasShare();
    }
    const float marked = damage_->markedShare();
    if (!masksAreas_ || marked > kRedrawnWhole || !canMask()) {
        return;
    }
    damage_->areas(SIZE_MAX, otherAreas_);
    const Cover masked = maskedCover(count, otherAreas_);
    if (masked.cost() < (lastDifferedMuch_ ? wholeCover(count) : coverOf(count, areas_, masked.cost())).cost()) {
        masking_ = true;
        areas_.swap(otherAreas_);
        areasShare_ = marked;
        lastDifferedMuch_ = false;
    }
}

size_t Renderer::callsFor(size_t count, std::span<const Rect> areas, size_t most) const {
    size_t calls = 0;
    for (const Rect& area : areas) {
        for (size_t i = 0; i < count && calls <= most; ++i) {
            const Batch& batch = batches_[i];
            calls += showsIn(batch, batch.area, area) && showsAnyIn(batch, area);
        }
    }
    return calls;
}

// A box that shows in the area lies in a run whose box does, where no scissor cuts them.
bool Renderer::showsAnyIn(const Batch& batch, const Rect& area) {
    if (batch.scissored) {
        return std::any_of(batch.boxes.begin(), batch.boxes.end(),
                           [&](const Rect& box) { return showsIn(batch, box, area); });
    }
    for (size_t run = 0; run < batch.runs.size(); ++run) {
        if (batch.runs[run].intersects(area)) {
            const auto first = batch.boxes.begin() + static_cast<ptrdiff_t>(run * kBoxesInRun);
            const auto end = run + 1 < batch.runs.size() ? first + kBoxesInRun : batch.boxes.end();
            if (std::any_of(first, end, [&](const Rect& box) { return box.intersects(area); })) {
                return true;
            }
        }
    }
    return false;
}

// Batch by batch, each quad compared only with the areas that its batch reaches: a call for each area that a batch
// has a quad in, and a quad for each area that it shows in; counted until it costs more than `most`.
Renderer::Cover Renderer::coverOf(size_t count, std::span<const Rect> areas, size_t most) const {
    Cover cover;
    std::vector<const Rect*>& reached = reachedAreas_;
    std::vector<size_t>& quadsIn = quadsInAreas_;
    for (size_t i = 0; i < count && cover.cost() <= most; ++i) {
        const Batch& batch = batches_[i];
        reached.clear();
        for (const Rect& area : areas) {
            if (!batch.quads.empty() && showsIn(batch, batch.area, area)) {
                reached.push_back(&area);
            }
        }
        quadsIn.assign(reached.size(), 0);
        if (batch.scissored) {
            for (const Rect& box : batch.boxes) {
                for (size_t a = 0; a < reached.size(); ++a) {
                    quadsIn[a] += showsIn(batch, box, *reached[a]);
                }
            }
        } else {
            // Only the runs of boxes whose box reaches an area hold boxes that do.
            for (size_t run = 0; run < batch.runs.size() && !reached.empty(); ++run) {
                const size_t first = run * kBoxesInRun;
                const size_t end = run + 1 < batch.runs.size() ? first + kBoxesInRun : batch.boxes.size();
                for (size_t a = 0; a < reached.size(); ++a) {
                    if (batch.runs[run].intersects(*reached[a])) {
                        for (size_t q = first; q < end; ++q) {
                            quadsIn[a] += batch.boxes[q].intersects(*reached[a]);
                        }
                    }
                }
            }
        }
        for (const size_t quads : quadsIn) {
            cover.calls += quads > 0;
            cover.quads += quads;
        }
    }
    return cover;
}

Renderer::Cover Renderer::wholeCover(size_t count) const {
    Cover cover;
    for (size_t i = 0; i < count; ++i) {
        cover.calls += !batches_[i].quads.empty();
        cover.quads += batches_[i].quads.size();
    }
    return cover;
}

// The mask itself is a call of a quad for each of its rectangles. The quads that reach a marked tile are those that
// the mask's batches then draw. A batch's box, and the box of a run of its boxes where no scissor cuts them, hold their
// boxes but for the rounding of their sizes: where they reach no marked tile around that, none of their boxes does.
Renderer::Cover Renderer::maskedCover(size_t count, std::span<const Rect> rectangles) {
    Cover cover{.calls = 1, .quads = rectangles.size()};
    reachingQuads_.clear();
    reachingFrom_.assign(count + 1, 0);
    const FrameDamage& damage = *damage_;
    for (size_t i = 0; i < count; ++i) {
        const Batch& batch = batches_[i];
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
    if (leaveOutHidden(count, rectangles) > 0) {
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
size_t Renderer::leaveOutHidden(size_t count, std::span<const Rect> rectangles) {
    const Point pixel{pass_.target.size.width / pass_.target.viewport.size.width,
                      pass_.target.size.height / pass_.target.viewport.size.height};
    hiding_.clear();
    for (size_t i = 0; i < count; ++i) {
        const Batch& batch = batches_[i];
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
            if ((quad[0].color.a & quad[1].color.a & quad[2].color.a & quad[3].color.a) != 255 || !isUpright(quad)) {
                continue;
            }
            Point low;
            Point high;
            if (material.texture) {
                uvBounds(quad, low, high);
                if (!isOpaqueIn(*material.texture, low, high)) {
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
        const Batch& batch = batches_[i];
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

bool Renderer::canMask() {
    if (!windowKeepsPixels_) {
        // The kept picture has a stencil of its own.
        return true;
    }
    if (windowStencilBits_ < 0) {
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        windowStencilBits_ = bits;
    }
    return windowStencilBits_ >= kStencilBits;
}

bool Renderer::makeKeptPicture(Size pixels) {
    if (picture_.framebuffer != 0 && picture_.pixels == pixels) {
        return true;
    }
    if (picture_.framebuffer != 0) {
        glDeleteFramebuffers(1, &picture_.framebuffer);
        glDeleteRenderbuffers(1, &picture_.stencil);
        glDeleteTextures(1, &picture_.texture);
        picture_ = {};
    }
    pictureKept_ = false;
    maskValue_ = 0;
    const auto width = static_cast<GLsizei>(pixels.width);
    const auto height = static_cast<GLsizei>(pixels.height);
    if (width <= 0 || height <= 0) {
        return false;
    }
    glGenTextures(1, &picture_.texture);
    glBindTexture(GL_TEXTURE_2D, picture_.texture);
    Texture::forgetBinding();
    // Copied texel to pixel, with nothing between to filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &picture_.stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, picture_.stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glGenFramebuffers(1, &picture_.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, picture_.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, picture_.stencil);
    picture_.pixels = pixels;
    // Software GL keeps a window's rows top first and a texture's bottom first, and rounds what it places between
    // pixels, and what it cuts off at the edges, by its own rows: only a picture whose rows GL turns over as it turns
    // a window's gets the window's pixels.
    picture_.turnedOver = clipControl != nullptr;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log("The window's frames cannot be kept: GL refuses their picture");
        keepsFrames_ = false;
        return false;
    }
    return true;
}

// Texel for pixel and without blending, the window gets the picture's bytes as they are.
void Renderer::showKeptPicture() {
    // Multiplying by a white vertex colour could round on a driver that shades in eight bits.
    static constexpr std::string_view kCopy = R"(
varying vec2 v_texCoord;
uniform sampler2D u_texture;

void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";
    if (!copying_) {
        copying_ = makeRef<ShaderProgram>("KeptFrameCopy", ShaderProgram::kDefaultVertexStage, kCopy);
    }
    ShaderProgram* shader = copying_.get();
    const Size pixels = picture_.pixels;
    const std::array<float, 16> toPixels = projection({.size = pixels});
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    // Beyond the viewport the window shows the clear colour.
    glClearColor(clearColor_.r / 255.0f, clearColor_.g / 255.0f, clearColor_.b / 255.0f, clearColor_.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!shader->use(toPixels.data())) {
        return;
    }
    Texture::activateUnit(1);
    white_->bind();
    Texture::activateUnit(0);
    glBindTexture(GL_TEXTURE_2D, picture_.texture);
    Texture::forgetBinding();
    const Rgba white{255, 255, 255, 255};
    // A turned picture's first row is the frame's top one.
    const float bottom = picture_.turnedOver ? 1 : 0;
    const Quad quad{{{{0, 0}, white, {0, bottom}},
                     {{pixels.width, 0}, white, {1, bottom}},
                     {{0, pixels.height}, white, {0, 1 - bottom}},
                     {{pixels.width, pixels.height}, white, {1, 1 - bottom}}}};
    glDisable(GL_BLEND);
    upload(std::span(&quad, 1));
    drawQuads(0, 1);
    glEnable(GL_BLEND);
}

// The vertices of a hand-over's calls go to the driver together, into the one buffer that every call reads from: a
// call that draws from another buffer than the call before costs software GL about what a change of texture does.
void Renderer::upload(std::span<const Quad> quads) {
    if (stream_.buffer == 0) {
        glGenBuffers(1, &stream_.buffer);
    }
    glBindBuffer(GL_ARRAY_BUFFER, stream_.buffer);
    const size_t bytes = quads.size() * sizeof(Quad);
    if (stream_.quads.size() != quads.size() || std::memcmp(stream_.quads.data(), quads.data(), bytes) != 0) {
        if (stream_.capacity < quads.size()) {
            stream_.capacity = std::max(quads.size(), stream_.capacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream_.capacity * sizeof(Quad)), nullptr,
                         GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), quads.data());
        stream_.quads.assign(quads.begin(), quads.end());
    }
    if (!stream_.described) {
        // A vertex attribute reads from the buffer that was bound when it was described.
        describeAttribute(ShaderProgram::kPosition, 2, GL_FLOAT, offsetof(Vertex, position));
        describeAttribute(ShaderProgram::kColor, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
        describeAttribute(ShaderProgram::kTexCoord, 2, GL_FLOAT, offsetof(Vertex, uv));
        stream_.described = true;
    }
}

void Renderer::drawQuads(size_t first, size_t count) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * kIndicesPerQuad), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(first * kIndicesPerQuad * sizeof(GLushort)));
    ++drawCalls_;
}

void Renderer::withScissor(const Rect& area, const Pass& content) {
    if (!drawing_) {
        content();
        return;
    }
    ++spoils_;
    // Each batch keeps the scissor that its quads came through, so what lies within and around it joins its batches.
    const Rect outerVisible = pass_.visible;
    const bool outerScissored = pass_.scissored;
    pass_.visible = intersection(transform_.apply(area), outerVisible);
    pass_.scissored = true;
    content();
    pass_.visible = outerVisible;
    pass_.scissored = outerScissored;
}

// Each level of nesting owns one bit of the stencil buffer.
void Renderer::withStencil(const Pass& stencil, bool inverted, const Pass& content) {
    ++spoils_;
    if (!drawing_ || pass_.writingStencil || pass_.stencilDepth == kStencilBits) {
        withoutDrawing(stencil);
        content();
        return;
    }
    const unsigned bit = 1u << pass_.stencilDepth;
    handOver(false);
    maskValue_ = 0;
    // What the frame's quads show through it, the kept ones do not tell.
    pictureKept_ = false;
    pass_.writingStencil = true;
    applyStencil();
    // The scissor of the pass reaches GL only with the batches drawn through it.
    applyScissor();
    glClear(GL_STENCIL_BUFFER_BIT);
    stencil();
    handOver(false);

    pass_.writingStencil = false;
    pass_.stencilValue |= inverted ? 0 : bit;
    ++pass_.stencilDepth;
    applyStencil();
    content();
    handOver(false);

    --pass_.stencilDepth;
    pass_.stencilValue &= ~bit;
    applyStencil();
}

void Renderer::withShading(ShaderProgram* shader, Texture* mask, const Pass& content) {
    ++spoils_;
    const PassState outer = pass_;
    pass_.shader = shader;
    pass_.mask = mask;
    pass_.shadingReplaced = true;
    content();
    pass_ = outer;
}

void Renderer::withoutDrawing(const Pass& content) {
    const bool wasDrawing = std::exchange(drawing_, false);
    content();
    drawing_ = wasDrawing;
}

void Renderer::render(const Target& target, Rgba clearColor, const Pass& content) {
    if (!hasContext()) {
        content();
        return;
    }
    // A pass inside another draws into a texture, which the frame may show.
    spoils_ += passDepth_ > 0;
    handOver(passDepth_ > 0);
    if (passDepth_++ == 0) {
        drawCalls_ = 0;
    }
    const PassState outerPass = std::exchange(pass_, {.target = target, .visible = {{}, target.size}});
    const bool windowFrame = passDepth_ == 1 && target.framebuffer == 0;
    if (windowFrame) {
        firstCover_.reset();
        firstCoverHidden_ = false;
        keeping_ = keepsFrames_ && reordering_ && !watcher_ && !target.keepsContent ? Keeping::Kept : Keeping::Off;
        // A frame that is not kept leaves in a window that keeps its pixels what the kept quads do not tell.
        if (keeping_ == Keeping::Off && windowKeepsPixels_) {
            pictureKept_ = false;
        }
        clearColor_ = premultiplied(clearColor);
        startLog(target);
        underCover_ = expectedCover_ && reordering_ ? std::optional(insideOf(*expectedCover_)) : std::nullopt;
        leftUnder_.reset();
        frameCover_.reset();
    }
    const Transform outerTransform = std::exchange(transform_, {});
    const bool wasDrawing = std::exchange(drawing_, true);
    applyTarget();
    // A kept frame clears only what it draws anew.
    if (!target.keepsContent && !(windowFrame && keeping_ == Keeping::Kept)) {
        const Rgba clear = premultiplied(clearColor);
        glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    content();
    if (windowFrame && leftUnder_) {
        drawAgainUncovered(content);
    }

    finishing_ = true;
    handOver(false);
    // A frame without such a cover, as one drawn with every quad, says nothing of the next one that has it.
    if (windowFrame && firstCover_) {
        firstCoverWasHidden_ = firstCoverHidden_;
    }
    // A frame drawn directly from its start tells, all the same, whether the next one had better be kept.
    if (windowFrame && keeping_ == Keeping::Direct) {
        if (!drawnQuads_->empty() || !keptQuads_->empty()) {
            findDamage();
            keepDrawnQuads();
        }
        redrawnShare_ = 1;
    }
    if (windowFrame) {
        underCover_.reset();
        // A frame drawn with every quad, as it came, says nothing of the covers of the next one.
        if (reordering_) {
            learnCover();
        }
        keeping_ = Keeping::Off;
        loggedWalk_ = logging_ && !anew_ && reordering_ ? walk_ : 0;
        repeatedShare_ = log_.size == 0 ? 0 : static_cast<float>(repeated_) / static_cast<float>(log_.size);
        repeated_ = 0;
        logging_ = false;
    }
    pass_ = outerPass;
    transform_ = outerTransform;
    drawing_ = wasDrawing;
    if (--passDepth_ > 0) {
        applyTarget();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

// The list of the frame before is what this frame's nodes may hand over from, where it was drawn on the same target
// and a walk of its own, and every node's quads may be handed over: not while the calls are watched, nor where only
// consecutive quads join, so that such a frame is a walk's.
void Renderer::startLog(const Target& target) {
    const bool sameTarget = loggedTarget_.viewport == target.viewport && loggedTarget_.size == target.size &&
                            loggedTarget_.topDown == target.topDown && loggedTarget_.turnedOver == target.turnedOver;
    loggedTarget_ = target;
    logging_ = repeating_ || checkingRepeats_;
    // Before this frame takes its stamp, so that a node that notes a change instead counts as changed before it.
    if (!patches_.empty()) {
        applyPatches(logging_ && sameTarget && reordering_ && !watcher_ && loggedWalk_ == walk_);
    }
    walk_ += 2;
    std::swap(log_, lastLog_);
    log_.clear();
    // A node's drawing, as a patch is found, may have had every node drawn anew.
    repeatable_ = logging_ && sameTarget && reordering_ && !watcher_ && loggedWalk_ == walk_ - 2;
    anew_ = false;
    // Nothing is handed over from the frame before, nor compared with it.
    if (!repeatable_) {
        lastLog_.clear();
        logged_.clear();
    } else {
        compactLog();
    }
}

void Renderer::append(Log& log, uint32_t at, uint32_t count) {
    if (count == 0) {
        return;
    }
    const Log::Piece* last = log.pieces.empty() ? nullptr : &log.pieces.back();
    if (!last || last->at + (log.size - last->from) != at) {
        log.pieces.push_back({log.size, at});
    }
    log.size += count;
}

uint32_t Renderer::at(const Log& log, uint32_t index) {
    const auto after = std::upper_bound(log.pieces.begin(), log.pieces.end(), index,
                                        [](uint32_t wanted, const Log::Piece& piece) { return wanted < piece.from; });
    const Log::Piece& piece = *(after - 1);
    return piece.at + (index - piece.from);
}

// Each frame adds the quads of the nodes walked in it, and what no later frame hands over stays in the room behind.
// Once that is more than the frame before holds, its quads move, in their order, where they take one piece.
void Renderer::compactLog() {
    constexpr size_t kSlack = 1024;
    constexpr size_t kMostPieces = 1024;
    if (logged_.size() <= 2 * size_t{lastLog_.size} + kSlack && lastLog_.pieces.size() <= kMostPieces) {
        return;
    }
    spareLogged_.clear();
    eachRun(lastLog_, 0, lastLog_.size,
            [&](std::span<Submitted> run) { spareLogged_.insert(spareLogged_.end(), run.begin(), run.end()); });
    logged_.swap(spareLogged_);
    lastLog_.clear();
    append(lastLog_, 0, static_cast<uint32_t>(logged_.size()));
}

bool Renderer::notePatch(Node& node) {
    if (passDepth_ > 0 || !(repeating_ || checkingRepeats_) || node.drawn_.walk == 0) {
        return false;
    }
    if (!std::exchange(node.quadsNoted_, true) && !node.placeNoted_) {
        patches_.emplace_back(&node);
    }
    return true;
}

bool Renderer::noteMove(Node& node) {
    if (passDepth_ > 0 || !(repeating_ || checkingRepeats_) || node.drawn_.walk == 0 || !node.parent_ ||
        node.drawn_.to - node.drawn_.from > kMostMovedQuads) {
        return false;
    }
    if (!std::exchange(node.placeNoted_, true) && !node.quadsNoted_) {
        patches_.emplace_back(&node);
    }
    return true;
}

// The node draws in its own space as recorded, which its unchanged ancestors and place keep, into a list of its own:
// what `submit` leaves out and finds for placing is what a walk would, in the same pass of the window. A node that
// moved is drawn, with its descendants, in its parent's space as recorded, which gives the transforms that a walk
// would to the bit.
void Renderer::applyPatches(bool repeatable) {
    patching_.swap(patches_);
    if (repeatable) {
        fetchClimbs();
    }
    const Transform transform = transform_;
    const Node* drawer = drawer_;
    const bool drawing = std::exchange(drawing_, true);
    for (const Ref<Node>& listed : patching_) {
        Node& node = *listed;
        const bool moved = std::exchange(node.placeNoted_, false);
        node.quadsNoted_ = false;
        const Drawn& drawn = node.drawn_;
        // A frame that hands nothing over walks the node; a change noted in it, or a hidden one, marked whatever
        // is to be walked.
        if (!repeatable || (drawn.walk != 0 && node.changedIn_ >= drawn.walk) || !node.visible_) {
            continue;
        }
        const std::optional<uint32_t> at = moved || node.children_.empty() ? placeInLog(node) : std::nullopt;
        const uint32_t count = drawn.to - drawn.from;
        bool placed = at && *at + count <= log_.size;
        if (placed) {
            const uint64_t spoils = spoils_;
            const uint64_t changedIn = node.changedIn_;
            patched_.clear();
            capturing_ = &patched_;
            if (moved) {
                placed = placeMoved(node);
            } else {
                transform_ = drawn.at;
                node.visitContent(*this);
            }
            capturing_ = nullptr;
            // What lay there was drawn by the same nodes.
            placed = placed && spoils_ == spoils && node.changedIn_ == changedIn && patched_.size() == count;
            size_t next = 0;
            if (placed) {
                eachRun(log_, *at, *at + count, [&](std::span<Submitted> run) {
                    for (const Submitted& there : run) {
                        placed = placed && there.drawer == patched_[next++].drawer;
                    }
                });
            }
            if (placed) {
                next = 0;
                eachRun(log_, *at, *at + count, [&](std::span<Submitted> run) {
                    std::copy_n(patched_.begin() + static_cast<ptrdiff_t>(next), run.size(), run.begin());
                    next += run.size();
                });
                for (const auto& [record, now] : replaced_) {
                    record->at = now;
                }
            }
            replaced_.clear();
        }
        if (!placed) {
            node.noteChange();
        }
    }
    transform_ = transform;
    drawer_ = drawer;
    drawing_ = drawing;
    patching_.clear();
}

// The parent's record holds the transform that its visit placed its children by, as long as it has not changed since:
// the node's visit from there computes its own and its descendants' as a walk does.
bool Renderer::placeMoved(Node& node) {
    const Node* parent = node.parent_;
    if (!parent || parent->drawn_.walk == 0 || parent->changedIn_ >= parent->drawn_.walk) {
        return false;
    }
    transform_ = parent->drawn_.at;
    movedAgrees_ = true;
    node.visit(*this);
    return movedAgrees_ && !replaced_.empty() && replaced_.back().record == &node.drawn_;
}

namespace {

/// Asks for the given lines of an object, counted from its start.
void fetchLines(const void* object, size_t end) {
    for (size_t line = 0; line < end; ++line) {
        __builtin_prefetch(static_cast<const char*>(object) + line * 64);
    }
}

}  // namespace

// The listed nodes and their ancestors lie apart in memory, where what the driver drew since the frame before has
// pushed them out of the caches: their lines are asked for level by level, all the nodes of a level at once, so that
// the climbs wait for one level's loads at a time instead of each in turn. A node's stamp, parent and record lie in
// its first lines, and what its drawing reads within its first 384 bytes.
void Renderer::fetchClimbs() {
    constexpr size_t kRecordLines = 3;
    constexpr size_t kDrawingLines = 6;
    constexpr int kLevels = 6;
    climbing_.clear();
    for (const Ref<Node>& listed : patching_) {
        fetchLines(listed.get(), kDrawingLines);
        climbing_.push_back(listed.get());
    }
    for (int level = 0; level < kLevels; ++level) {
        for (const Node*& node : climbing_) {
            if (node && node->drawn_.walk != loggedWalk_) {
                node = node->parent_;
                if (node) {
                    fetchLines(node, kRecordLines);
                }
            } else {
                node = nullptr;
            }
        }
    }
}

// A record is of the frame in which its node was last visited. An ancestor that handed over its quads in a later
// frame keeps where its own lay in the frame of its last walk, in which its descendants' records were made.
std::optional<uint32_t> Renderer::placeInLog(const Node& node) const {
    uint64_t walk = node.drawn_.walk;
    uint32_t at = node.drawn_.from;
    if (walk == 0) {
        return std::nullopt;
    }
    for (const Node* above = node.parent_; walk != loggedWalk_; above = above->parent_) {
        if (!above) {
            return std::nullopt;
        }
        const Drawn& drawn = above->drawn_;
        if (drawn.walk == walk) {
            continue;
        }
        if (drawn.walk < walk || drawn.walked != walk || at < drawn.walkedFrom) {
            return std::nullopt;
        }
        at = drawn.from + (at - drawn.walkedFrom);
        walk = drawn.walk;
    }
    return at;
}

void Renderer::applyTarget() {
    const Rect& viewport = pass_.target.viewport;
    glBindFramebuffer(GL_FRAMEBUFFER, pass_.target.framebuffer);
    glViewport(static_cast<GLint>(viewport.origin.x), static_cast<GLint>(viewport.origin.y),
               static_cast<GLsizei>(viewport.size.width), static_cast<GLsizei>(viewport.size.height));
    if (clipControl && pass_.target.turnedOver != rowsTurnedOver) {
        rowsTurnedOver = pass_.target.turnedOver;
        clipControl(rowsTurnedOver ? GL_UPPER_LEFT_EXT : GL_LOWER_LEFT_EXT, GL_NEGATIVE_ONE_TO_ONE_EXT);
    }
    glEnable(GL_BLEND);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    applyScissor();
    applyStencil();
}

void Renderer::applyScissor() {
    if (pass_.scissored) {
        scissorTo(pass_.visible);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void Renderer::scissorTo(const Rect& area) {
    const std::array<int, 4> box = scissorBox(pass_.target, area);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], box[2], box[3]);
}

void Renderer::applyStencil() {
    const unsigned nextBit = 1u << pass_.stencilDepth;
    const GLboolean showsColor = !pass_.writingStencil;
    glColorMask(showsColor, showsColor, showsColor, showsColor);
    if (pass_.writingStencil) {
        glEnable(GL_STENCIL_TEST);
        glStencilMask(nextBit);
        glStencilFunc(GL_ALWAYS, static_cast<GLint>(nextBit), nextBit);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    } else if (pass_.stencilDepth > 0) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, static_cast<GLint>(pass_.stencilValue), nextBit - 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
}

Image Renderer::readPixels(Size frameSize) {
    if (!hasContext()) {
        return {};
    }
    Image image{static_cast<int>(frameSize.width), static_cast<int>(frameSize.height), {}};
    const ptrdiff_t rowBytes = ptrdiff_t{image.width} * kChannels;
    image.pixels.resize(rowBytes * image.height);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    for (int y = 0; y < image.height / 2; ++y) {
        const auto top = image.pixels.begin() + y * rowBytes;
        std::swap_ranges(top, top + rowBytes, image.pixels.end() - (y + 1) * rowBytes);
    }
    return image;
}

}  // namespace engine
