#include "engine/render/RenderTexture.h"

#include <GLES2/gl2.h>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

Texture* renderToTexture(Node& node, int width, int height, Rgba background) {
    Texture* texture = create<Texture>(width, height);
    if (!Renderer::hasContext() || width == 0 || height == 0) {
        return texture;
    }
    Renderer& renderer = Renderer::instance();
    renderer.flush();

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
    texture->forgetCoverage();
    renderer.render({.framebuffer = framebuffer, .viewport = {{}, size}, .size = size, .topDown = true}, background,
                    [&] { node.visit(renderer); });

    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &stencil);
    return texture;
}

}  // namespace engine
