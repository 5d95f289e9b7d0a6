#pragma once

#include "engine/base/Color.h"
#include "engine/base/Signal.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/LeftTimeListener.h"

namespace engine {
class ColorLayer;
class Label;
}  // namespace engine

/// An invader's health as a bar, over a countdown to one of its times.
class InvaderHealth : public engine::Layer, public engine::LayoutOwner, public LeftTimeListener {
public:
    static InvaderHealth* load();

    /// Without a positive maximum the bar is empty.
    void setHealth(int64_t value, int64_t maximum);
    void start() override;
    void showLifeTime();
    void showLeftClaimTime();
    void hideTime();
    void setTextColor(engine::Color color);

    engine::Signal<> finishSignal;

private:
    using Layer::update;
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void update() override;
    void finish() override;

    engine::Label* healthCaption_ = nullptr;
    engine::ColorLayer* bar_ = nullptr;
    engine::Label* healthLabel_ = nullptr;
    engine::Label* timeCaption_ = nullptr;
    engine::Label* timeLabel_ = nullptr;
    float fullBarWidth_ = 0;
};
