#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace engine {

class FrameDamage;
class Node;
class ShaderProgram;
class Texture;
class DrawnFrame;

enum class Blend {
    Normal,    ///< Premultiplied source over the destination.
    Additive,  ///< Source added to the destination.
};

/// What quads must share to go out in one draw call.
struct Material {
    Texture* texture = nullptr;       ///< Null is plain white.
    ShaderProgram* shader = nullptr;  ///< Null is the default program.
    Texture* mask = nullptr;          ///< Bound to unit 1.
    Blend blend = Blend::Normal;

    bool operator==(const Material&) const = default;
};

struct Vertex {
    Point position;
    Rgba color;  ///< Premultiplied.
    Point uv;
};

/// Lower left, lower right, upper left, upper right.
using Quad = std::array<Vertex, 4>;

/// The product of two channels, with 255 standing for one.
constexpr uint8_t multiplyChannels(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

/// The colour with its channels multiplied by its alpha.
inline Rgba premultiplied(Rgba color) {
    return {multiplyChannels(color.r, color.a), multiplyChannels(color.g, color.a), multiplyChannels(color.b, color.a),
            color.a};
}

/// Collects what nodes draw and sends it to GL in as few calls as the drawing order allows.
///
/// A quad joins the latest batch of its material that nothing drawn since overlaps, so that a label between two
/// pictures of one atlas does not split them, while whatever overlaps still draws in the order it came. A quad that
/// would draw nothing, such as a wholly clear part of a texture, is left out, and so is one that an opaque quad drawn
/// later covers. Positions are
/// in the space of the node being visited. Outside a frame, and without a GL context, every call is harmless and draws
/// nothing.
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
    struct Target {
        unsigned framebuffer = 0;
        Rect viewport;              ///< In pixels.
        Size size;                  ///< In points.
        bool topDown = false;       ///< Whether the first row is the top one, as textures have it.
        bool keepsContent = false;  ///< Whether the pass draws over what the target holds instead of clearing it.
        /// Whether GL turns the rows over as it places them, so that the first is the top one while y still points up.
        bool turnedOver = false;
    };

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
    int drawCalls() const { return drawCalls_; }

    /// Hears of each draw call as it goes out: the node that began its batch, its material and its quads, placed in
    /// the target's points.
    using DrawCallWatcher =
        std::function<void(const Node* drawer, const Material& material, std::span<const Quad> quads)>;
    /// Whether a quad may join an earlier batch that nothing since overlaps, and what draws nothing or is hidden is
    /// left out, as they are unless switched off; off, every quad is drawn and only consecutive quads join, which draws
    /// the same pixels in as many calls and quads as the order gives.
    void setReordering(bool reordering) { reordering_ = reordering; }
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
    void setKeepingFrames(bool keeping) { keepsFrames_ = keeping; }
    /// Whether a kept frame whose tiles that differ lie apart may draw them through a mask of them in the target's
    /// stencil, each batch that reaches one in one call with only its quads that reach one, where that takes the
    /// driver less than drawing them through scissors. The stencil's memory is then used, which may not have been.
    /// Off unless the host turns it on.
    void setMaskingAreas(bool masking) { masksAreas_ = masking; }
    /// Whether the window holds, as a frame begins, the pixels that the frame before left in it, as an unseen window
    /// whose swap changes nothing does. Kept frames are then drawn in the window itself, where they draw anew only
    /// what differs, as long as no frame that is not kept came between; no picture is made, nor copied.
    void setWindowKeepsPixels(bool keeps) { windowKeepsPixels_ = keeps; }
    /// The share of the latest kept frame's tiles that it drew anew: 1 where it was drawn whole, 0 where it drew
    /// what the frame before drew.
    float redrawnShare() const { return redrawnShare_; }
    /// Null stops the watching.
    void watchDrawCalls(DrawCallWatcher watcher) { watcher_ = std::move(watcher); }
    /// Whether a node that has not changed since the frame before, placed as it was then, hands the window's frame
    /// the quads that it and its descendants drew in that frame, instead of being walked and drawn: the same quads in
    /// the same order, through the same steps from there on. Off unless the host turns it on.
    void setRepeatingUnchanged(bool repeating) { repeating_ = repeating; }
    /// Whether, in place of handing them over, every node is walked and drawn, and what a node that could have handed
    /// over its quads draws is compared with them: a difference is reported, as a change that was not noted. Each
    /// quad's batch is then also searched for as if nothing had been found for the quads before it, and a batch found
    /// otherwise is reported too.
    void setCheckingRepeats(bool checking) { checkingRepeats_ = checking; }
    /// The differences that checking found.
    int repeatFaults() const { return repeatFaults_; }
    /// The share of the latest window's frame's quads that nodes handed over from the frame before.
    float repeatedShare() const { return repeatedShare_; }
    /// Where what nodes draw changes while none of them changes, as when the glyphs' page grows and their texture
    /// coordinates with it: nothing is handed over from what was drawn so far, and every node is drawn anew.
    void drawAllAnew() {
        repeatable_ = false;
        anew_ = true;
        loggedWalk_ = 0;
    }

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

    /// What a node's visit drew in a window's frame: where its quads lie in the list of that frame's quads, and the
    /// transform that placed the node; and the frame in which it was last walked, and where its quads lay then, so
    /// that its descendants, whose own records are of that frame, find theirs among the quads that it handed over
    /// since.
    struct Drawn {
        uint64_t walk = 0;
        uint32_t from = 0;
        uint32_t to = 0;
        Transform at;
        uint64_t walked = 0;
        uint32_t walkedFrom = 0;
    };
    /// The stamp that a change noted now takes. A node whose stamp is below the walk that drew its quads has not
    /// changed since.
    static uint64_t changeStamp() { return walk_ + 1; }
    /// What a visit that may be recorded needs to know at its end.
    struct Recording {
        bool open = false;
        bool checked = false;
        /// Whether the node's quads of the frame before are known, and where they begin in that frame's list.
        bool known = false;
        uint32_t before = 0;
        uint32_t from = 0;
        uint64_t spoils = 0;
        /// The differences found so far, so that those of a descendant are not told again for its ancestors.
        int faults = 0;
        /// Whether the node is drawn anew between frames, as a moved one or its descendant.
        bool capturing = false;
        /// The node's record, and the recording of the nearest ancestor being walked.
        const Drawn* drawn = nullptr;
        const Recording* outer = nullptr;
    };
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
    /// The state that belongs to one target.
    struct PassState {
        Target target;
        Rect visible;
        bool scissored = false;
        int stencilDepth = 0;
        unsigned stencilValue = 0;
        bool writingStencil = false;
        ShaderProgram* shader = nullptr;
        Texture* mask = nullptr;
        bool shadingReplaced = false;
        /// Whether any quad has come.
        bool drawnAny = false;
    };

    Renderer();
    ~Renderer();

    /// Quads of one material that go out in one call, in the order they came.
    struct Batch {
        Material material;
        /// The place of its kind in `kinds_`.
        uint32_t key = 0;
        // The batch may outlast the node that began it.
        Ref<Texture> texture;
        Ref<Texture> mask;
        Ref<ShaderProgram> shader;
        std::vector<Quad> quads;
        /// The upright box round each quad, and round them all.
        std::vector<Rect> boxes;
        Rect area;
        /// The box round each run of `kBoxesInRun` boxes, in order, so that a quad passes over the runs that it misses.
        std::vector<Rect> runs;
        /// Which cells of the grid over the visible area its boxes reach into: a row of bits for each row of cells.
        std::array<uint32_t, 32> cells{};
        const Node* drawer = nullptr;
        /// Whether the batch draws only what falls into `scissor`: what a scissor let through as its quads came, or a
        /// band around an opaque cover.
        bool scissored = false;
        Rect scissor;
        /// Whether it is such a band, which nothing joins.
        bool banded = false;
    };

    /// What quads must share to join one batch: their material, and the scissor that they are drawn through.
    struct Kind {
        Material material;
        bool scissored = false;
        Rect scissor;

        bool operator==(const Kind&) const = default;
    };

    /// The cells of the grid that a box reaches into: first and last column, first and last row.
    struct Cells {
        int left, right, bottom, top;
    };

    /// How many boxes of a batch one of its `runs` surrounds.
    static constexpr size_t kBoxesInRun = 16;

    /// What placing a quad into its batch needs to know of it besides its material, which a quad handed over in the
    /// next frame brings with it: with the same target and texels, it is the same.
    struct Placing {
        /// Its upright box, and the cells of the grid that the box reaches into.
        Rect box;
        Cells cells{};
        /// Whether it is an opaque quad over much of the target, which hides what lies under it.
        bool cover = false;
    };

    void submit(const Material& material, const Quad& quad);
    /// What `place` needs to know of a quad that `submit` keeps, with `box` its upright box: `low` and `high` bound its
    /// texture coordinates where it is of the default shading.
    Placing placingOf(const Material& material, const Quad& quad, const Rect& box, bool plainShading, Point low,
                      Point high);
    /// Starts the kinds and the grid of the batches, if none is collected.
    void openBatches();
    /// Forgets what the latest searches for a batch found, as batches change their places or close.
    void forgetSearches();
    /// Puts a quad into its batch.
    void place(const Material& material, const Quad& quad, const Placing& placing);
    /// Puts a quad into the batch that its search found, or into a batch begun for it where none was.
    void join(Batch* batch, const Material& material, const Quad& quad, const Placing& placing);
    /// Whether what is drawn now goes straight to the window's frame, through no scissor, stencil or shading of a
    /// pass: what may be recorded and handed over.
    bool drawsPlainly() const {
        return logging_ && drawing_ && passDepth_ == 1 && !pass_.scissored && pass_.stencilDepth == 0 &&
               !pass_.shadingReplaced && !pass_.writingStencil;
    }
    /// Adds the box of the batch's new last quad.
    static void addBox(Batch& batch, const Rect& box);
    /// Whether any quad of the batch overlaps the box.
    static bool overlapsQuads(const Batch& batch, const Rect& box);
    Batch* batchFor(const Material& material, const Rect& box, const Cells& cells);
    /// The batch that a quad of the kind joins, with `findKind` done for it.
    Batch* searchFrom(const Kind& kind, size_t end, const Rect& box, const Cells& cells);
    /// Finds the kind's place in `kinds_` and its earliest batch from `end` on that quads may join, unless the latest
    /// search found them; false where no batch of the kind has begun.
    bool findKind(const Kind& kind, size_t end);
    /// From the last batch back to `earliest`, the earliest batch that quads of the kind `key` may join and that
    /// nothing after it overlaps the box in.
    Batch* searchBack(uint32_t key, size_t earliest, const Rect& box, const Cells& cells);
    Batch& startBatch(const Material& material);
    Cells cellsOf(const Rect& box) const;
    /// Marks the cells of a box in its batch.
    static void mark(Batch& batch, const Cells& cells);
    /// Notes whether quads may still join the batch at `index`.
    void updateJoinable(size_t index);
    /// The kind of the quads that come now.
    Kind kindOf(const Material& material) const;
    /// Drops the quads of the batches up to `lastBatch` that the opaque `cover`, the last quad of that batch, hides,
    /// and tells whether it hid any.
    bool dropHiddenUnder(const Rect& cover, size_t lastBatch);
    /// Whether what comes now goes to the window's frame as it is, where an opaque quad hides what lies under it to
    /// the bit: through no scissor, stencil or shading of a pass.
    bool drawsOnWindowPlainly() const {
        return reordering_ && passDepth_ == 1 && pass_.target.framebuffer == 0 && !pass_.scissored &&
               pass_.stencilDepth == 0 && !pass_.writingStencil && !pass_.shadingReplaced;
    }
    /// Whether the quad lies under the cover that the frame before drew over it, and so is left out unplaced until
    /// that cover comes.
    bool passesUnderCover(const Rect& box);
    /// Notes an opaque cover as it comes: it answers for the quads left out under it so far, and the largest one that
    /// hid something may be found again in the next frame.
    void noteCover(const Rect& box, bool hid);
    /// Ends what was learnt of the window's frame's covers: the one that it and the frame before drew alike is looked
    /// for in the next frame.
    void learnCover();
    /// Where a quad was left out under a cover that did not come, draws the frame again from its start, walking every
    /// node and leaving nothing out under a cover yet to come.
    void drawAgainUncovered(const Pass& content);
    /// Replaces the batch of one quad with batches of it clipped to the bands around `cover`, if that is worth it.
    bool showsOnlyAround(size_t index, const Rect& cover);
    /// With the early hand-off: sends the first quad of the window's frame at once if it is an opaque `cover` over
    /// the whole window, and notes whether a later one hides much of it.
    void handOverEarly(bool cover, const Rect& box);
    void createBuffers();
    /// Binds the vertex buffer that the calls draw from, holding `quads`.
    void upload(std::span<const Quad> quads);
    /// Draws `count` quads of those uploaded, from the one at `first`.
    void drawQuads(size_t first, size_t count);
    /// Uploads the quads of the calls collected, and draws them. `scissor` is what GL lets through, if known.
    void sendCalls(std::optional<std::optional<Rect>>& scissor);
    /// Sends what has been collected. `changesPictures` where what is drawn next may show textures or uniforms
    /// changed, which leaves the kept frame out of date.
    void handOver(bool changesPictures);
    /// Draws the first `count` batches, or only what of them falls into the area `only`, or where `masked` only their
    /// quads that `maskedCover` found reaching a marked tile, and lets them go if `last`.
    void drawBatches(size_t count, const Rect* only = nullptr, bool last = true, bool masked = false);
    void dropBatches(size_t count);
    /// Draws the window's frame, whose batches are all collected, into the kept picture where it differs from the
    /// frame before, or whole into the window, and copies the picture to the window.
    void finishKeptFrame(size_t count);
    /// Draws anew, of the window's frame, what falls into `areas_`, leaving the rest of its target as it was.
    void drawAreas(size_t count);
    /// Draws anew the marked tiles through a mask of them in the stencil, each batch once.
    void drawThroughMask(size_t count, bool covered);
    /// Draws the areas in the clear colour, over what the target holds, or only into the stencil where not `showing`.
    void fillInClearColour(std::span<const Rect> areas, bool showing);
    /// Draws the areas into the stencil with that value, and in the clear colour where `clearing`.
    void drawMask(std::span<const Rect> areas, unsigned value, bool clearing);
    /// Makes the stencil hold `kLastMaskValue` on the marked tiles and 0 elsewhere, drawing only where they differ from
    /// the mask before, and leaves the scissor at `bounds`.
    void toggleMask(bool sameTarget, const Rect& bounds);
    /// Draws the window's frame into what keeps it, whole (over a target already cleared) or only in its areas.
    void drawKeptFrame(size_t count, bool whole);
    /// Where the areas would take more calls than the first `count` batches drawn whole, takes fewer and larger ones.
    void chooseAreas(size_t count);
    /// What drawing a frame's areas hands the driver: its calls, and its quads.
    struct Cover {
        size_t calls = 0;
        size_t quads = 0;
        /// In quads: a call, with the change of state before it, costs the driver about as much as 16 quads.
        size_t cost() const { return calls * 16 + quads; }
    };
    /// What drawing the first `count` batches in each of the areas hands over, whole, and through the mask of the
    /// marked tiles, made of that many rectangles.
    Cover coverOf(size_t count, std::span<const Rect> areas, size_t most = SIZE_MAX) const;
    /// The calls that drawing the first `count` batches in each of the areas takes, counted while they are `most`.
    size_t callsFor(size_t count, std::span<const Rect> areas, size_t most = SIZE_MAX) const;
    Cover wholeCover(size_t count) const;
    Cover maskedCover(size_t count, std::span<const Rect> rectangles);
    /// Leaves out of the quads that `maskedCover` found those whose every pixel in the mask's rectangles an opaque
    /// quad after them draws again, and gives how many it left out.
    size_t leaveOutHidden(size_t count, std::span<const Rect> rectangles);
    /// Whether the target of the kept frames has a stencil that can hold the mask.
    bool canMask();
    /// Blends as `blend` asks, telling GL only of a change.
    void useBlending(Blend blend);
    /// A quad of the frame's batches, and whether it is opaque over its box.
    struct FirstQuad {
        size_t batch = SIZE_MAX;
        size_t quad = SIZE_MAX;
        bool opaque = false;
    };
    /// Whether the first quad of the first `count` batches that reaches the area covers it opaquely; `known` is the
    /// latest quad so asked, which it becomes.
    bool firstCovers(size_t count, const Rect& area, FirstQuad& known) const;
    /// Whether the texture is opaque, or clear, over its part from `low` to `high`, as it answered for its present
    /// coverage.
    bool isOpaqueIn(const Texture& texture, Point low, Point high) const;
    bool isClearIn(const Texture& texture, Point low, Point high) const;
    /// Whether a box of the batch's quads shows in the area.
    static bool showsIn(const Batch& batch, const Rect& box, const Rect& area);
    /// Whether any box of the batch's quads shows in the area.
    static bool showsAnyIn(const Batch& batch, const Rect& area);
    /// Notes the areas' share of the window, and whether it is too large to be drawn anew alone.
    void noteAreasShare();
    /// Gives up keeping the frame under way: it is drawn whole into the window, from what is collected on.
    void drawFrameDirectly();
    /// Marks where what the window's frame under way has drawn differs from what the latest kept frame drew.
    void findDamage();
    /// Keeps what the window's frame under way has drawn, to compare the next one with.
    void keepDrawnQuads();
    /// Makes the kept picture of that many pixels, if it is not; false where GL cannot.
    bool makeKeptPicture(Size pixels);
    /// Copies the kept picture to the window's viewport.
    void showKeptPicture();
    /// Starts the list of what the window's frame draws, and tells whether nodes may hand over what they drew in the
    /// frame before.
    void startLog(const Target& target);
    /// Puts the listed nodes' new quads in place in the list of the frame before, `log_` still, or has each note a
    /// change where that cannot be done, unless nothing of that list may be handed over.
    void applyPatches(bool repeatable);
    /// Where a node's quads lie in the list of the frame before, by its record and those of its ancestors.
    std::optional<uint32_t> placeInLog(const Node& node) const;
    /// Draws a moved node and its descendants at its new place into the list that `capturing_` names, and tells
    /// whether each drew as many quads as its record holds.
    bool placeMoved(Node& node);
    /// Asks for the memory that finding the listed nodes' places and drawing them reads.
    void fetchClimbs();
    void applyTarget();
    void applyScissor();
    void scissorTo(const Rect& area);
    void applyStencil();

    /// What a node drew in a window's frame, as it asked for it.
    struct Submitted {
        Material material;
        const Node* drawer = nullptr;
        Quad quad;
        Placing placing;
    };
    /// What a window's frame drew, in order, as pieces of `logged_`: a node that hands over what it drew adds the
    /// pieces that held its quads in the frame before, so that they are not copied from frame to frame.
    struct Log {
        /// The quads of the frame from `from` on, up to the next piece's, lie in `logged_` from `at` on.
        struct Piece {
            uint32_t from = 0;
            uint32_t at = 0;
        };
        std::vector<Piece> pieces;
        uint32_t size = 0;

        void clear() {
            pieces.clear();
            size = 0;
        }
    };
    /// Adds to the log the `count` quads of `logged_` from `at` on.
    static void append(Log& log, uint32_t at, uint32_t count);
    /// Calls `each` with the runs of `logged_` that hold the log's quads from `from` to `to`, in order.
    template <typename Each>
    void eachRun(const Log& log, uint32_t from, uint32_t to, Each&& each);
    Submitted& logged(const Log& log, uint32_t index) { return logged_[at(log, index)]; }
    /// Where the log's quad lies in `logged_`.
    static uint32_t at(const Log& log, uint32_t index);
    /// Moves the quads of the frame before into fresh room, where what no log holds any more has taken too much.
    void compactLog();
    /// Places the quads that a node hands over, a run of one material at a time where it can.
    void placeHandedOver(std::span<const Submitted> quads);
    /// Puts the run into the batch that each of its quads would join, and tells whether that was known.
    bool placeRun(std::span<const Submitted> run);
    /// The longest run that `placeRun` places.
    static constexpr size_t kLongestRun = 1024;
    /// Puts the run's quads from `first` into the earliest batch of their kind for as long as each would join it, and
    /// tells where the first that would not lies. `box` holds every quad from `first` on that is not `under` a cover.
    size_t joinEarliest(std::span<const Submitted> run, size_t first, const std::bitset<kLongestRun>& under,
                        const Rect& box);

    bool drawing_ = false;
    int passDepth_ = 0;
    bool repeating_ = false;
    /// The recording of the node being walked, innermost first.
    const Recording* recording_ = nullptr;
    bool checkingRepeats_ = false;
    int repeatFaults_ = 0;
    size_t repeated_ = 0;
    float repeatedShare_ = 0;
    /// The window's frames are counted in steps of two, so that a change noted during a frame's walk counts as after
    /// it. A node's quads may be handed over only from the frame before, `loggedWalk_`, and while nothing since
    /// asked for every node to be drawn anew.
    static inline uint64_t walk_ = 2;
    uint64_t loggedWalk_ = 0;
    bool repeatable_ = false;
    /// Whether every node was to be drawn anew since the window's frame under way began.
    bool anew_ = false;
    /// Whether the window's frame under way lists what it draws.
    bool logging_ = false;
    /// What the window's frame under way has drawn, and the frame before, with the target that it drew on; the quads
    /// that they hold, and the room that `compactLog` moves them to.
    Log log_;
    Log lastLog_;
    std::vector<Submitted> logged_;
    std::vector<Submitted> spareLogged_;
    Target loggedTarget_;
    /// The nodes whose new quads the next window's frame puts in place, and what one of them draws now, which
    /// `submit` collects there while it is not null.
    std::vector<Ref<Node>> patches_;
    std::vector<Ref<Node>> patching_;
    std::vector<Submitted> patched_;
    std::vector<Submitted>* capturing_ = nullptr;
    /// The records of the nodes that a moved node's drawing drew anew, with the transforms that drew them, and whether
    /// each drew as many quads as before.
    struct Replaced {
        Drawn* record;
        Transform at;
    };
    std::vector<Replaced> replaced_;
    bool movedAgrees_ = true;
    /// The most quads that a moved node may have drawn, with its descendants, to be drawn anew between frames: a larger
    /// one is walked with its parent.
    static constexpr uint32_t kMostMovedQuads = 128;
    /// Where each listed node's climb through its ancestors has come, as their memory is asked for.
    std::vector<const Node*> climbing_;
    /// Counts what a record cannot replay: a scissor, stencil or shading of its own, a pass inside the frame, a flush.
    uint64_t spoils_ = 0;
    int drawCalls_ = 0;
    Transform transform_;
    PassState pass_;
    /// Those in use come first; the rest keep their storage for the next frame.
    std::vector<Batch> batches_;
    size_t batchCount_ = 0;
    /// For each batch in use, the place of its kind in `kinds_` if quads may join it, or `kClosed`.
    std::vector<uint32_t> joinable_;
    /// The kinds of the batches in use, each once.
    std::vector<Kind> kinds_;
    /// What the latest search for a batch found, which the next quad of the same kind needs not look for again while
    /// no batch has begun, closed or changed its place since: the kind's place in `kinds_`, and the earliest batch of
    /// it within reach that quads may join, as of `batchesSearched` batches (none where that is `SIZE_MAX`).
    struct Search {
        Kind kind;
        uint32_t key = 0;
        size_t batchesSearched = SIZE_MAX;
        size_t earliest = 0;
    };
    Search search_;
    /// The batch that the quad placed last joined, and its box, while the quad is still in it (else `SIZE_MAX`).
    size_t lastJoined_ = SIZE_MAX;
    Rect lastBox_;
    /// The area that the grid of cells divides: the target's, when the first batch began.
    Rect grid_;
    const Node* drawer_ = nullptr;
    DrawCallWatcher watcher_;
    bool reordering_ = true;
    bool earlyHandOff_ = false;
    /// The cover that the window's last two frames drew alike, after what it hid: while it has not come in the frame
    /// under way, a quad within it is left out, as the cover will hide it. `underCover_` is the part of it that hides
    /// any quad wholly within, a point inside its edges.
    std::optional<Rect> expectedCover_;
    std::optional<Rect> underCover_;
    /// The largest such cover of the frame under way, and of the frame before.
    std::optional<Rect> frameCover_;
    std::optional<Rect> lastFrameCover_;
    /// The box round the quads left out under the expected cover that no cover has hidden yet.
    std::optional<Rect> leftUnder_;
    /// The box of the window's first quad in this frame, if it is an opaque cover over the whole window.
    std::optional<Rect> firstCover_;
    /// Whether a cover in this frame, or in the one before, hid at least a quarter of the window of that first cover.
    bool firstCoverHidden_ = false;
    bool firstCoverWasHidden_ = false;
    Ref<Texture> white_;
    /// The blending that GL does, which it keeps from frame to frame.
    std::optional<Blend> boundBlend_;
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
    unsigned indexBuffer_ = 0;

    /// How the window's frame under way is drawn: not kept, kept where it differs from the frame before (as long as
    /// that is still to be decided), or whole into the window.
    enum class Keeping { Off, Kept, Direct };
    bool keepsFrames_ = false;
    Keeping keeping_ = Keeping::Off;
    /// Whether the frame that the window's batches are handed over for now is its last hand-over.
    bool finishing_ = false;
    bool windowKeepsPixels_ = false;
    /// Whether the kept picture, or the window where it keeps its pixels, holds what `keptQuads_` draw over the clear
    /// colour.
    bool pictureKept_ = false;
    /// Whether the latest kept frame differed from the one before in so much that it was better drawn whole into the
    /// window, as the next one is likely to be.
    bool lastDifferedMuch_ = true;
    float redrawnShare_ = 1;
    Rgba clearColor_;
    /// What the latest kept frame drew, with its clear colour and target, and what the frame under way has drawn.
    std::unique_ptr<DrawnFrame> keptQuads_;
    Rgba keptClearColor_;
    Target keptTarget_;
    std::unique_ptr<DrawnFrame> drawnQuads_;
    std::unique_ptr<FrameDamage> damage_;
    bool masksAreas_ = false;
    /// Whether the areas are drawn through a mask of the marked tiles in the stencil.
    bool masking_ = false;
    /// The bits of the window's stencil, once asked.
    int windowStencilBits_ = -1;
    /// The mask's value in the latest frame drawn through it, 0 where what the stencil holds is not known, and the
    /// target that it was drawn on.
    unsigned maskValue_ = 0;
    Target maskTarget_;
    /// Whether the stencil holds the latest mask as `toggleMask` leaves it, on `maskedTiles_` (a bit a tile, row by
    /// row); the tiles of this frame's mask, and those that differ as rectangles, kept for their storage.
    bool maskToggles_ = false;
    std::vector<uint64_t> maskedTiles_;
    std::vector<uint64_t> nowTiles_;
    std::vector<Rect> toggled_;
    struct TileRun {
        int left;
        int right;
        int bottom;
    };
    std::vector<TileRun> openRuns_;
    std::vector<TileRun> nextRuns_;
    /// Where the latest window's frame differs from the kept one, and their share of the window.
    std::vector<Rect> areas_;
    /// Other areas of the same tiles that `chooseAreas` weighs, kept for their storage.
    std::vector<Rect> otherAreas_;
    /// The areas that a batch reaches, and its quads in each, as `coverOf` counts them.
    mutable std::vector<const Rect*> reachedAreas_;
    mutable std::vector<size_t> quadsInAreas_;
    /// Textures' answers whether they are opaque, or clear, over a part, for the stamp of the coverage that gave them:
    /// the first quad of an area is mostly the same one in frame after frame, and so are the parts that the walked
    /// nodes draw. A place for each by a hash of the question.
    struct CoverAnswer {
        uint64_t stamp = 0;
        Point low;
        Point high;
        bool yes = false;
    };
    static constexpr size_t kOpaqueAnswers = 64;
    static constexpr size_t kClearAnswers = 512;
    mutable std::array<CoverAnswer, kOpaqueAnswers> opaqueAnswers_{};
    mutable std::array<CoverAnswer, kClearAnswers> clearAnswers_{};
    /// Those of the areas that the frame's first quad reaching them does not cover opaquely, which are cleared.
    std::vector<Rect> uncovered_;
    float areasShare_ = 1;
    std::vector<Quad> someQuads_;
    /// The quads of each batch that reach a marked tile, by their place in it, as the mask's cover found them: those
    /// of the batch `i` from `reachingFrom_[i]` to `reachingFrom_[i + 1]`.
    std::vector<uint32_t> reachingQuads_;
    std::vector<size_t> reachingFrom_;
    /// A quad found reaching a marked tile that replaces to the bit the pixels whose centres lie from `low` to `high`:
    /// its place among those found, and those corners, cut to its batch's scissor; and the corners of the box round it
    /// and those found after it.
    struct Hiding {
        size_t at;
        Point low;
        Point high;
        Point allLow;
        Point allHigh;
    };
    std::vector<Hiding> hiding_;
    /// The least width and height, in pixels, of a quad that `leaveOutHidden` asks whether it hides those before it:
    /// what hides others in these frames is a panel, and a smaller quad is seldom worth the asking.
    static constexpr float kHidingSide = 32;
    struct KeptPicture {
        unsigned framebuffer = 0;
        unsigned texture = 0;
        unsigned stencil = 0;
        Size pixels;
        bool turnedOver = false;
    };
    KeptPicture picture_;
    Ref<ShaderProgram> copying_;
};

}  // namespace engine
