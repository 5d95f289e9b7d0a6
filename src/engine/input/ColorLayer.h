#pragma once

#include "engine/input/Layer.h"
#include "engine/scene/Tintable.h"

namespace engine {

/// A layer filled with its colour.
class ColorLayer : public Tinted<Layer> {
public:
    /// Fills the window.
    explicit ColorLayer(Rgba fill = {0, 0, 0, 0});
    ColorLayer(Rgba fill, Size size);

    void draw(Renderer& renderer) override;
};

/// A layer that fades from its own colour to an end colour. Its opacity multiplies that of both ends.
class GradientLayer : public ColorLayer {
public:
    explicit GradientLayer(Rgba start = {0, 0, 0, 255}, Rgba end = {0, 0, 0, 255}, Point direction = {0, -1});

    void setStart(Rgba start);
    void setEnd(Rgba end) {
        end_ = end;
        noteChange();
    }
    /// From the start to the end; downwards at first.
    void setDirection(Point direction) {
        direction_ = direction;
        noteChange();
    }

    void draw(Renderer& renderer) override;

private:
    uint8_t startOpacity_;
    Rgba end_;
    Point direction_;
};

}  // namespace engine
