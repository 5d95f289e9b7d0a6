#pragma once

#include "logic/core/TextId.h"
#include "screens/hud/HudButtons.h"

namespace engine {
class NineSlice;
}

/// The paper panel with a tutorial's help text, and a begin button under it that only emits `pressSignal`. It is
/// hidden until it is given a text.
class TutorialPaperLayer : public ButtonHud {
public:
    static TutorialPaperLayer* Load();

    void setLocId(TextId id);
    /// Also moves the text box to the side of the screen that an act names: 0, 1 or 2.
    void setLocId(TextId id, int alignment);
    /// As tagged text in the text box, beside any earlier one, instead of the plain label; 0 and 1 move the box as
    /// `setLocId` does, any other alignment leaves it.
    void setLocIdComplex(TextId id, int alignment);
    void setVisibleButton(bool visible);

    TextId getLocId() const { return locId_; }
    engine::Layer* getTextBox() const { return textBox_; }
    engine::Button* getButton() const { return beginButton_; }

private:
    std::string getButtonHudSelectorName() const override { return "onBeginButtonPress"; }
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Layer* textBox_ = nullptr;
    engine::Label* textLabel_ = nullptr;
    engine::Layer* buttonLayer_ = nullptr;
    engine::Button* beginButton_ = nullptr;
    engine::NineSlice* complexGround_ = nullptr;
    TextId locId_;
};
