#pragma once

#include "screens/hud/HudButtons.h"

/// The button that offers a video for diamonds. It shows only while the player has views left.
class AdBox : public engine::Layer, public engine::LayoutOwner {
public:
    static AdBox* load();

    void showAd();
    void updateVisibility(bool available);
    void displayAvailableAdState();
    void displayUnavailableAdState() { setVisible(false); }
    void updateCounter(int count) { eventButton_->setCount(count); }

private:
    void bind(engine::Binder& layout) override { layout.member("eventButton", eventButton_); }
    void onLayoutLoaded() override;

    engine::Ref<EventButtonHud> eventButton_;
};
