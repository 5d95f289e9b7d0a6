/*
 * Both setters ask getSprite() anew and do nothing without a sprite.
 */
#include "ui/widget/SpriteHud.h"

#include "ui/widget/GraphicUtils.h"

void SpriteHud::setSpriteFrame(engine::SpriteFrame* frame, engine::Size box) {
    engine::Sprite* sprite = getSprite();
    // The box counts only once reset() has succeeded, so a refused frame leaves the scale as it
    // was.
    if (sprite && sprite->reset(frame) && box != engine::Size()) {
        scaleSpriteBySize(sprite, box);
    }
}

void SpriteHud::setSpriteShaderProgram(engine::ShaderProgram* program) {
    if (engine::Sprite* sprite = getSprite()) {
        sprite->setShader(program);
    }
}
