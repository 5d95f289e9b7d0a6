#pragma once

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

#include <benchmark/benchmark.h>
#include <cxxabi.h>

#include "bench/Marks.h"
#include "bench/Stopwatch.h"
#include "drive/GameRun.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "logic/content/ContentManager.h"

/// The game thread's processor time of a frame, at most this many times the plain layers': the rasteriser waits for
/// that thread, and a phone's core is several times slower than this machine's.
constexpr Mark kThreadMark{"thread_over_plain", 4};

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

/// Where a frame case's clock starts, in milliseconds since 1970: a day in the past, as the game's tests have it.
constexpr int64_t kStartTimeMs = 1'700'000'000'000;
/// The seed of a frame case's chance. Of the first twelve seeds, this one gives the replay's race the middle share of
/// the window drawn anew and the city's race one of the largest, and, as half of them do, has a walker pass under
/// the chat window's edge, whose tiles its frames draw anew.
constexpr uint32_t kSeed = 10;

/// Starts the game's clock at the same time and its chance from the same seed in every run, so that each run races
/// the same frames: the city's walkers would otherwise take other ways, its buildings' animations start at other
/// times and the chat show other times of day, from run to run. Before the game and its sandbox are made.
inline void startAlike() {
    engine::Clock::useManualTime(kStartTimeMs);
    engine::Random::seed(kSeed);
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

/// The name of a node's class, without the engine's namespace.
inline std::string kindOf(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                           &std::free);
    std::string kind = status == 0 ? name.get() : mangled;
    if (kind.starts_with("engine::")) {
        kind.erase(0, 8);
    }
    return kind;
}

/// Draws one frame as it stands, gives its draw calls as counters, `PREFIX KIND PAGE`, and returns its pixels. KIND is
/// the class of the node that began the call's batch, PAGE the size of its texture ("plain" for none), with "shaded"
/// and "additive" added where its shader or blending is not the default. `reordering` is the renderer's; with it, the
/// calls' quads are counted too, as `quads KIND PAGE`.
inline engine::Image drawCountingCalls(benchmark::State& state, const std::string& prefix, bool reordering) {
    std::map<std::string, int> calls;
    std::map<std::string, int> quads;
    engine::Renderer& renderer = engine::Renderer::instance();
    renderer.watchDrawCalls([&](const engine::Node* drawer, const engine::Material& material,
                                std::span<const engine::Quad> drawn) {
        std::string kind = drawer ? kindOf(*drawer) : std::string("none");
        const engine::Texture* texture = material.texture;
        kind += texture ? " " + std::to_string(texture->width()) + "x" + std::to_string(texture->height()) : " plain";
        if (material.shader) {
            kind += " shaded";
        }
        if (material.blend == engine::Blend::Additive) {
            kind += " additive";
        }
        ++calls[kind];
        quads[kind] += static_cast<int>(drawn.size());
    });
    renderer.setReordering(reordering);
    engine::Director::instance().render();
    renderer.setReordering(true);
    renderer.watchDrawCalls(nullptr);
    for (const auto& [kind, count] : calls) {
        state.counters[prefix + " " + kind] = count;
    }
    if (reordering) {
        for (const auto& [kind, count] : quads) {
            state.counters["quads " + kind] = count;
        }
    }
    return renderer.readPixels(engine::Director::instance().frameSize());
}

/// How many pixels of two pictures of one size differ.
inline int differingPixels(const engine::Image& a, const engine::Image& b) {
    int differing = 0;
    for (size_t i = 0; i + 3 < std::min(a.pixels.size(), b.pixels.size()); i += 4) {
        differing += !std::equal(&a.pixels[i], &a.pixels[i] + 4, &b.pixels[i]);
    }
    return differing +
           static_cast<int>(std::max(a.pixels.size(), b.pixels.size()) - std::min(a.pixels.size(), b.pixels.size())) /
               4;
}

/// The medians of frames of the running game, with `shown` visible, and of renders of the plain layers alone.
struct FrameRace {
    Stopwatch frames;
    Stopwatch plain;
    /// Those of the last frame of the game.
    int drawCalls = 0;
    /// The share of the window that the game's frames drew anew, on average.
    float redrawn = 0;
    /// The share of the game's frames' quads that unchanged nodes handed over from the frame before, on average.
    float repeated = 0;

    /// Frames of each side in a turn.
    static constexpr int kTurn = 10;

    /// Takes turns of a few frames, so that a busy machine slows both alike, while the game's frames mostly follow
    /// one of its own, as in play: a window that keeps its pixels then holds the frame that the next one draws over.
    void run(engine::Node& shown, engine::Node& plainLayers, int count = 100) { run({&shown}, plainLayers, count); }

    void run(const std::vector<engine::Node*>& shown, engine::Node& plainLayers, int count = 100) {
        engine::Director& director = engine::Director::instance();
        const auto show = [&](bool game) {
            for (engine::Node* node : shown) {
                node->setVisible(game);
            }
            plainLayers.setVisible(!game);
        };
        for (int turn = 0; turn < count; turn += kTurn) {
            const int inTurn = std::min(kTurn, count - turn);
            show(false);
            // Left to itself, the renderer would leave out the two layers that the third hides.
            engine::Renderer::instance().setReordering(false);
            for (int frame = 0; frame < inTurn; ++frame) {
                plain.time([&] { director.render(); });
            }
            engine::Renderer::instance().setReordering(true);
            show(true);
            for (int frame = 0; frame < inTurn; ++frame) {
                frames.time([&] { director.step(director.frameInterval()); });
                drawCalls = engine::Renderer::instance().drawCalls();
                redrawn += engine::Renderer::instance().redrawnShare() / static_cast<float>(count);
                repeated += engine::Renderer::instance().repeatedShare() / static_cast<float>(count);
            }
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

    /// Gives the frame's median as the case's time, and `draw_calls`, `plain_ms` and `over_plain`; the medians of the
    /// game thread's processor time in a frame and in the plain layers' (`thread_ms`, `plain_thread_ms`) and their
    /// ratio (`thread_over_plain`); then the calls of a frame like the last by kind, as drawn (`calls`) and with only
    /// consecutive quads joined (`in_order`), and how many pixels of the two differ (`pixels_changed`, which must be
    /// none), nor of the frame that the game last drew anew only where it differed from the one before (`redrawn`,
    /// the share of the window that its frames drew anew), and the share of their quads that unchanged nodes handed
    /// over (`repeated`).
    void report(benchmark::State& state) {
        // A frame as the game draws them over what its frames have kept, even where the host keeps none: the first
        // kept one is drawn into the window, and so is the next, handed over early, where the one before differed
        // much. Then the same frame twice more.
        engine::Renderer& renderer = engine::Renderer::instance();
        renderer.setKeepingFrames(true);
        for (int frame = 0; frame < 3; ++frame) {
            engine::Director::instance().render();
        }
        const engine::Image kept = renderer.readPixels(engine::Director::instance().frameSize());
        const engine::Image joined = drawCountingCalls(state, "calls", true);
        const engine::Image inOrder = drawCountingCalls(state, "in_order", false);
        state.counters["pixels_changed"] = differingPixels(joined, inOrder) + differingPixels(kept, inOrder);
        state.counters["redrawn"] = redrawn;
        state.counters["repeated"] = repeated;
        state.SetIterationTime(frames.medianMs() / 1000);
        state.counters["draw_calls"] = drawCalls;
        state.counters["plain_ms"] = plain.medianMs();
        state.counters["over_plain"] = frames.medianMs() / plain.medianMs();
        state.counters["thread_ms"] = frames.threadMedianMs();
        state.counters["plain_thread_ms"] = plain.threadMedianMs();
        state.counters["thread_over_plain"] = frames.threadMedianMs() / plain.threadMedianMs();
    }
};
