/*
 * Draws the batch's children through the renderer's withShading, with the batch's shader and mask.
 */
#include "engine/render/SpriteBatch.h"

#include "engine/render/Renderer.h"

namespace engine {

void SpriteBatch::visitContent(Renderer& renderer) {
    renderer.withShading(shader(), mask_.get(), [&] { Node::visitContent(renderer); });
}

}  // namespace engine
