#pragma once

#include <vector>

#include "engine/input/ColorLayer.h"
#include "logic/model/notice/PopupMessageCenter.h"

namespace engine {
class NineSlice;
}

/// One row of the toast panel: the message's picture, text and extra node. Its tag is the message's id.
class PopupMessageView : public engine::ColorLayer {
public:
    explicit PopupMessageView(const PopupMessage& message);

    /// Reaches the parts; the row itself stays transparent.
    void setOpacity(uint8_t opacity) override;
};

/// Shows the popup messages as a stack of rows, the newest at the bottom. Each scene gets one. It rests where it is
/// placed, low in the middle of the screen, which is where a window keeps its rewards and buttons: while a window or an
/// alert is open the panel stands in the free band below it and above the bottom bar, or else between it and the
/// resource counters, wherever the rows fit; where neither band holds them it stands over the window's title, which the
/// message outweighs for the moment it shows, rather than over a price, a button or a counter. Wherever it stands it
/// leaves in sight what a running lesson points at, the control and the row of the list that holds it: it takes the
/// nearest place right above or below them, on the screen and under the counters, that covers no header where one does.
class PopupMessagePanelView : public engine::Node, public PopupMessageListener {
public:
    static engine::Ref<PopupMessagePanelView> createTS() { return engine::makeRef<PopupMessagePanelView>(); }

    PopupMessagePanelView();
    ~PopupMessagePanelView() override;

    /// Where the panel stands while no window is open.
    void setRestPosition(engine::Point position);

    /// Shrinks the background to the rows that are left, and keeps clear of the window on top.
    void update(float seconds) override;

private:
    void onAdd(const PopupMessage& message) override;
    void onDelete(int id) override;
    /// A withdrawn message goes at once: it no longer holds, so it does not linger while it fades.
    void onWithdraw(int id) override;
    void removeViewFinished(engine::Node* row);
    void setBackgroundHeight(float height);
    void placeClearOfWindows();
    /// Where the panel stands instead of at height `y`, so as to leave in sight what a running lesson points at.
    float clearOfLesson(float y, const std::vector<engine::Rect>& headers, float ceiling);
    /// The lowest edge of the resource counters at the top of the screen, or the screen's top without them.
    float countersFoot();
    /// The top of the bottom bar where it lies under the rows, or the screen's foot.
    float barTop();

    engine::NineSlice* background_ = nullptr;
    float targetHeight_ = 0;
    engine::Point rest_;
    engine::Weak<engine::Node> counters_;
    engine::Weak<engine::Node> bar_;
};
