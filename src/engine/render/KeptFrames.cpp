#include "engine/render/KeptFrames.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/render/Batches.h"
#include "engine/render/Boxes.h"
#include "engine/render/Covers.h"
#include "engine/render/DriverQueue.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

namespace engine {

using namespace boxes;

namespace {

constexpr int kStencilBits = 8;
/// A kept frame that would draw anew more than this share of its tiles is drawn whole into the window instead, which
/// spares the copy.
constexpr float kRedrawnWhole = 0.5f;
/// A kept frame draws anew at most this many areas, each batch that reaches an area in a call of its own, or fewer
/// where those would take more calls than the frame drawn whole.
constexpr size_t kAreasAtMost = 16;
constexpr size_t kFewerAreas = 4;
constexpr size_t kBoxesInRun = Batch::kBoxesInRun;

/// Whether the quad, drawn first, replaces the pixels of all the areas to the bit, whatever they held: it is of the
/// default shading and blending, and opaque over them, its texels as far as filtering reaches included, so that its
/// blending takes nothing of what lies beneath. `isOpaqueIn` answers for its texture.
template <typename IsOpaqueIn>
bool coversOpaquely(const Material& material, const Quad& quad, std::span<const Rect> areas,
                    const IsOpaqueIn& isOpaqueIn) {
    if (material.shader || material.mask || material.blend != Blend::Normal || !opaqueCorners(quad) ||
        !isUpright(quad)) {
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

/// Whether a box of the batch's quads shows in the area.
bool showsIn(const Batch& batch, const Rect& box, const Rect& area) {
    return (batch.scissored ? box.intersection(batch.scissor) : box).intersects(area);
}

/// Whether any box of the batch's quads shows in the area.
bool showsAnyIn(const Batch& batch, const Rect& area) {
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

}  // namespace

KeptFrames::KeptFrames()
    : keptQuads_(std::make_unique<DrawnFrame>()),
      drawnQuads_(std::make_unique<DrawnFrame>()),
      damage_(std::make_unique<FrameDamage>()) {}
KeptFrames::~KeptFrames() = default;

void KeptFrames::startFrame(bool keepable, Rgba clearColor) {
    keeping_ = keepsFrames_ && keepable ? Keeping::Kept : Keeping::Off;
    // A frame that is not kept leaves in a window that keeps its pixels what the kept quads do not tell.
    if (keeping_ == Keeping::Off && windowKeepsPixels_) {
        pictureKept_ = false;
    }
    clearColor_ = premultiplied(clearColor);
}

void KeptFrames::endFrame(const PassState& pass) {
    // A frame drawn directly from its start tells, all the same, whether the next one had better be kept.
    if (keeping_ == Keeping::Direct) {
        if (!drawnQuads_->empty() || !keptQuads_->empty()) {
            findDamage(pass.target);
            keepDrawnQuads(pass.target);
        }
        redrawnShare_ = 1;
    }
    keeping_ = Keeping::Off;
}

void KeptFrames::noteStencil() {
    mask_.forget();
    // What the frame's quads show through it, the kept ones do not tell.
    pictureKept_ = false;
}

void KeptFrames::restart(const PassState& pass) {
    drawnQuads_->clear();
    if (keeping_ != Keeping::Off) {
        drawDirectly(pass);
    } else {
        DriverQueue::clearAll(clearColor_);
        DriverQueue::applyScissor(pass);
    }
}

void KeptFrames::noteDrawn(std::span<const Batch> batches) {
    for (const Batch& batch : batches) {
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

void KeptFrames::findDamage(const RenderTarget& window) {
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
    noteAreasShare(window);
}

void KeptFrames::noteAreasShare(const RenderTarget& target) {
    const Size window = target.size;
    float area = 0;
    for (const Rect& drawn : areas_) {
        area += drawn.size.width * drawn.size.height;
    }
    areasShare_ = area / (window.width * window.height);
    lastDifferedMuch_ = !(areasShare_ <= kRedrawnWhole);
}

void KeptFrames::keepDrawnQuads(const RenderTarget& target) {
    keptQuads_.swap(drawnQuads_);
    drawnQuads_->clear();
    keptClearColor_ = clearColor_;
    keptTarget_ = target;
}

// A window that keeps its pixels holds, after the frame, what its quads draw over the clear colour, as a kept frame
// drawn whole would leave it, unless textures or uniforms change while it is drawn or a stencil shapes what it shows.
void KeptFrames::drawDirectly(const PassState& pass) {
    keeping_ = Keeping::Direct;
    pictureKept_ = windowKeepsPixels_;
    DriverQueue::clearAll(clearColor_);
    DriverQueue::applyScissor(pass);
}

// Outside the tiles that differ, the kept picture holds what this frame would draw: it draws the same quads there, in
// the same order, over the same clear colour, from textures and uniforms that have not changed since. A window that
// keeps its pixels is such a picture itself, as long as no other frame has been drawn into it.
void KeptFrames::finish(Batches& batches, size_t count, PassState& pass, DriverQueue& queue, const Covers& covers) {
    const RenderTarget window = pass.target;
    const Size pixels = window.viewport.size;
    findDamage(window);
    chooseAreas(batches.first(count), pass, covers);
    if (windowKeepsPixels_) {
        keepDrawnQuads(window);
        const bool whole = lastDifferedMuch_ || !pictureKept_;
        if (whole) {
            drawDirectly(pass);
        }
        drawKeptFrame(batches, count, whole, pass, queue, covers);
        // Its quads are kept already.
        keeping_ = Keeping::Off;
        return;
    }
    if (lastDifferedMuch_ || !makeKeptPicture(pixels)) {
        drawDirectly(pass);
        queue.draw(batches.first(count), pass);
        batches.drop(count);
        keepDrawnQuads(window);
        // Its quads are kept already.
        keeping_ = Keeping::Off;
        redrawnShare_ = 1;
        return;
    }
    keepDrawnQuads(window);
    pass.target = {.framebuffer = picture_.framebuffer,
                   .viewport = {{}, pixels},
                   .size = window.size,
                   .turnedOver = picture_.turnedOver};
    queue.applyTarget(pass);
    const bool whole = !pictureKept_;
    if (whole) {
        DriverQueue::clearAll(clearColor_);
    }
    drawKeptFrame(batches, count, whole, pass, queue, covers);
    pass.target = window;
    queue.applyTarget(pass);
    showKeptPicture(queue);
    queue.applyTarget(pass);
}

// Draws the frame into what keeps it (the picture, or the window that keeps its pixels): whole, over a target already
// cleared, or only in the areas that differ from the frame before.
void KeptFrames::drawKeptFrame(Batches& batches, size_t count, bool whole, const PassState& pass, DriverQueue& queue,
                               const Covers& covers) {
    if (!whole) {
        drawAreas(batches, count, pass, queue, covers);
        redrawnShare_ = areasShare_;
        return;
    }
    queue.draw(batches.first(count), pass);
    batches.drop(count);
    pictureKept_ = true;
    redrawnShare_ = 1;
}

// Each area is cleared and drawn anew through a scissor of its own, as a frame drawn whole would draw it. A clear
// through a scissor costs software GL about what a draw after a change of state does: an area is not cleared where the
// first quad that reaches it is opaque over it, and several are cleared together, by one draw of the clear colour over
// the pixels that their scissors let through. Areas drawn through the mask are cleared as the mask is drawn, unless
// each of them is so covered.
void KeptFrames::drawAreas(Batches& batches, size_t count, const PassState& pass, DriverQueue& queue,
                           const Covers& covers) {
    uncovered_.clear();
    // The same quad is mostly the first in every area, and asking its texture whether it is opaque costs the most.
    FirstQuad first;
    for (const Rect& area : areas_) {
        if (!firstCovers(batches.first(count), area, first, covers)) {
            uncovered_.push_back(area);
        }
    }
    if (masking_) {
        // The mask is drawn in one call, cleared or not.
        mask_.draw(batches, count, areas_, pass, queue, clearColor_, uncovered_.empty());
        return;
    }
    if (uncovered_.size() == 1) {
        glClearColor(clearColor_.r / 255.0f, clearColor_.g / 255.0f, clearColor_.b / 255.0f, clearColor_.a / 255.0f);
        DriverQueue::scissorTo(pass.target, uncovered_[0]);
        glClear(GL_COLOR_BUFFER_BIT);
    } else if (uncovered_.size() > 1) {
        glDisable(GL_SCISSOR_TEST);
        queue.fillAreas(uncovered_, clearColor_, true, pass.target);
    }
    for (size_t i = 0; i < areas_.size(); ++i) {
        queue.draw(batches.first(count), pass, &areas_[i]);
    }
    batches.drop(count);
}

// Nothing drawn before that quad reaches the area, and it replaces the area's pixels to the bit, whatever they held, so
// they need no clear.
bool KeptFrames::firstCovers(std::span<const Batch> batches, const Rect& area, FirstQuad& known, const Covers& covers) {
    for (size_t i = 0; i < batches.size(); ++i) {
        const Batch& batch = batches[i];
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
                                        [&](const Texture& texture, Point low, Point high) {
                                            return covers.isOpaqueIn(texture, low, high);
                                        })};
            }
            return known.opaque;
        }
    }
    return false;
}

// Several areas spare the driver the pixels between them, but a batch that reaches several is drawn in each: where
// the finest areas would take more calls than the frame drawn whole, fewer and larger ones are drawn, and at the least
// the one box round them all, which takes no more.
void KeptFrames::chooseAreas(std::span<const Batch> batches, const PassState& pass, const Covers& covers) {
    masking_ = false;
    if (areas_.size() <= 1) {
        return;
    }
    const auto whole = static_cast<size_t>(
        std::count_if(batches.begin(), batches.end(), [](const Batch& batch) { return !batch.quads.empty(); }));
    if (!lastDifferedMuch_ && callsFor(batches, areas_, whole) > whole) {
        damage_->areas(kFewerAreas, otherAreas_);
        if (otherAreas_.size() > 1 && callsFor(batches, otherAreas_, whole) <= whole) {
            areas_.swap(otherAreas_);
        } else {
            Rect bounds = areas_[0];
            for (const Rect& area : areas_) {
                bounds = unite(bounds, area);
            }
            areas_.assign(1, bounds);
        }
        noteAreasShare(pass.target);
    }
    const float marked = damage_->markedShare();
    if (!masksAreas_ || marked > kRedrawnWhole || !canMask()) {
        return;
    }
    damage_->areas(SIZE_MAX, otherAreas_);
    const CallCost masked = mask_.cover(batches, *damage_, otherAreas_, pass.target, covers);
    if (masked.cost() < (lastDifferedMuch_ ? wholeCover(batches) : coverOf(batches, areas_, masked.cost())).cost()) {
        masking_ = true;
        areas_.swap(otherAreas_);
        areasShare_ = marked;
        lastDifferedMuch_ = false;
    }
}

size_t KeptFrames::callsFor(std::span<const Batch> batches, std::span<const Rect> areas, size_t most) {
    size_t calls = 0;
    for (const Rect& area : areas) {
        for (size_t i = 0; i < batches.size() && calls <= most; ++i) {
            const Batch& batch = batches[i];
            calls += showsIn(batch, batch.area, area) && showsAnyIn(batch, area);
        }
    }
    return calls;
}

// Batch by batch, each quad compared only with the areas that its batch reaches: a call for each area that a batch
// has a quad in, and a quad for each area that it shows in; counted until it costs more than `most`.
CallCost KeptFrames::coverOf(std::span<const Batch> batches, std::span<const Rect> areas, size_t most) const {
    CallCost cover;
    std::vector<const Rect*>& reached = reachedAreas_;
    std::vector<size_t>& quadsIn = quadsInAreas_;
    for (size_t i = 0; i < batches.size() && cover.cost() <= most; ++i) {
        const Batch& batch = batches[i];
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

CallCost KeptFrames::wholeCover(std::span<const Batch> batches) {
    CallCost cover;
    for (const Batch& batch : batches) {
        cover.calls += !batch.quads.empty();
        cover.quads += batch.quads.size();
    }
    return cover;
}

bool KeptFrames::canMask() {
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

bool KeptFrames::makeKeptPicture(Size pixels) {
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
    mask_.forget();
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
    picture_.turnedOver = DriverQueue::turnsRows();
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log("The window's frames cannot be kept: GL refuses their picture");
        keepsFrames_ = false;
        return false;
    }
    return true;
}

// Texel for pixel and without blending, the window gets the picture's bytes as they are.
void KeptFrames::showKeptPicture(DriverQueue& queue) {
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
    const std::array<float, 16> toPixels = DriverQueue::projection({.size = pixels});
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    // Beyond the viewport the window shows the clear colour.
    glClearColor(clearColor_.r / 255.0f, clearColor_.g / 255.0f, clearColor_.b / 255.0f, clearColor_.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!shader->use(toPixels.data())) {
        return;
    }
    Texture::activateUnit(1);
    queue.white()->bind();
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
    queue.upload(std::span(&quad, 1));
    queue.drawQuads(0, 1);
    glEnable(GL_BLEND);
}

}  // namespace engine
