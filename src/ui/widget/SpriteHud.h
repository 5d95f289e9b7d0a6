#pragma once

#include "engine/render/Sprite.h"

/// An element that shows one exchangeable picture.
class SpriteHud {
public:
    virtual ~SpriteHud() = default;

    virtual engine::Sprite* getSprite() = 0;

    /// Scales the picture down into `box`, unless that is zero. A null frame changes nothing.
    void setSpriteFrame(engine::SpriteFrame* frame, engine::Size box = {});
    void setSpriteShaderProgram(engine::ShaderProgram* program);
};
