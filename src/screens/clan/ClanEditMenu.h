#pragma once

#include <map>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
}

/// A small menu of buttons by index over a background that grows with the buttons shown.
class ClanEditMenu : public engine::Layer, public engine::LayoutOwner {
public:
    bool init() override { return true; }

    /// Null for an index that the layout has no button at.
    engine::Button* getButtonByIndex(int index);
    /// Every button loses its handlers, and is hidden and enabled.
    void resetClickHandlers();
    /// Stacks the visible buttons by index from the bottom, and fits the background and the menu to them.
    void updateView();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Node* backGround_ = nullptr;
    std::map<int, engine::Button*> buttons_;
};
