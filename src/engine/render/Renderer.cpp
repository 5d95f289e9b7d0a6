#include "engine/render/Renderer.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include <GLES2/gl2.h>

#include "engine/render/Boxes.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

using namespace boxes;

namespace {

constexpr int kStencilBits = 8;
constexpr int kChannels = 4;

bool contextIsCurrent = false;

/// An opaque quad looks for what it hides if it covers at least this share of the target: a cover drawn over much.
constexpr float kOccluderShare = 32;

}  // namespace

Renderer::Renderer() = default;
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
        queue_.start();
        white_ = makeRef<Texture>(Image{1, 1, {255, 255, 255, 255}});
        queue_.setPlain(white_.get());
        batches_.setPlain(white_.get());
        // Built before anything is loaded, and GL's compiler freed at once: what loading allocates takes the room
        // that the compiler held, instead of lying beside it.
        ShaderProgram::defaultProgram()->build();
        ShaderProgram::releaseCompiler();
    }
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
        if (covers_.isClearIn(*material.texture, low, high)) {
            return;
        }
    }
    batches_.open(pass_.target.size);
    const Placing placing =
        placingOf(material, quad, {lowest, {highest.x - lowest.x, highest.y - lowest.y}}, plainShading, low, high);
    if (log_.isCapturing()) {
        log_.capture({asked, drawer_, quad, placing});
        return;
    }
    // What is left out here is left out again by a frame that hands this over, with the same pass and texels.
    if (log_.isLogging() && passDepth_ == 1) {
        log_.add({asked, drawer_, quad, placing});
    }
    place(material, quad, placing, drawer_);
}

Placing Renderer::placingOf(const Material& material, const Quad& quad, const Rect& box, bool plainShading, Point low,
                            Point high) {
    const bool cover =
        plainShading && material.blend == Blend::Normal && opaqueCorners(quad) && isUpright(quad) &&
        box.size.width * box.size.height * kOccluderShare >= pass_.visible.size.width * pass_.visible.size.height &&
        (!material.texture || covers_.isOpaqueIn(*material.texture, low, high));
    return {box, batches_.cellsOf(box), cover};
}

void Renderer::place(const Material& material, const Quad& quad, const Placing& placing, const Node* drawer) {
    batches_.open(pass_.target.size);
    const Rect& box = placing.box;
    if (covers_.expecting() && passesUnderCover(box)) {
        return;
    }
    const size_t index = batches_.place(kindOf(material), quad, placing, drawer);
    if (placing.cover) {
        const bool hid = covers_.dropHiddenUnder(batches_, box, index, pass_);
        if (drawsOnWindowPlainly()) {
            covers_.noteCover(box, hid);
        }
        batches_.forgetSearches();
    }
    if (earlyHandOff_) {
        handOverEarly(placing.cover, box);
    }
}

bool Renderer::passesUnderCover(const Rect& box) {
    if (!drawsOnWindowPlainly() || !covers_.passesUnder(box)) {
        return false;
    }
    pass_.drawnAny = true;
    return true;
}

void Renderer::handOverEarly(bool cover, const Rect& box) {
    if (passDepth_ != 1 || pass_.target.framebuffer != 0) {
        return;
    }
    const bool first = !std::exchange(pass_.drawnAny, true);
    if (!cover || pass_.scissored || pass_.stencilDepth > 0) {
        return;
    }
    if (covers_.handsOverFirst(first, box, pass_.visible) && kept_.allowsEarlyHandOff()) {
        handOver(false);
        glFlush();
    }
}

// Quads that a node hands over come in runs of one material that lie near one another, as a building's parts or a
// label's letters do, and mostly join one batch. A run placed whole searches for the batch of the box round it; each
// of its quads lies within that box, and so overlaps nothing after a batch that the box overlaps nothing after. A
// cover is placed alone, and a quad under the cover to come is left out, as it would be.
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
                place(quads[i].material, quads[i].quad, quads[i].placing, quads[i].drawer);
            }
        }
        first = end;
    }
}

bool Renderer::placeRun(std::span<const Submitted> run) {
    if (!reordering_ || run.size() > Batches::kLongestRun) {
        return false;
    }
    batches_.open(pass_.target.size);
    std::bitset<Batches::kLongestRun> under;
    size_t first = 0;
    if (covers_.expecting()) {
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
    batches_.placeRun(run, kindOf(run.front().material), under, first);
    if (earlyHandOff_) {
        handOverEarly(false, {});
    }
    return true;
}

void Renderer::flush() {
    log_.spoil();
    handOver(true);
}

bool Renderer::repeat(Drawn& drawn, uint64_t changedIn, Recording& recording) {
    return log_.repeat(drawn, changedIn, recording, drawsPlainly(), transform_, repeatFaults(),
                       [this](std::span<const Submitted> run) { placeHandedOver(run); });
}

void Renderer::endRecording(Drawn& drawn, const Recording& recording) {
    log_.endRecording(drawn, recording, transform_, passDepth_ > 0, repeatFaults());
}

bool Renderer::notePatch(Node& node) {
    return passDepth_ == 0 && log_.notePatch(node);
}

bool Renderer::noteMove(Node& node) {
    return passDepth_ == 0 && log_.noteMove(node);
}

void Renderer::handOver(bool changesPictures, bool last) {
    const bool windowFrame = kept_.isOn() && passDepth_ == 1 && pass_.target.framebuffer == 0;
    if (windowFrame && kept_.isKeeping() && !last) {
        kept_.drawDirectly(pass_);
    }
    if (changesPictures) {
        kept_.forgetPicture();
    }
    if (windowFrame) {
        kept_.noteDrawn(batches_.inUse());
    }
    // Taken first, as binding a texture that is new uploads it, which may flush.
    const size_t count = batches_.take();
    if (windowFrame && kept_.isKeeping()) {
        kept_.finish(batches_, count, pass_, queue_, covers_);
        return;
    }
    queue_.draw(batches_.first(count), pass_);
    batches_.drop(count);
}

// The records of the walk so far point into its list of quads, which is dropped: the walk again counts as a frame of
// its own, from which nothing is handed over, and the next frame hands over from it.
void Renderer::drawAgainUncovered(const Pass& content) {
    covers_.forget();
    batches_.drop(batches_.take());
    log_.restart();
    pass_.drawnAny = false;
    kept_.restart(pass_);
    content();
}

void Renderer::withScissor(const Rect& area, const Pass& content) {
    if (!drawing_) {
        content();
        return;
    }
    log_.spoil();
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
    log_.spoil();
    if (!drawing_ || pass_.writingStencil || pass_.stencilDepth == kStencilBits) {
        withoutDrawing(stencil);
        content();
        return;
    }
    const unsigned bit = 1u << pass_.stencilDepth;
    handOver(false);
    kept_.noteStencil();
    pass_.writingStencil = true;
    DriverQueue::applyStencil(pass_);
    // The scissor of the pass reaches GL only with the batches drawn through it.
    DriverQueue::applyScissor(pass_);
    glClear(GL_STENCIL_BUFFER_BIT);
    stencil();
    handOver(false);

    pass_.writingStencil = false;
    pass_.stencilValue |= inverted ? 0 : bit;
    ++pass_.stencilDepth;
    DriverQueue::applyStencil(pass_);
    content();
    handOver(false);

    --pass_.stencilDepth;
    pass_.stencilValue &= ~bit;
    DriverQueue::applyStencil(pass_);
}

void Renderer::withShading(ShaderProgram* shader, Texture* mask, const Pass& content) {
    log_.spoil();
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
    if (passDepth_ > 0) {
        log_.spoil();
    }
    handOver(passDepth_ > 0);
    if (passDepth_++ == 0) {
        queue_.countCallsAnew();
    }
    const PassState outerPass = std::exchange(pass_, {.target = target, .visible = {{}, target.size}});
    const bool windowFrame = passDepth_ == 1 && target.framebuffer == 0;
    if (windowFrame) {
        kept_.startFrame(reordering_ && !queue_.watched() && !target.keepsContent, clearColor);
        // The nodes listed between frames draw in the spaces of their records, before this frame takes its stamp.
        const Transform transform = transform_;
        const Node* drawer = drawer_;
        const bool drawing = std::exchange(drawing_, true);
        log_.start(target, reordering_ && !queue_.watched(), [this](Node& node, const Transform& at, bool whole) {
            transform_ = at;
            if (whole) {
                node.visit(*this);
            } else {
                node.visitContent(*this);
            }
        });
        transform_ = transform;
        drawer_ = drawer;
        drawing_ = drawing;
        covers_.startFrame(reordering_);
    }
    const Transform outerTransform = std::exchange(transform_, {});
    const bool wasDrawing = std::exchange(drawing_, true);
    queue_.applyTarget(pass_);
    // A kept frame clears only what it draws anew.
    if (!target.keepsContent && !(windowFrame && kept_.isKeeping())) {
        const Rgba clear = premultiplied(clearColor);
        glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    content();
    if (windowFrame && covers_.leftUncovered()) {
        drawAgainUncovered(content);
    }

    handOver(false, true);
    if (windowFrame) {
        covers_.endFrame(reordering_);
        kept_.endFrame(pass_);
        log_.endFrame(reordering_);
    }
    pass_ = outerPass;
    transform_ = outerTransform;
    drawing_ = wasDrawing;
    if (--passDepth_ > 0) {
        queue_.applyTarget(pass_);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
