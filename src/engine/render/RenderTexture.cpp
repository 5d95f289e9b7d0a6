/*
 * Draws a node into a new texture through a framebuffer that lives only for the call. The texture
 * is made first, attached beside a stencil buffer, filled by one renderer pass and returned.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <GLES2/gl2.h>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

std::vector<uint8_t> filledWith(int width, int height, Rgba color) {
    // Negative sides count as zero, and the product is formed in size_t; 2 by 3 gives 24 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = color.r;
        pixels[i + 1] = color.g;
        pixels[i + 2] = color.b;
        pixels[i + 3] = color.a;
    }
    return pixels;
}

}  // namespace

Texture* renderToTexture(Node& node, int width, int height, Rgba background) {
    // Over an opaque background every texel stays opaque, as both blendings keep a whole alpha whole: a texture that
    // starts as the background learns so as it goes up to GL.
    const bool opaque = background.a == 255;
    Texture* texture = opaque ? create<Texture>(Image{width, height, filledWith(width, height, background)})
                              : create<Texture>(width, height);
    // Without a context or an area nothing is drawn, and the caller gets the texture as just made.
    if (!Renderer::hasContext() || width == 0 || height == 0) {
        return texture;
    }
    Renderer& renderer = Renderer::instance();
    renderer.flush();

    // With no stencil attached GL lets every stencil test pass, so clipping inside the node would
    // have no effect.
    GLuint stencil = 0;
    glGenRenderbuffers(1, &stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->bind(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);

    const Size size = texture->size();
    if (!opaque) {
        // The pass below writes texels that the texture has not seen, so what it knows of its
        // coverage would no longer hold.
        texture->forgetCoverage();
    }
    // The viewport in pixels equals the size in points, so one point of the node covers one texel.
    renderer.render({.framebuffer = framebuffer, .viewport = {{}, size}, .size = size, .topDown = true}, background,
                    [&] { node.visit(renderer); });

    // The texture outlives the framebuffer it was attached to and keeps its pixels.
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &stencil);
    return texture;
}

}  // namespace engine
