/*
 * Gives masked sprites and batches their program from the shared `ShaderCollection`. The first
 * `setTextureMask` settles the program, and later calls only swap the texture. The overridden
 * setters filter what callers pass, so code in here goes to the base class when it needs a value
 * to get through.
 */
#include "logic/content/SpriteWithMask.h"

#include <utility>

#include "logic/content/ShaderCollection.h"

using engine::ShaderProgram;

namespace {

ShaderProgram* programFor(const engine::Texture* mask) {
    return ShaderCollection::current().getProgramm(mask ? ShaderCollection::ALPHA_MASK_WITH_SATURATION
                                                        : ShaderCollection::ALPHA_MASK);
}

}  // namespace

void SpriteWithMask::setTextureMask(engine::Texture* mask) {
    setMask(mask);
    // The flag is set even when the mask is null: a first call with null settles on `ALPHA_MASK`,
    // and a mask given later does not change that.
    if (std::exchange(shaderChosen_, true)) {
        return;
    }
    if (ShaderProgram* program = programFor(mask)) {
        // The override would drop `ALPHA_MASK`, the program for a sprite without a mask.
        Sprite::setShader(program);
    }
    if (mask) {
        Sprite::setColor(kFullColor);
    }
}

void SpriteWithMask::setShader(ShaderProgram* program) {
    ShaderCollection& shaders = ShaderCollection::current();
    if (!program || program == shaders.getProgramm(ShaderCollection::ALPHA_MASK_WITH_SATURATION) ||
        program == shaders.getProgramm(ShaderCollection::ALPHA_MASK_WITH_GRAYSCALE)) {
        Sprite::setShader(program);
    }
}

void SpriteWithMask::setColor(engine::Color color) {
    if (color == kFullColor || color == kDimmedColor) {
        Sprite::setColor(color);
    }
}

bool SpriteWithMask::reset(engine::SpriteFrame* frame) {
    const engine::Color kept = color();
    if (!Sprite::reset(frame)) {
        return false;
    }
    // The base setter also restores a colour that is neither of the two constants, which the
    // override would ignore.
    Sprite::setColor(kept);
    return true;
}

void SpriteBatchNodeWithMask::setTextureMask(engine::Texture* mask) {
    setMask(mask);
    if (std::exchange(shaderChosen_, true)) {
        return;
    }
    if (ShaderProgram* program = programFor(mask)) {
        SpriteBatch::setShader(program);
    }
}
