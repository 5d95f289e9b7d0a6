#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Batches.h"
#include "engine/render/Covers.h"
#include "engine/render/DriverQueue.h"
#include "engine/render/FrameLog.h"
#include "engine/render/Image.h"
#include "engine/render/KeptFrames.h"
#include "engine/render/Quad.h"

namespace engine {

class Node;
class ShaderProgram;
class Texture;

/// Collects what nodes draw and sends it to GL in as few calls as the drawing order allows.
///
/// A quad joins the latest batch of its material that nothing drawn since overlaps, so that a label between two
/// pictures of one atlas does not split them, while whatever overlaps still draws in the order it came. A quad that
/// would draw nothing, such as a wholly clear part of a texture, is left out, and so is one that an opaque quad drawn
/// later covers. Positions are
/// in the space of the node being visited. Outside a frame, and without a GL context, every call is harmless and draws
/// nothing.
///
/// It keeps the pass under way and the transform, and hands what one of its parts gives it to the next: each quad to
/// `Covers` and `Batches` to be placed, and to `FrameLog` to be listed or taken from what a node handed over; the
/// batches, at each hand-over, to `KeptFrames` in a window's kept frame and else to `DriverQueue`.
class Renderer {
public:
    /// Moves into a child's space for its own lifetime.
    class Space {
    public:
        Space(Renderer& renderer, const Transform& local) : renderer_(renderer), outer_(renderer.transform_) {
            renderer.transform_ = outer_ * local;
        }
        Space(const Space&) = delete;
        ~Space() { renderer_.transform_ = outer_; }

    private:
        Renderer& renderer_;
        Transform outer_;
    };

    /// Where a pass draws.
    using Target = RenderTarget;

    using Pass = std::function<void()>;

    static Renderer& instance();

    /// Whether drawing has any effect just now.
    bool isDrawing() const { return drawing_; }
    /// From the current node's space to the target's.
    const Transform& transform() const { return transform_; }
    /// Whether what is drawn now reaches the target as asked: no shading replaces its own, and no stencil is being
    /// drawn, whose shape is the quads' and not their pixels'.
    bool drawsAsAsked() const { return drawing_ && !pass_.shadingReplaced && !pass_.writingStencil; }

    /// Draws `area` with the part `uv` of the texture, whose origin is its upper left corner, in shares of its size.
    void drawRect(const Material& material, const Rect& area, const Rect& uv, Rgba premultipliedColor);
    void drawQuad(const Material& material, const Quad& quad);
    void drawStrip(const Material& material, std::span<const Vertex> strip);
    /// Draws a convex polygon, its corners in order round it.
    void drawFan(const Material& material, std::span<const Vertex> fan);
    /// `color` has straight alpha.
    void fillRect(const Rect& area, Rgba color);
    /// `color` has straight alpha; the width is in pixels at any scale.
    void drawLine(Point from, Point to, Rgba color, float width = 1);

    /// Runs `content`, showing only what falls into the upright box around `area`. Nests.
    void withScissor(const Rect& area, const Pass& content);
    /// Runs `content`, showing only what the geometry drawn by `stencil` covers, or only the rest. Nests eight deep.
    void withStencil(const Pass& stencil, bool inverted, const Pass& content);
    /// Runs `content` with this shader and mask in place of those it asks for.
    void withShading(ShaderProgram* shader, Texture* mask, const Pass& content);
    void withoutDrawing(const Pass& content);
    /// Clears the target, unless it keeps its content, and runs `content` on it. A frame is such a pass, and another
    /// may run inside it.
    void render(const Target& target, Rgba clearColor, const Pass& content);

    /// Sends what has been collected. Needed before GL is called directly, and before anything that frames draw
    /// changes on its own, such as a texture's texels or a shader's uniform, so that a kept frame is drawn anew.
    void flush();
    /// The draw calls of the latest frame.
    int drawCalls() const { return queue_.drawCalls(); }

    /// Hears of each draw call as it goes out: the node that began its batch, its material and its quads, placed in
    /// the target's points.
    using DrawCallWatcher = DriverQueue::Watcher;
    /// Whether a quad may join an earlier batch that nothing since overlaps, and what draws nothing or is hidden is
    /// left out, as they are unless switched off; off, every quad is drawn and only consecutive quads join, which draws
    /// the same pixels in as many calls and quads as the order gives.
    void setReordering(bool reordering) {
        reordering_ = reordering;
        batches_.setReordering(reordering);
    }
    /// Whether an opaque quad that covers the whole window, coming first in its frame, goes to GL at once, with the
    /// work queued so far, so that the driver fills it while the rest of the frame is visited. It waits where in the
    /// frame before a cover hid at least a quarter of it, to be drawn only around that cover. Off unless the host turns
    /// it on: a GPU that draws in tiles pays for a flush in the middle of a frame by storing and reloading its tiles.
    void setEarlyHandOff(bool early) { earlyHandOff_ = early; }
    /// Whether the window's frames are kept, in the window where it keeps its pixels, or else in a picture of the
    /// renderer's own, which each frame copies to the window: a frame then draws anew only the tiles in which what it
    /// draws differs from what the frame before drew, and leaves the rest as they were. A frame drawn with every quad,
    /// or watched, is drawn whole into the window and leaves the kept picture as it was. Off unless the host turns it
    /// on.
    void setKeepingFrames(bool keeping) { kept_.setKeeping(keeping); }
    /// Whether a kept frame whose tiles that differ lie apart may draw them through a mask of them in the target's
    /// stencil, each batch that reaches one in one call with only its quads that reach one, where that takes the
    /// driver less than drawing them through scissors. The stencil's memory is then used, which may not have been.
    /// Off unless the host turns it on.
    void setMaskingAreas(bool masking) { kept_.setMasking(masking); }
    /// Whether the window holds, as a frame begins, the pixels that the frame before left in it, as an unseen window
    /// whose swap changes nothing does. Kept frames are then drawn in the window itself, where they draw anew only
    /// what differs, as long as no frame that is not kept came between; no picture is made, nor copied.
    void setWindowKeepsPixels(bool keeps) { kept_.setWindowKeepsPixels(keeps); }
    /// The window draws into a new surface, which holds nothing of what the frames before drew.
    void forgetWindowPixels() { kept_.forgetPicture(); }
    /// The share of the latest kept frame's tiles that it drew anew: 1 where it was drawn whole, 0 where it drew
    /// what the frame before drew.
    float redrawnShare() const { return kept_.redrawnShare(); }
    /// Null stops the watching.
    void watchDrawCalls(DrawCallWatcher watcher) { queue_.watch(std::move(watcher)); }
    /// Whether a node that has not changed since the frame before, placed as it was then, hands the window's frame
    /// the quads that it and its descendants drew in that frame, instead of being walked and drawn: the same quads in
    /// the same order, through the same steps from there on. Off unless the host turns it on.
    void setRepeatingUnchanged(bool repeating) { log_.setRepeating(repeating); }
    /// Whether, in place of handing them over, every node is walked and drawn, and what a node that could have handed
    /// over its quads draws is compared with them: a difference is reported, as a change that was not noted. Each
    /// quad's batch is then also searched for as if nothing had been found for the quads before it, and a batch found
    /// otherwise is reported too.
    void setCheckingRepeats(bool checking) {
        log_.setChecking(checking);
        batches_.setChecking(checking);
    }
    /// The differences that checking found.
    int repeatFaults() const { return log_.faults() + batches_.faults(); }
    /// The share of the latest window's frame's quads that nodes handed over from the frame before.
    float repeatedShare() const { return log_.repeatedShare(); }
    /// Where what nodes draw changes while none of them changes, as when the glyphs' page grows and their texture
    /// coordinates with it: nothing is handed over from what was drawn so far, and every node is drawn anew.
    void drawAllAnew() { log_.drawAllAnew(); }

    /// Lists, between frames, a node whose own quads alone have changed (`Node::noteQuadsChange`): as the next
    /// window's frame begins, its new quads take the place of those that it drew in the frame before, in the list
    /// from which its unchanged ancestors hand them over, and they are neither walked nor marked. Where the node's
    /// place there is not known, or its quads are not as many as before, it notes a change instead. False where it
    /// must note a change at once: during a frame, and where nothing is handed over or the node has no record.
    bool notePatch(Node& node);
    /// The same for a node whose place alone has changed by its position (`Node::notePlaceChange`): the next window's
    /// frame draws it and its descendants at the new place, in the place of what they drew in the frame before, as
    /// long as each draws as many quads as then. False where it must note a change at once, as for `notePatch`, and
    /// where it drew more quads than a walk of its parent's other children would be worth.
    bool noteMove(Node& node);

    /// What a node's visit drew in a window's frame, and what a visit that may be recorded needs to know at its end.
    using Drawn = FrameLog::Drawn;
    using Recording = FrameLog::Recording;
    /// The stamp that a change noted now takes. A node whose stamp is below the walk that drew its quads has not
    /// changed since.
    static uint64_t changeStamp() { return FrameLog::changeStamp(); }
    /// At the start of a node's visit, in its space: hands over what the node drew in the frame before, and returns
    /// true, where it has not changed since (its stamp `changedIn`) and is placed as it was; else starts the record.
    bool repeat(Drawn& drawn, uint64_t changedIn, Recording& recording);
    /// At the end of the visit: keeps what it drew, where it can be handed over in the next frame.
    void endRecording(Drawn& drawn, const Recording& recording);
    /// The node whose `draw` runs now, which a new batch names as its drawer.
    void setDrawer(const Node* drawer) { drawer_ = drawer; }

    /// The window's pixels as the latest frame left them; empty without a GL context.
    Image readPixels(Size frameSize);

    /// The window tells the renderer when its context comes and goes. A process has at most one context in its life.
    static bool hasContext();
    void setHasContext(bool hasContext);

private:
    Renderer();
    ~Renderer();

    void submit(const Material& material, const Quad& quad);
    /// What placing needs to know of a quad that `submit` keeps, with `box` its upright box: `low` and `high` bound its
    /// texture coordinates where it is of the default shading.
    Placing placingOf(const Material& material, const Quad& quad, const Rect& box, bool plainShading, Point low,
                      Point high);
    /// The kind of the quads that come now.
    BatchKind kindOf(const Material& material) const {
        return {material, pass_.scissored, pass_.scissored ? pass_.visible : Rect{}};
    }
    /// Puts a quad into its batch, and lets an opaque cover hide what it hides.
    void place(const Material& material, const Quad& quad, const Placing& placing, const Node* drawer);
    /// Places the quads that a node hands over, a run of one material at a time where it can.
    void placeHandedOver(std::span<const Submitted> quads);
    /// Places a run of quads of one material, none of them a cover, searching once for all of them where it can;
    /// false where each is to be placed alone.
    bool placeRun(std::span<const Submitted> run);
    /// Whether what is drawn now goes straight to the window's frame, through no scissor, stencil or shading of a
    /// pass: what may be recorded and handed over.
    bool drawsPlainly() const {
        return log_.isLogging() && drawing_ && passDepth_ == 1 && !pass_.scissored && pass_.stencilDepth == 0 &&
               !pass_.shadingReplaced && !pass_.writingStencil;
    }
    /// Whether what comes now goes to the window's frame as it is, where an opaque quad hides what lies under it to
    /// the bit: through no scissor, stencil or shading of a pass.
    bool drawsOnWindowPlainly() const {
        return reordering_ && passDepth_ == 1 && pass_.target.framebuffer == 0 && !pass_.scissored &&
               pass_.stencilDepth == 0 && !pass_.writingStencil && !pass_.shadingReplaced;
    }
    /// Whether the quad lies under the cover that the frame before drew over it, and so is left out unplaced until
    /// that cover comes.
    bool passesUnderCover(const Rect& box);
    /// Where a quad was left out under a cover that did not come, draws the frame again from its start, walking every
    /// node and leaving nothing out under a cover yet to come.
    void drawAgainUncovered(const Pass& content);
    /// With the early hand-off: sends the first quad of the window's frame at once if it is an opaque `cover` over
    /// the whole window, and notes whether a later one hides much of it.
    void handOverEarly(bool cover, const Rect& box);
    /// Sends what has been collected. `changesPictures` where what is drawn next may show textures or uniforms
    /// changed, which leaves the kept frame out of date; `last` at the end of a frame.
    void handOver(bool changesPictures, bool last = false);

    bool drawing_ = false;
    int passDepth_ = 0;
    Transform transform_;
    PassState pass_;
    const Node* drawer_ = nullptr;
    bool reordering_ = true;
    bool earlyHandOff_ = false;
    Ref<Texture> white_;
    Batches batches_;
    Covers covers_;
    FrameLog log_;
    KeptFrames kept_;
    DriverQueue queue_;
};

}  // namespace engine
