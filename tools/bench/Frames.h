#pragma once

#include <vector>

#include <benchmark/benchmark.h>

#include "bench/Stopwatch.h"
#include "drive/GameRun.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "logic/content/ContentManager.h"

/// The baseline of a frame: three plain textured layers that fill the window, hidden until a race shows them.
inline engine::Node* createPlainLayers(engine::Node& parent) {
    const engine::Size window = engine::Director::instance().visibleSize();
    auto* layers = engine::create<engine::Node>();
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* layer = ContentManager::current().sprite("baseValley_cut_03.png");
        layer->setAnchor({});
        layer->setScaleX(window.width / layer->contentSize().width);
        layer->setScaleY(window.height / layer->contentSize().height);
        layers->addChild(layer);
    }
    layers->setVisible(false);
    parent.addChild(layers);
    return layers;
}

/// Launches the game and waits for the city, with the windows that open by themselves, such as an event's or the news,
/// closed as they come, until none has come for two seconds.
inline void enterCity(drive::GameRun& game) {
    drive::Driver& driver = game.driver();
    game.launch();
    driver.wait("CityView");
    game.settle();
    for (int quiet = 0, window = 0; quiet < 2 && window < 10;) {
        driver.advance(1);
        if (driver.shows("closeButton")) {
            driver.tap("closeButton");
            game.settle();
            quiet = 0;
            ++window;
        } else {
            ++quiet;
        }
    }
}

/// The medians of frames of the running game, with `shown` visible, and of renders of the plain layers alone.
struct FrameRace {
    Stopwatch frames;
    Stopwatch plain;
    /// Those of the last frame of the game.
    int drawCalls = 0;

    /// Takes turns frame by frame, so that a busy machine slows both alike.
    void run(engine::Node& shown, engine::Node& plainLayers, int count = 100) { run({&shown}, plainLayers, count); }

    void run(const std::vector<engine::Node*>& shown, engine::Node& plainLayers, int count = 100) {
        engine::Director& director = engine::Director::instance();
        const auto show = [&](bool game) {
            for (engine::Node* node : shown) {
                node->setVisible(game);
            }
            plainLayers.setVisible(!game);
        };
        for (int frame = 0; frame < count; ++frame) {
            show(false);
            plain.time([&] { director.render(); });
            show(true);
            frames.time([&] { director.step(director.frameInterval()); });
            drawCalls = engine::Renderer::instance().drawCalls();
        }
    }

    /// Races the whole running scene, as it stands, against the plain layers alone.
    void runScene(int count = 100) {
        engine::Node& scene = *engine::Director::instance().runningScene();
        std::vector<engine::Node*> shown;
        for (const auto& child : scene.children()) {
            if (child->isVisible()) {
                shown.push_back(child.get());
            }
        }
        run(shown, *createPlainLayers(scene), count);
    }

    /// Gives the frame's median as the case's time, and `draw_calls`, `plain_ms` and `over_plain`.
    void report(benchmark::State& state) {
        state.SetIterationTime(frames.medianMs() / 1000);
        state.counters["draw_calls"] = drawCalls;
        state.counters["plain_ms"] = plain.medianMs();
        state.counters["over_plain"] = frames.medianMs() / plain.medianMs();
    }
};
