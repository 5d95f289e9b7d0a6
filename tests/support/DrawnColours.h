#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

/// The screen as GL draws it in a new frame, for what `DrawnPixels` does not count, as a window's dim: none without a
/// GL context.
inline std::optional<engine::Image> drawnFrame() {
    if (!engine::Renderer::hasContext()) {
        return std::nullopt;
    }
    engine::Director& director = engine::Director::instance();
    director.render();
    return engine::Renderer::instance().readPixels(director.frameSize());
}

/// The mean of `measure` over the frame's pixels that lie within `area` of the world and outside `without`; none where
/// no pixel does.
template <typename Measure>
std::optional<double> meanIn(const engine::Image& frame, const engine::Rect& area, std::optional<engine::Rect> without,
                             Measure measure) {
    const engine::Director& director = engine::Director::instance();
    const auto pixelBox = [&](const engine::Rect& world) {
        const engine::Point low = director.worldToScreen({world.minX(), world.maxY()});
        const engine::Point high = director.worldToScreen({world.maxX(), world.minY()});
        return engine::Rect{low, {high.x - low.x, high.y - low.y}};
    };
    const engine::Rect box = pixelBox(area);
    const std::optional<engine::Rect> hole = without ? std::optional(pixelBox(*without)) : std::nullopt;
    double sum = 0;
    int count = 0;
    for (int y = std::max(0, static_cast<int>(std::ceil(box.minY()))); y < std::min<float>(frame.height, box.maxY());
         ++y) {
        for (int x = std::max(0, static_cast<int>(std::ceil(box.minX()))); x < std::min<float>(frame.width, box.maxX());
             ++x) {
            if (hole && x >= hole->minX() && x < hole->maxX() && y >= hole->minY() && y < hole->maxY()) {
                continue;
            }
            sum += measure(frame.at(x, y));
            ++count;
        }
    }
    return count > 0 ? std::optional(sum / count) : std::nullopt;
}

/// The mean brightness, of 255, of the frame's pixels that lie within `area` of the world and outside `without`.
inline std::optional<double> brightnessIn(const engine::Image& frame, const engine::Rect& area,
                                          std::optional<engine::Rect> without = std::nullopt) {
    return meanIn(frame, area, without, [](const engine::Rgba& pixel) { return (pixel.r + pixel.g + pixel.b) / 3.0; });
}

/// How far, of 255, the pixels within `area` lie from grey on average: the spread of each one's red, green and blue.
inline std::optional<double> colourIn(const engine::Image& frame, const engine::Rect& area) {
    return meanIn(frame, area, std::nullopt, [](const engine::Rgba& pixel) {
        return static_cast<double>(std::max({pixel.r, pixel.g, pixel.b}) - std::min({pixel.r, pixel.g, pixel.b}));
    });
}

/// Draws, for its life, as the desktop's game draws: frames kept and copied to the window, their changes masked, the
/// ground handed over early and unchanged nodes handing over what they drew, with no check walking them all the same.
struct DrawnAsTheDesktop {
    DrawnAsTheDesktop() { set(true); }
    ~DrawnAsTheDesktop() { set(false); }
    DrawnAsTheDesktop(const DrawnAsTheDesktop&) = delete;
    DrawnAsTheDesktop& operator=(const DrawnAsTheDesktop&) = delete;

private:
    static void set(bool desktop) {
        engine::Renderer& renderer = engine::Renderer::instance();
        renderer.setKeepingFrames(desktop);
        renderer.setEarlyHandOff(desktop);
        renderer.setMaskingAreas(desktop);
        renderer.setWindowKeepsPixels(!desktop);
        renderer.setCheckingRepeats(!desktop);
    }
};
