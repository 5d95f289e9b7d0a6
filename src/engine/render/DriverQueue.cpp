#include "engine/render/DriverQueue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <SDL.h>

#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

constexpr size_t kMaxQuads = Batches::kMaxQuads;
constexpr size_t kIndicesPerQuad = 6;

/// Null where GL cannot turn a target's rows over.
PFNGLCLIPCONTROLEXTPROC clipControl = nullptr;
bool rowsTurnedOver = false;

/// The pixels of the target that a scissor round `area` lets through: left, bottom, width and height.
std::array<int, 4> scissorBox(const RenderTarget& target, const Rect& area) {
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

void describeAttribute(GLuint index, GLint components, GLenum type, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, type, type != GL_FLOAT, sizeof(Vertex), reinterpret_cast<void*>(offset));
}

}  // namespace

void DriverQueue::start() {
    clipControl = SDL_GL_ExtensionSupported("GL_EXT_clip_control")
                      ? reinterpret_cast<PFNGLCLIPCONTROLEXTPROC>(SDL_GL_GetProcAddress("glClipControlEXT"))
                      : nullptr;
    rowsTurnedOver = false;
    Texture::forgetBindings();
    boundBlend_.reset();
    stream_ = {};
    createBuffers();
}

void DriverQueue::setPlain(Texture* white) {
    white_ = white;
}

bool DriverQueue::turnsRows() {
    return clipControl != nullptr;
}

std::array<float, 16> DriverQueue::projection(const RenderTarget& target) {
    const float up = target.topDown ? -1 : 1;
    return {2 / target.size.width, 0, 0, 0, 0, up * 2 / target.size.height, 0, 0, 0, 0, 1, 0, -1, -up, 0, 1};
}

void DriverQueue::createBuffers() {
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

void DriverQueue::draw(std::span<const Batch> batches, const PassState& pass, const Rect* only,
                       const ChosenQuads* chosen) {
    if (batches.empty()) {
        return;
    }
    // What GL lets through: everything, or the scissor of the call before; unknown before the first, as a flush
    // inside a scissor leaves that scissor to GL.
    std::optional<std::optional<Rect>> scissor;
    calls_.clear();
    streamed_.clear();
    for (size_t i = 0; i < batches.size(); ++i) {
        const Batch& batch = batches[i];
        if (batch.quads.empty()) {
            continue;
        }
        if (streamed_.size() + batch.quads.size() > kMaxQuads) {
            sendCalls(pass.target, scissor);
        }
        const size_t first = streamed_.size();
        // A pixel that a quad draws has its centre inside the quad's box.
        if (chosen) {
            for (size_t q = chosen->from[i]; q < chosen->from[i + 1]; ++q) {
                streamed_.push_back(batch.quads[chosen->quads[q]]);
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
    sendCalls(pass.target, scissor);
    if (scissor) {
        applyScissor(pass);
    }
}

void DriverQueue::sendCalls(const RenderTarget& target, std::optional<std::optional<Rect>>& scissor) {
    if (calls_.empty()) {
        streamed_.clear();
        return;
    }
    const std::array<float, 16> toTarget = projection(target);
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
                scissorTo(target, *call.scissor);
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

void DriverQueue::useBlending(Blend blend) {
    if (blend != boundBlend_) {
        boundBlend_ = blend;
        glBlendFunc(GL_ONE, blend == Blend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
}

// In the target's points, through its projection, as its batches are drawn: the areas lie on the edges of pixels, so
// they take the pixels that a scissor round them lets through, and the batches after them find the program as they
// need it.
void DriverQueue::fillAreas(std::span<const Rect> areas, Rgba color, bool showing, const RenderTarget& target) {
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
        someQuads_.push_back({{{{left, bottom}, color, {0, 0}},
                               {{right, bottom}, color, {far, 0}},
                               {{left, top}, color, {0, far}},
                               {{right, top}, color, {far, far}}}});
    }
    const std::array<float, 16> toTarget = projection(target);
    if (someQuads_.empty() || !ShaderProgram::defaultProgram()->use(toTarget.data())) {
        return;
    }
    // An opaque colour blended over anything is itself to the bit, and spares the driver a shading of its own without
    // blending, which it would build in the middle of a frame.
    const bool blended = color.a == 255;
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

void DriverQueue::clearAll(Rgba color) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The vertices of a hand-over's calls go to the driver together, into the one buffer that every call reads from: a
// call that draws from another buffer than the call before costs software GL about what a change of texture does.
void DriverQueue::upload(std::span<const Quad> quads) {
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

void DriverQueue::drawQuads(size_t first, size_t count) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * kIndicesPerQuad), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(first * kIndicesPerQuad * sizeof(GLushort)));
    ++drawCalls_;
}

void DriverQueue::applyTarget(const PassState& pass) {
    const Rect& viewport = pass.target.viewport;
    glBindFramebuffer(GL_FRAMEBUFFER, pass.target.framebuffer);
    glViewport(static_cast<GLint>(viewport.origin.x), static_cast<GLint>(viewport.origin.y),
               static_cast<GLsizei>(viewport.size.width), static_cast<GLsizei>(viewport.size.height));
    if (clipControl && pass.target.turnedOver != rowsTurnedOver) {
        rowsTurnedOver = pass.target.turnedOver;
        clipControl(rowsTurnedOver ? GL_UPPER_LEFT_EXT : GL_LOWER_LEFT_EXT, GL_NEGATIVE_ONE_TO_ONE_EXT);
    }
    glEnable(GL_BLEND);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    applyScissor(pass);
    applyStencil(pass);
}

void DriverQueue::applyScissor(const PassState& pass) {
    if (pass.scissored) {
        scissorTo(pass.target, pass.visible);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void DriverQueue::scissorTo(const RenderTarget& target, const Rect& area) {
    const std::array<int, 4> box = scissorBox(target, area);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], box[2], box[3]);
}

void DriverQueue::applyStencil(const PassState& pass) {
    const unsigned nextBit = 1u << pass.stencilDepth;
    const GLboolean showsColor = !pass.writingStencil;
    glColorMask(showsColor, showsColor, showsColor, showsColor);
    if (pass.writingStencil) {
        glEnable(GL_STENCIL_TEST);
        glStencilMask(nextBit);
        glStencilFunc(GL_ALWAYS, static_cast<GLint>(nextBit), nextBit);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    } else if (pass.stencilDepth > 0) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, static_cast<GLint>(pass.stencilValue), nextBit - 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
}

}  // namespace engine
