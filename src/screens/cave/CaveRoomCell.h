#pragma once

#include <functional>

#include "static.pb.h"

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

/// One room of a cave: its picture, title, level and the prizes that its drop can give. A tap reports the room.
class CaveRoomCell : public engine::Layer, public engine::LayoutOwner {
public:
    bool init() override { return true; }
    using PressHandler = std::function<void(CaveRoomCell*)>;

    /// Touches are asked in the order of `index`, as far as the window's priorities reach.
    static CaveRoomCell* Load(int index);

    void setCaveRoomType(const go::CaveRoom& room);
    void updateView();
    const go::CaveRoom& getRoomType() const { return room_; }
    void setPressHandler(PressHandler handler) { pressHandler_ = std::move(handler); }

    bool touchBegan(engine::Touch& touch) override;
    void touchMoved(engine::Touch& touch) override;
    void touchEnded(engine::Touch& touch) override;
    void touchCancelled(engine::Touch& touch) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    bool isInside(engine::Point world) const;
    void release();

    engine::Label* labelTitle_ = nullptr;
    engine::Layer* pictureLayer_ = nullptr;
    engine::Label* prizeHead_ = nullptr;
    engine::Layer* prizeLayer_ = nullptr;
    engine::Label* levelLabel_ = nullptr;
    engine::Button* cellButton_ = nullptr;

    go::CaveRoom room_;
    engine::Sprite* picture_ = nullptr;
    PressHandler pressHandler_;
    bool pressed_ = false;
    bool moved_ = false;
};
