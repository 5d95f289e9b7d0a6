#pragma once

#include <optional>

#include "engine/text/Label.h"
#include "ui/window/HorizontalLayer.h"
#include "ui/window/button/SkinnableButton.h"
#include "ui/window/frame/WindowTabPanelManager.h"

/// One tab. The selected one keeps its pressed look and takes no presses.
class WindowTabButton : public SkinnableButton, public ManageableView<WindowTabButtonManager> {
public:
    void bind(engine::Binder& layout) override;

private:
    engine::Layer* getTintLayer() override { return tintLayer_; }
    void highlightIn() override;
    void highlightOut() override;
    void processManagerAssignment() override;
    void processManagerDeassignment() override;
    void refreshTabButton();
    void placeIcon(bool labelled);

    engine::Ref<engine::Layer> tintLayer_;
    engine::Ref<engine::Sprite> backgroundSprite_;
    engine::Ref<engine::Sprite> typeSprite_;
    engine::Ref<engine::Sprite> itemSprite_;
    engine::Ref<engine::Label> itemLabel_;
    /// Where the layout puts the icon, beside the label.
    std::optional<engine::Point> iconHome_;
};

/// The row of tabs in a window's frame; hidden while there are none.
class WindowTabPanel : public engine::Layer, public engine::LayoutOwner, public ManageableView<WindowTabPanelManager> {
public:
    void bind(engine::Binder& layout) override { layout.member("horizontalLayer", horizontalLayer_); }
    void onLayoutLoaded() override;

    void refreshTabPanel();

private:
    void processManagerAssignment() override { refreshTabPanel(); }

    engine::Ref<HorizontalLayer> horizontalLayer_;
};
