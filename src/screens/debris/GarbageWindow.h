#pragma once

#include "screens/hud/HudButtons.h"
#include "ui/widget/window/TextureWindow.h"

class BackgroundAlphaColorLayer;
class Building;
class HorizontalGroupLayer;

/// Shows what clearing a piece of debris takes and yields. It only reports: `pressSignal` for the destroy button, and
/// the close signal. Its opener places it by its centre, and removes it.
class GarbageWindow : public ButtonHud, public TextureWindowLayer {
public:
    static GarbageWindow* load();

    void setBuilding(const Building& building);

private:
    std::string getButtonHudSelectorName() const override { return "onButtonDestroyPress"; }
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void showPicture(int64_t typeId, int level);
    void showRewards(int64_t dropId);

    TextureWindow* textureWindow_ = nullptr;
    engine::Layer* pictureLayer_ = nullptr;
    engine::Label* destroyLabel_ = nullptr;
    engine::Label* descriptionLabel_ = nullptr;
    engine::Label* timeLabel_ = nullptr;
    engine::Label* rewardLabel_ = nullptr;
    BackgroundAlphaColorLayer* backgroundLayer_ = nullptr;
    HorizontalGroupLayer* horizontalGroupLayer_ = nullptr;
    engine::Button* destroyButton_ = nullptr;
};

void registerDebris();
