#pragma once

#include "engine/base/Invocation.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

/// The choice of a social network to sign in with. Only the first press counts.
class LoginView : public engine::Layer, public engine::LayoutOwner {
public:
    static LoginView* load();

    bool init() override { return true; }

    /// The sender is the chosen `go::AuthProvider` as a boxed `int`, or the view itself when the player declines.
    void setSocialCallback(engine::Invocation callback) { socialCallback_ = std::move(callback); }
    const engine::Invocation& getSocialCallback() const { return socialCallback_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void report(engine::Object* choice);

    engine::Layer* layerHolder_ = nullptr;
    engine::Label* labelHead_ = nullptr;
    engine::Label* labelText_ = nullptr;
    engine::Button* buttonFb_ = nullptr;
    engine::Button* buttonVk_ = nullptr;
    engine::Button* buttonOk_ = nullptr;
    engine::Button* buttonClose_ = nullptr;
    engine::Invocation socialCallback_;
};
