#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Batches.h"
#include "engine/render/Quad.h"

namespace engine {

class Node;

/// Of each batch, the places of the quads that a call draws: those of the batch `i` from `from[i]` to `from[i + 1]`.
struct ChosenQuads {
    std::span<const uint32_t> quads;
    std::span<const size_t> from;
};

/// Hands batches to the driver: their quads go into one vertex buffer that every call draws from, its attributes
/// described once, and the program, textures, blending and scissor are set only where they change.
///
/// Owns the buffers and what they hold, the calls of a hand-over, the blending that GL does and the draw calls
/// counted. It is handed the batches to draw, with the pass they are drawn in, and the pass whose target, scissor and
/// stencil GL is to take.
class DriverQueue {
public:
    using Watcher = std::function<void(const Node* drawer, const Material& material, std::span<const Quad> quads)>;

    /// With a new GL context: makes the buffers, and forgets what GL was told before.
    void start();
    /// The texture that draws a plain colour.
    void setPlain(Texture* white);
    Texture* white() const { return white_.get(); }
    /// Whether GL can turn a target's rows over.
    static bool turnsRows();

    void watch(Watcher watcher) { watcher_ = std::move(watcher); }
    bool watched() const { return static_cast<bool>(watcher_); }
    int drawCalls() const { return drawCalls_; }
    void countCallsAnew() { drawCalls_ = 0; }

    /// Draws the batches, or only what of them falls into the area `only`, or only their quads that `chosen` names, in
    /// as few calls as their order allows.
    void draw(std::span<const Batch> batches, const PassState& pass, const Rect* only = nullptr,
              const ChosenQuads* chosen = nullptr);
    /// Binds the vertex buffer that the calls draw from, holding `quads`.
    void upload(std::span<const Quad> quads);
    /// Draws `count` quads of those uploaded, from the one at `first`.
    void drawQuads(size_t first, size_t count);
    /// Blends as `blend` asks, telling GL only of a change.
    void useBlending(Blend blend);
    /// Draws the areas in a premultiplied colour, in the target's points through its projection, over what the target
    /// holds, or only into the stencil where not `showing`.
    void fillAreas(std::span<const Rect> areas, Rgba color, bool showing, const RenderTarget& target);
    /// Clears the whole target to a premultiplied colour.
    static void clearAll(Rgba color);

    /// Has GL draw on the pass's target, through its scissor and stencil.
    void applyTarget(const PassState& pass);
    static void applyScissor(const PassState& pass);
    static void scissorTo(const RenderTarget& target, const Rect& area);
    static void applyStencil(const PassState& pass);
    /// The projection from a target's points.
    static std::array<float, 16> projection(const RenderTarget& target);

private:
    void createBuffers();
    /// Uploads the quads of the calls collected, and draws them. `scissor` is what GL lets through, if known.
    void sendCalls(const RenderTarget& target, std::optional<std::optional<Rect>>& scissor);

    /// The vertex buffer that every call draws from, with the quads that it holds and the room that it has: a
    /// hand-over that draws what the one before drew hands the driver nothing new. Its attributes are described once.
    struct Stream {
        unsigned buffer = 0;
        std::vector<Quad> quads;
        size_t capacity = 0;
        bool described = false;
    };
    Stream stream_;
    /// The calls of a hand-over, each a run of the quads collected for the driver.
    struct Call {
        const Batch* batch = nullptr;
        size_t first = 0;
        size_t count = 0;
        std::optional<Rect> scissor;
    };
    std::vector<Call> calls_;
    std::vector<Quad> streamed_;
    std::vector<Quad> someQuads_;
    unsigned indexBuffer_ = 0;
    /// The blending that GL does, which it keeps from frame to frame.
    std::optional<Blend> boundBlend_;
    int drawCalls_ = 0;
    Watcher watcher_;
    Ref<Texture> white_;
};

}  // namespace engine
