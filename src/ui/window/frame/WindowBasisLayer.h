#pragma once

#include "engine/text/Label.h"
#include "logic/model/window/WindowManagerOld.h"
#include "ui/window/button/IconButton.h"
#include "ui/window/frame/WindowBasisManager.h"

class WindowTabPanel;

namespace engine {
class NineSlice;
}

namespace GraphicUtils {
class ModalView;
}

/// The frame of a window: title, tabs, close button and a backdrop that keeps touches from what lies below. A tap
/// outside it closes the window, and so does the back key while the frame is on screen, as with the older windows.
class WindowBasisLayer : public engine::Layer,
                         public engine::LayoutOwner,
                         public ManageableView<WindowBasisManager>,
                         public BackButtonInterface {
public:
    /// For a title that has no text id.
    void setHeaderLabel(const std::string& text) { headerLabel_->setText(text); }
    void setCloseButtonVisible(bool visible);
    IconButton* getCloseButton() const { return closeButton_; }

    /// Grows the frame around the content, which keeps its place, to cover the windows under it where they would show
    /// only as a rim around it and read as its own; over a window that stands well out around it, it keeps its own size
    /// over the dimmed window. For a window placed on the screen.
    void coverWindowsShowingAsRim();

    void emitCloseWindow();
    void keyBackClicked() override { emitCloseWindow(); }

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override { addBlackout(); }
    void onEnter() override;
    void onExit() override;

private:
    void processManagerAssignment() override;
    void processManagerDeassignment() override;
    void renderWindow();
    void addBlackout();
    void addBlackoutTouchDelegate();
    void removeBlackoutTouchDelegate();

    engine::Ref<GraphicUtils::ModalView> blocker_;
    engine::Ref<engine::Node> blackout_;
    engine::Ref<IconButton> closeButton_;
    engine::Ref<engine::Sprite> headerSprite_;
    engine::Ref<engine::Label> headerLabel_;
    engine::Ref<engine::NineSlice> titledBorder_;
    engine::Ref<engine::NineSlice> plainBorder_;
    engine::Ref<WindowTabPanel> tabPanel_;
};
