#pragma once

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

class AdvancedWindow;

/// Offers a newer build. The player may go on without it, unless this one is below the minimum.
class UpdateView : public engine::Layer, public engine::LayoutOwner {
public:
    bool init() override { return true; }
    static UpdateView* Load();
    /// Opens the prompt over the running scene. Nothing but a restart closes it.
    static AdvancedWindow* OpenWindow();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void showForm(const std::string& description, const std::string& picture, bool mayContinue);
    void onButtonRefreshPress();
    void onButtonContinuePress();

    engine::Button* refreshButton_ = nullptr;
    engine::Button* continueButton_ = nullptr;
    engine::Label* headerLabel_ = nullptr;
    engine::Label* descriptionLabel_ = nullptr;
    engine::Node* messageLayer_ = nullptr;
};
