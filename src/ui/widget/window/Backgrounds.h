#pragma once

#include "engine/input/ColorLayer.h"
#include "engine/layout/Binder.h"
#include "engine/render/Sprite.h"

/// A window's ground: one texture that repeats over the whole layer.
class TextureSprite : public engine::Layer, public engine::LayoutOwner {
public:
    void setContentSize(engine::Size size) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void updateBackground();

    engine::Ref<engine::ColorLayer> debugLayer_;
    engine::Ref<engine::Sprite> placeholderSprite_;
};

/// A translucent backdrop whose colour layer follows its size.
class BackgroundAlphaColorLayer : public engine::Layer, public engine::LayoutOwner {
public:
    static BackgroundAlphaColorLayer* load();

    void setPosition(engine::Point position) override;
    void setContentSize(engine::Size size) override;

private:
    void bind(engine::Binder& layout) override { layout.member("colorLayer", colorLayer_); }

    engine::Ref<engine::ColorLayer> colorLayer_;
};
