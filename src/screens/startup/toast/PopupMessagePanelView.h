#pragma once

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

/// Shows the popup messages as a stack of rows, the newest at the bottom. Each scene gets one.
class PopupMessagePanelView : public engine::Node, public PopupMessageListener {
public:
    static engine::Ref<PopupMessagePanelView> createTS() { return engine::makeRef<PopupMessagePanelView>(); }

    PopupMessagePanelView();
    ~PopupMessagePanelView() override;

    /// Shrinks the background to the rows that are left.
    void update(float seconds) override;

private:
    void onAdd(const PopupMessage& message) override;
    void onDelete(int id) override;
    void removeViewFinished(engine::Node* row);
    void setBackgroundHeight(float height);

    engine::NineSlice* background_ = nullptr;
    float targetHeight_ = 0;
};
