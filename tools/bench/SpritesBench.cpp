/*
 * Draws the same moving sprites in three ways and compares their median times: as nodes of the
 * engine's scene, with bare GL calls, and with SDL's renderer. Each frame's places are worked out
 * once, outside the timing, and handed to all three. The engine and the bare loop share one
 * context and one atlas texture, while SDL has its own of each, so the engine's context must be
 * made current again after each SDL frame.
 */
#include <random>

#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/Marks.h"
#include "bench/Stopwatch.h"
#include "engine/host/Window.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// The bare loop's 16-bit indices reach 65,535, so at four corners each no more than 16,384 sprites
// fit.
constexpr int kSprites = 10'000;
constexpr int kSide = 16;
constexpr int kAtlasSide = 128;
constexpr int kAtlasColumns = kAtlasSide / kSide;
constexpr int kWidth = 1280;
constexpr int kHeight = 740;
constexpr int kFrames = 100;

/// The lower left corner of every sprite, with y up.
using Places = std::vector<Point>;

Image makeAtlas() {
    // The fixed seed gives the same pixels on each call, so the engine's texture and SDL's hold
    // the same picture.
    std::minstd_rand random(1);
    Image atlas{kAtlasSide, kAtlasSide, std::vector<uint8_t>(kAtlasSide * kAtlasSide * 4)};
    std::generate(atlas.pixels.begin(), atlas.pixels.end(), random);
    return atlas;
}

Rect cellOf(int sprite) {
    // Cells run along a row of eight and then on to the next: sprite 13 is at x = 5 * 16 = 80, y =
    // 16. From sprite 64 on they repeat.
    const auto offset = [](int index) { return static_cast<float>(index % kAtlasColumns * kSide); };
    return {{offset(sprite), offset(sprite / kAtlasColumns)}, {kSide, kSide}};
}

Places placesAt(int frame) {
    // Seeding anew in each frame gives a sprite the same two random numbers every time, so adding
    // the frame moves it one pixel right and up, until the remainder wraps it back to 0.
    std::minstd_rand random(1);
    Places places(kSprites);
    for (Point& place : places) {
        place = {static_cast<float>((random() + frame) % (kWidth - kSide)),
                 static_cast<float>((random() + frame) % (kHeight - kSide))};
    }
    return places;
}

class NodeFrames {
public:
    explicit NodeFrames(Texture* atlas) {
        for (int i = 0; i < kSprites; ++i) {
            auto* sprite = create<Sprite>(atlas, cellOf(i));
            // A zero anchor makes the position the sprite's lower left corner, as Places has it.
            sprite->setAnchor({});
            scene_->addChild(sprite);
        }
        Director::instance().runScene(scene_);
    }
    ~NodeFrames() { Director::instance().shutDown(); }

    void draw(const Places& places) {
        const auto& sprites = scene_->children();
        for (int i = 0; i < kSprites; ++i) {
            sprites[i]->setPosition(places[i]);
        }
        Director::instance().step(1.f / 60);
    }

private:
    Ref<Scene> scene_ = makeRef<Scene>();
};

/// The least that GL needs to draw the same quads with the same shader.
class BareFrames {
public:
    explicit BareFrames(Texture* atlas) : atlas_(atlas) {
        std::vector<GLushort> indices;
        for (int i = 0; i < kSprites; ++i) {
            // Two triangles that share the edge between corners 1 and 2. The indices are the same
            // in every frame, so they are uploaded only once.
            for (const int corner : {0, 1, 2, 2, 1, 3}) {
                indices.push_back(static_cast<GLushort>(i * 4 + corner));
            }
        }
        glGenBuffers(2, buffers_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLushort), indices.data(), GL_STATIC_DRAW);
    }
    ~BareFrames() { glDeleteBuffers(2, buffers_); }

    void draw(const Places& places) {
        // Maps pixels to GL's range of -1 to 1, column by column: x = 0 gives -1, 640 gives 0 and
        // 1280 gives 1.
        constexpr float kProjection[] = {2.f / kWidth, 0, 0, 0, 0, 2.f / kHeight, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
        constexpr float kCell = 1.f / kAtlasColumns;
        for (int i = 0; i < kSprites; ++i) {
            const auto [x, y] = places[i];
            const auto [u, v] = cellOf(i).origin / kAtlasSide;
            // The lower corners take the larger v, since the atlas's rows run downwards while y
            // points up. Sprite 13 has u = 80 / 128 = 0.625 and v = 0.125 at its upper left.
            quads_[i] = {{{{x, y}, {}, {u, v + kCell}},
                          {{x + kSide, y}, {}, {u + kCell, v + kCell}},
                          {{x, y + kSide}, {}, {u, v}},
                          {{x + kSide, y + kSide}, {}, {u + kCell, v}}}};
        }
        glClear(GL_COLOR_BUFFER_BIT);
        ShaderProgram::defaultProgram()->use(kProjection);
        atlas_->bind();
        // Both buffers must be bound before the calls below, which pass offsets into them instead
        // of pointers to memory.
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
        glBufferData(GL_ARRAY_BUFFER, kSprites * sizeof(Quad), quads_.data(), GL_STREAM_DRAW);
        attribute(ShaderProgram::kPosition, 2, GL_FLOAT, offsetof(Vertex, position));
        attribute(ShaderProgram::kColor, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
        attribute(ShaderProgram::kTexCoord, 2, GL_FLOAT, offsetof(Vertex, uv));
        glDrawElements(GL_TRIANGLES, kSprites * 6, GL_UNSIGNED_SHORT, nullptr);
    }

private:
    static void attribute(GLuint index, GLint size, GLenum type, size_t offset) {
        // Colour bytes are normalised, so 255 reaches the shader as 1, while floats pass as they
        // are.
        glVertexAttribPointer(index, size, type, type != GL_FLOAT, sizeof(Vertex), reinterpret_cast<void*>(offset));
    }

    Texture* atlas_;
    GLuint buffers_[2]{};
    std::vector<Quad> quads_{kSprites};
};

/// SDL's own renderer, in a window and a context of its own.
class SdlFrames {
public:
    explicit SdlFrames(const Image& atlas) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        // SDL turns batching off by default when a driver is asked for by name, so it is asked for
        // here. The hints come first because SDL reads them as it creates the renderer and the
        // texture.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_CreateWindowAndRenderer(kWidth, kHeight, SDL_WINDOW_OPENGL, &window_, &renderer_);
        atlas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kAtlasSide, kAtlasSide);
        SDL_UpdateTexture(atlas_, nullptr, atlas.pixels.data(), kAtlasSide * 4);
        SDL_SetTextureBlendMode(atlas_, SDL_BLENDMODE_BLEND);
    }
    ~SdlFrames() {
        // Destroying the renderer frees its textures too, so the atlas needs no call of its own.
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
    }

    // A failed window or renderer leaves no texture either, so this one check covers all three.
    bool isUsable() const { return atlas_ != nullptr; }

    void draw(const Places& places) {
        SDL_RenderClear(renderer_);
        for (int i = 0; i < kSprites; ++i) {
            const Point cell = cellOf(i).origin;
            const SDL_Rect from{static_cast<int>(cell.x), static_cast<int>(cell.y), kSide, kSide};
            // SDL measures y down from the window's top to the sprite's top edge: a place at y = 0
            // gives 740 - 16 - 0 = 724.
            const SDL_FRect to{places[i].x, kHeight - kSide - places[i].y, kSide, kSide};
            SDL_RenderCopyF(renderer_, atlas_, &from, &to);
        }
        // Sends the batched copies to GL; without it they could stay queued and their cost escape
        // the timing.
        SDL_RenderFlush(renderer_);
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* atlas_ = nullptr;
};

/// 10,000 moving sprites should take one draw call, at most 1.3 times the bare loop, and less than SDL's renderer.
void sprites(benchmark::State& state) {
    const Window window({.width = kWidth, .height = kHeight, .headless = true});
    // Kept because creating SDL's renderer, and drawing with it, makes another context current.
    SDL_Window* const ownWindow = SDL_GL_GetCurrentWindow();
    const SDL_GLContext ownContext = SDL_GL_GetCurrentContext();
    const auto atlas = makeRef<Texture>(makeAtlas());
    Stopwatch nodes, bare, sdl;

    for (auto _ : state) {
        NodeFrames nodeFrames(atlas);
        BareFrames bareFrames(atlas);
        SdlFrames sdlFrames(makeAtlas());
        if (!sdlFrames.isUsable()) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        // The three take turns, so that a busy machine slows them alike.
        for (int frame = 0; frame < kFrames; ++frame) {
            const Places places = placesAt(frame);
            sdl.time([&] { sdlFrames.draw(places); });
            // Done outside the timed calls, so the switch back counts for neither the nodes nor
            // the bare loop.
            SDL_GL_MakeCurrent(ownWindow, ownContext);
            nodes.time([&] { nodeFrames.draw(places); });
            bare.time([&] { bareFrames.draw(places); });
        }
        state.SetIterationTime(nodes.medianMs() / 1000);
    }
    state.counters["draw_calls"] = Renderer::instance().drawCalls();
    state.counters["bare_ms"] = bare.medianMs();
    state.counters["sdl_ms"] = sdl.medianMs();
    state.counters["over_bare"] = nodes.medianMs() / bare.medianMs();
    state.counters["over_sdl"] = nodes.medianMs() / sdl.medianMs();
    // The ratio to SDL must stay below 1, so a tie misses, while exactly 1.3 times the bare loop
    // still meets its mark.
    checkMarks(state, {{"draw_calls", 1}, {"over_bare", 1.3}, {"over_sdl", 1, true}});
}

BENCHMARK(sprites)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
