#pragma once

#include <string>

#include "engine/base/Invocation.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

/// A check button with a label.
class CheckBox : public engine::Layer, public engine::LayoutOwner {
public:
    bool init() override { return true; }

    bool getChecked() const { return checked_; }
    /// Calls the callback, also when the state stays the same.
    void setChecked(bool checked);
    /// The callback's sender is the check box.
    void setStateChangedCallback(engine::Invocation callback) { stateChanged_ = std::move(callback); }

    /// The control ends where the title does.
    void setLabelTitle(const std::string& title);
    /// Whether a tap on the title counts too; at first it does not.
    void setFullSizeButtonEnabled(bool enabled);
    void setTouchPriority(int priority) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onCheckButtonPress() { setChecked(!checked_); }

    engine::Label* checkLabel_ = nullptr;
    engine::Button* checkButton_ = nullptr;
    engine::Button* buttonFullSize_ = nullptr;
    bool checked_ = false;
    engine::Invocation stateChanged_;
};
