#pragma once

#include "logic/core/TextId.h"
#include "screens/hud/HudButtons.h"
#include "ui/widget/window/TextureWindow.h"

class HorizontalGroupLayer;

/// The window with which a lesson introduces itself: a picture, a text, the rewards of a drop and one button, whose
/// press only emits `pressSignal`.
class TutorialWindow : public ButtonHud, public TextureWindowLayer {
public:
    static TutorialWindow* load();

    void setSprite(const std::string& picture);
    void setDescription(TextId id);
    void setButtonText(TextId id);
    void showDrop(int64_t dropId);

private:
    std::string getButtonHudSelectorName() const override { return "onBeginButtonPress"; }
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    TextureWindow* textureWindow_ = nullptr;
    engine::Layer* imageLayer_ = nullptr;
    engine::Label* descriptionLabel_ = nullptr;
    engine::Button* beginButton_ = nullptr;
    HorizontalGroupLayer* horizontalLayer_ = nullptr;
};
