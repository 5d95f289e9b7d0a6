#pragma once

#include <cstdint>
#include <vector>

#include "common.pb.h"

#include "engine/base/Invocation.h"
#include "engine/base/Ref.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

class AdvancedWindow;
class ValueLineCreator;

/// A congratulation that the player takes with its one button, drawn on a window frame without a close button. From
/// `frame` on and for as long as it lives, it counts as the open confirmation window, so nothing opens a second one.
class ConfirmationPopup : public engine::Layer, public engine::LayoutOwner {
public:
    /// The layout gives the size.
    bool init() override { return true; }
    ~ConfirmationPopup() override;

    /// Replaces the handler that closing runs; null leaves it without one.
    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }
    /// Runs the close handler, whose owner then removes the popup; without one, the popup leaves its parent.
    void close();

    AdvancedWindow* getWindow() const { return window_; }

    /// A prize as these popups show it: its picture and amount, without its name.
    static ValueLineCreator* prizeLine(cm::ObjectType type, int64_t spec, int64_t amount);
    /// The lines in rows no wider than `maxWidth`; a line that is wider by itself gets a row of its own.
    static std::vector<engine::Layer*> breakIntoRows(const std::vector<ValueLineCreator*>& lines, float maxWidth);

protected:
    /// Fills `holder` with the rows, centred one under the other, and makes it as high as they are.
    static void stackRows(engine::Layer* holder, const std::vector<engine::Layer*>& rows);
    /// Puts a frame of the popup's size behind the content, into `background`, and centres the popup a little above
    /// the point at which it is placed, over everything else.
    void frame(engine::Layer* background);

    /// The popup leaves its parent after its close handler too.
    bool leavesAfterCloseHandler_ = false;

private:
    engine::Weak<AdvancedWindow> window_;
    engine::Invocation closeCallback_;
    bool opened_ = false;
};
