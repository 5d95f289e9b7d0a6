#pragma once

#include <vector>

#include "engine/input/Layer.h"
#include "engine/scene/Tintable.h"

namespace engine {
class Sprite;
}
class AnimationPart;

/// The picture of a building: a still image with animated parts over it. It has the size of the image and is placed by
/// the middle of its lower edge. `CityBuildingView::initAnimationLayer` fills it.
class AnimationLayer : public engine::Tinted<engine::Layer> {
public:
    static AnimationLayer* create() { return engine::create<AnimationLayer>(); }

    AnimationLayer();
    ~AnimationLayer() override;
    bool init() override { return true; }

    engine::Sprite* getMainImage() const { return mainImage_; }
    void setMainImage(engine::Sprite* sprite);

    const std::vector<AnimationPart*>& getParts() const { return parts_; }
    void addPart(AnimationPart* part, int z);
    void clearParts();
    void setAnimation(bool on);

    /// These two reach the image and the parts. They keep their shader when the layer's is set to null.
    void setColor(engine::Color color) override;
    void setShader(engine::ShaderProgram* program) override;

private:
    std::vector<engine::Sprite*> sprites() const;

    engine::Sprite* mainImage_ = nullptr;
    engine::Node* partsNode_;
    std::vector<AnimationPart*> parts_;
    bool animating_ = false;
};
