#pragma once

#include "engine/render/NineSlice.h"
#include "engine/text/Label.h"
#include "ui/window/button/LabelButtonManager.h"
#include "ui/window/button/SkinnableButton.h"

/// A coloured button with a text.
class LabelButton : public SkinnableButton, public ObservingView<LabelButtonManager, LabelButtonManagerObserver> {
public:
    void setSize(engine::Size size);
    void setText(const std::string& text) { label_->setText(text); }
    /// How wide the button must be for its text to stand at the label's own size, not shrunk.
    float widthForText() const;
    /// The picture of the enabled button.
    void setBackground(const std::string& name);
    /// Greys the button and stops its presses.
    void setEnabled(bool enabled) override;

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

private:
    engine::Layer* getTintLayer() override { return tintLayer_; }
    void processManagerAssignment() override;
    void processManagerDeassignment() override;
    void handleButtonPress(std::shared_ptr<LabelButtonManager>) override {}
    void handleButtonEnablingChange(std::shared_ptr<LabelButtonManager> manager) override;
    void updateBackgroundSprite(const std::string& name);

    engine::Ref<engine::Layer> tintLayer_;
    engine::Ref<engine::Label> label_;
    engine::Ref<engine::NineSlice> sprite_;
    engine::Color labelColor_;
    std::string normalBackground_;
};
