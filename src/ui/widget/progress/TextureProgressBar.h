#pragma once

#include <string>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/LeftTimeListener.h"

namespace engine {
class Label;
class NineSlice;
}  // namespace engine

/// A titled bar that fills between two server times. It follows the clock once its owner has called `start`.
class TextureProgressBar : public engine::Layer, public engine::LayoutOwner, public LeftTimeListener {
public:
    static TextureProgressBar* load();

    void setLabel(const std::string& text);
    void setTime(int64_t startMs, int64_t finishMs);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    using Layer::update;
    void update() override;
    void finish() override;

    int64_t startTime_ = 0;
    float minimumWidth_ = 0;
    engine::Layer* backgroundLayer_ = nullptr;
    engine::Label* titleLabel_ = nullptr;
    engine::Label* timeLabel_ = nullptr;
    engine::Layer* progressLayer_ = nullptr;
    engine::NineSlice* fill_ = nullptr;
};
