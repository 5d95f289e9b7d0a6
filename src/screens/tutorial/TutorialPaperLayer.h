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
    /// Narrows or widens the paper, whose text wraps to it; the height stays as the layout has it.
    void setBoxWidth(float width);
    /// Gives the paper another size; its text wraps to the width and stands in the middle of the height.
    void setBoxSize(engine::Size size);
    /// The size of the paper as its layout has it.
    float getFullWidth() const { return fullSize_.width; }
    engine::Size getFullSize() const { return fullSize_; }
    /// The height of a paper of the present width that just holds its text within its rim, the button left out.
    float snugHeight() const;
    /// The width of a paper that holds its longest line at the present width within its rim, with air beside it.
    float snugWidth() const;
    /// Whether the text fits the paper within its rim, above the button when that shows.
    bool textFits() const;
    /// In how many lines the text stands on a paper of the present width.
    int lineCount() const;
    /// Whether every line of the text, its longest word too, fits the paper's width within its rim.
    bool linesFit() const;

    TextId getLocId() const { return locId_; }
    engine::Layer* getTextBox() const { return textBox_; }
    engine::Button* getButton() const { return beginButton_; }

private:
    std::string getButtonHudSelectorName() const override { return "onBeginButtonPress"; }
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    /// The width at which the plain text wraps in a text area of `width`.
    float wrapWidthFor(float width) const;

    engine::Layer* textBox_ = nullptr;
    engine::Label* textLabel_ = nullptr;
    engine::Layer* buttonLayer_ = nullptr;
    engine::Button* beginButton_ = nullptr;
    engine::NineSlice* complexGround_ = nullptr;
    engine::NineSlice* paper_ = nullptr;
    engine::Layer* textArea_ = nullptr;
    engine::Size fullSize_;
    /// Of the text area, within the paper's rim.
    float rim_ = 0;
    TextId locId_;
};
