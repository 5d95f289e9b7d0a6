#pragma once

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

class AdvancedWindow;

/// Explains who is stronger in battle: the three fractions and the three war types each beat one of the others, and
/// the marks for superiority, parity, inferiority and the unknown case.
class BattleHelp : public engine::Layer, public engine::LayoutOwner {
public:
    static constexpr int kWindowPriority = std::numeric_limits<int>::min() + 51;
    static constexpr int kButtonPriority = std::numeric_limits<int>::min() + 49;

    static BattleHelp* load();
    /// A new help in a window of its own, on top of the running scene.
    static AdvancedWindow* openWindow();

    void onButtonExitPress();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Node* layerHolder_ = nullptr;
    engine::Label* labelHead_ = nullptr;
    engine::Label* labelFractionHead_ = nullptr;
    engine::Label* labelFractionTop_ = nullptr;
    engine::Label* labelFractionLeft_ = nullptr;
    engine::Label* labelFractionRight_ = nullptr;
    engine::Label* labelTypeHead_ = nullptr;
    engine::Label* labelTypeTop_ = nullptr;
    engine::Label* labelTypeLeft_ = nullptr;
    engine::Label* labelTypeRight_ = nullptr;
    engine::Label* labelSuperiority_ = nullptr;
    engine::Label* labelParity_ = nullptr;
    engine::Label* labelInferiority_ = nullptr;
    engine::Label* labelUnknown_ = nullptr;
    engine::Label* labelWarning_ = nullptr;
    engine::Button* buttonExit_ = nullptr;
    engine::Ref<AdvancedWindow> window_;
};
