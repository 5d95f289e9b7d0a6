#pragma once

#include "engine/base/Invocation.h"
#include "engine/base/Ref.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

class AdvancedWindow;

/// A congratulation that the player takes with its one button, drawn on a window frame without a close button. From
/// `frame` on and for as long as it lives, it counts as the open confirmation window, so nothing opens a second one.
class ConfirmationPopup : public engine::Layer, public engine::LayoutOwner {
public:
    /// The layout gives the size.
    bool init() override { return true; }
    ~ConfirmationPopup() override;

    /// Replaces the handler that closing runs before the popup goes; null leaves it without one.
    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }
    /// Runs the close handler, then leaves the parent.
    void close();

    AdvancedWindow* getWindow() const { return window_; }

protected:
    /// Puts a frame of the popup's size behind the content, into `background`, and centres the popup a little above
    /// the point at which it is placed, over everything else.
    void frame(engine::Layer* background);

private:
    engine::Weak<AdvancedWindow> window_;
    engine::Invocation closeCallback_;
    bool opened_ = false;
};
