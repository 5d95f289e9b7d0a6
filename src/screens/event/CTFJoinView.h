#pragma once

#include "engine/base/Invocation.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
class TimeLayer;

/// Invites the player into the running capture-the-flag event, or, once joining has closed, counts down to its end.
class CTFJoinView : public engine::Layer, public engine::LayoutOwner {
public:
    /// The layout gives the size.
    bool init() override { return true; }
    static CTFJoinView* Load();

    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }
    void loadDetails();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onCloseButtonPress();
    void onButtonStartPress();

    engine::Invocation closeCallback_;

    engine::Button* buttonStart_ = nullptr;
    engine::Label* eventLabel_ = nullptr;
    engine::Node* flagNode_ = nullptr;
    engine::Layer* prizeLayer_ = nullptr;
    engine::Layer* descriptionLayer_ = nullptr;
    engine::Label* headLabel_ = nullptr;
    engine::Node* headerNode_ = nullptr;
    engine::Label* restrictLabel_ = nullptr;
    TimeLayer* restrictTimer_ = nullptr;
};
