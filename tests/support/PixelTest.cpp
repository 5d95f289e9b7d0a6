#include "support/PixelTest.h"

#include "engine/platform/Files.h"
#include "engine/scene/Director.h"

PixelTest::PixelTest() {
    engine::Files::setSearchPaths({VORN_ASSETS});
    // One point to the pixel, as in a fresh process: a screen test before this one in the same process leaves the
    // world laid out at the size that its screens were designed for.
    engine::Director::instance().setDesignResolution({kSide, kSide}, engine::ResolutionPolicy::ShowAll);
}

engine::Texture* PixelTest::texture(int width, const std::vector<engine::Rgba>& pixels) {
    engine::Image image{width, static_cast<int>(pixels.size()) / width, {}};
    for (const engine::Rgba pixel : pixels) {
        image.pixels.insert(image.pixels.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
    }
    return engine::create<engine::Texture>(std::move(image));
}

uint32_t PixelTest::pixel(int x, int y) {
    const engine::Rgba color = window_.screenshot().at(x, kSide - 1 - y);
    return color.r << 16 | color.g << 8 | color.b;
}
