#pragma once

#include <gmock/gmock.h>

#include "engine/host/Window.h"
#include "engine/render/Texture.h"
#include "support/SceneTest.h"

/// Draws a scene with real GL into a small unseen window, one pixel to the point, with the assets at hand.
class PixelTest : public SceneTest {
protected:
    static constexpr int kSide = 200;

    PixelTest();

    /// Rows from the top.
    static engine::Texture* texture(int width, const std::vector<engine::Rgba>& pixels);

    /// Adds a node with its lower left corner at `corner`.
    template <class T, class... Args>
    T* put(engine::Point corner, Args&&... args) {
        T* node = add<T>(std::forward<Args>(args)...);
        node->setAnchor({});
        node->setPosition(corner);
        return node;
    }

    /// Draws the scene and gives a pixel as 0xRRGGBB, with y up.
    uint32_t pixel(int x, int y);

    engine::Window window_{{.width = kSide, .height = kSide, .headless = true}};
};

/// Allows for GL's rounding.
MATCHER_P(IsColor, rgb, "") {
    *result_listener << "which is 0x" << (std::ostringstream() << std::hex << arg).str();
    const auto near = [&](int shift) { return std::abs(int(arg >> shift & 255) - int(rgb >> shift & 255)) <= 2; };
    return near(0) && near(8) && near(16);
}
