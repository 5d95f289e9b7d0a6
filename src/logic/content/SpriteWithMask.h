#pragma once

#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"

/// A sprite drawn through one of the alpha-mask shaders. Its colour steers the shader instead of tinting.
class SpriteWithMask : public engine::Sprite {
public:
    static constexpr engine::Color kFullColor{127, 127, 255};
    static constexpr engine::Color kDimmedColor{0, 0, 127};

    using Sprite::Sprite;

    engine::Texture* getTextureMask() const { return mask(); }
    /// The first call also chooses the shader, by whether there is a mask.
    void setTextureMask(engine::Texture* mask);

    /// Takes null for the default program, and the two programs that mask with an effect; ignores any other.
    void setShader(engine::ShaderProgram* program) override;
    /// Ignores any colour but `kFullColor` and `kDimmedColor`.
    void setColor(engine::Color color) override;
    /// Keeps the colour.
    bool reset(engine::SpriteFrame* frame) override;

private:
    bool shaderChosen_ = false;
};

/// A sprite batch drawn through one of the alpha-mask shaders, which only `setTextureMask` chooses.
class SpriteBatchNodeWithMask : public engine::SpriteBatch {
public:
    using SpriteBatch::SpriteBatch;

    engine::Texture* getTextureMask() const { return mask(); }
    /// The first call also chooses the shader, by whether there is a mask.
    void setTextureMask(engine::Texture* mask);

    void setShader(engine::ShaderProgram*) override {}

private:
    bool shaderChosen_ = false;
};
