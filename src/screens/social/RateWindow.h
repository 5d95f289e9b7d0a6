#pragma once

#include "ui/widget/window/TextureWindow.h"

/// Asks the player to rate the game in the store. Its owner opens the store, and closes the window.
class RateWindow : public engine::Layer, public engine::LayoutOwner, public TextureWindowLayer {
public:
    static RateWindow* load();

    engine::Signal<> rateSignal;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onStoreButtonPress();

    TextureWindow* textureWindow_ = nullptr;
    engine::Label* descriptionLabel_ = nullptr;
    engine::Button* storeButton_ = nullptr;
};
