#pragma once

#include <array>
#include <string>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class NineSlice;
}

/// What the bars of running processes share: a frame, an icon, and a fill in one of six colours.
class ProcessBar : public engine::Layer, public engine::LayoutOwner {
public:
    enum class FillTypes { Green = 0, Red = 1, Blue = 2, Violet = 3, Yellow = 4, SecondBlue = 5 };

    bool init() override { return true; }

    /// Replaces the icon.
    void setSprite(const std::string& name);
    /// Adds a picture to the icon.
    void setIcon(const std::string& name);
    void setFill(FillTypes type);

protected:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override { fill_ = fills_.front(); }

    float frameWidth() const;
    float fillWidth() const;
    void setFillWidth(float width);

private:
    engine::NineSlice* bottom_ = nullptr;
    std::array<engine::NineSlice*, 6> fills_{};
    engine::NineSlice* fill_ = nullptr;
    engine::Node* nodePicture_ = nullptr;
};
