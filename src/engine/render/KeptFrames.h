#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/AreaMask.h"
#include "engine/render/Quad.h"

namespace engine {

class Batches;
struct Batch;
class Covers;
class DrawnFrame;
class DriverQueue;
class FrameDamage;

/// Keeps the window's frames: a frame draws anew only the tiles where its quads differ from the frame before's, into
/// the window where it keeps its pixels or else into a picture of its own that it copies to the window, as a few
/// areas through scissors or through a mask of the tiles in the stencil, whichever hands the driver less.
///
/// Owns what the latest kept frame drew and what the frame under way draws, the damage between them, the areas, the
/// mask and the kept picture. It is handed the batches of each hand-over of a window's frame, and at the frame's last
/// one draws them with the driver's queue, in the pass that it may point at its picture while it draws.
class KeptFrames {
public:
    KeptFrames();
    ~KeptFrames();

    void setKeeping(bool keeping) { keepsFrames_ = keeping; }
    void setMasking(bool masking) { masksAreas_ = masking; }
    void setWindowKeepsPixels(bool keeps) { windowKeepsPixels_ = keeps; }
    float redrawnShare() const { return redrawnShare_; }

    /// Starts a window's frame of that clear colour, which is kept where `keepable`: drawn with quads that may join
    /// earlier batches, unwatched, and over a target that it clears.
    void startFrame(bool keepable, Rgba clearColor);
    /// Ends a window's frame, whose quads, where it was drawn whole from its start, still tell the next one whether it
    /// had better be kept.
    void endFrame(const PassState& pass);
    /// Whether the window's frame under way is kept, as long as that is still to be decided.
    bool isKeeping() const { return keeping_ == Keeping::Kept; }
    /// Whether it is kept or drawn whole into the window by choice.
    bool isOn() const { return keeping_ != Keeping::Off; }
    /// Whether an opaque ground over the whole window may go to GL at once: where the frame is likely to differ
    /// little from the one before, it is better drawn only where it differs.
    bool allowsEarlyHandOff() const { return keeping_ != Keeping::Kept || lastDifferedMuch_; }
    /// The premultiplied clear colour of the window's frame under way.
    Rgba clearColor() const { return clearColor_; }

    /// Gives up keeping the frame under way: it is drawn whole into the window, from what is collected on.
    void drawDirectly(const PassState& pass);
    /// What is drawn next may show textures or uniforms changed, which leaves the kept frame out of date.
    void forgetPicture() { pictureKept_ = false; }
    /// A stencil shaped what the frame shows, and the stencil no longer holds the mask.
    void noteStencil();
    /// The frame is drawn again from its start: what it drew so far is forgotten, and the window cleared.
    void restart(const PassState& pass);
    /// Notes what a hand-over of the window's frame draws.
    void noteDrawn(std::span<const Batch> batches);
    /// Draws the window's frame, whose `count` batches are all collected, into the kept picture where it differs from
    /// the frame before, or whole into the window, copies the picture to the window, and lets the batches go.
    void finish(Batches& batches, size_t count, PassState& pass, DriverQueue& queue, const Covers& covers);

private:
    /// Marks where what the window's frame under way has drawn differs from what the latest kept frame drew.
    void findDamage(const RenderTarget& target);
    /// Notes the areas' share of the window, and whether it is too large to be drawn anew alone.
    void noteAreasShare(const RenderTarget& target);
    /// Keeps what the window's frame under way has drawn, to compare the next one with.
    void keepDrawnQuads(const RenderTarget& target);
    /// Makes the kept picture of that many pixels, if it is not; false where GL cannot.
    bool makeKeptPicture(Size pixels);
    /// Copies the kept picture to the window's viewport.
    void showKeptPicture(DriverQueue& queue);
    /// Draws the window's frame into what keeps it, whole (over a target already cleared) or only in its areas.
    void drawKeptFrame(Batches& batches, size_t count, bool whole, const PassState& pass, DriverQueue& queue,
                       const Covers& covers);
    /// Draws anew, of the window's frame, what falls into `areas_`, leaving the rest of its target as it was.
    void drawAreas(Batches& batches, size_t count, const PassState& pass, DriverQueue& queue, const Covers& covers);
    /// Where the areas would take more calls than the batches drawn whole, takes fewer and larger ones; and where the
    /// mask hands the driver less, the marked tiles.
    void chooseAreas(std::span<const Batch> batches, const PassState& pass, const Covers& covers);
    /// A quad of the frame's batches, and whether it is opaque over its box.
    struct FirstQuad {
        size_t batch = SIZE_MAX;
        size_t quad = SIZE_MAX;
        bool opaque = false;
    };
    /// Whether the first quad of the batches that reaches the area covers it opaquely; `known` is the latest quad so
    /// asked, which it becomes.
    static bool firstCovers(std::span<const Batch> batches, const Rect& area, FirstQuad& known, const Covers& covers);
    /// What drawing the batches in each of the areas hands over, counted while it costs `most`.
    CallCost coverOf(std::span<const Batch> batches, std::span<const Rect> areas, size_t most = SIZE_MAX) const;
    /// The calls that drawing the batches in each of the areas takes, counted while they are `most`.
    static size_t callsFor(std::span<const Batch> batches, std::span<const Rect> areas, size_t most = SIZE_MAX);
    static CallCost wholeCover(std::span<const Batch> batches);
    /// Whether the target of the kept frames has a stencil that can hold the mask.
    bool canMask();

    /// How the window's frame under way is drawn: not kept, kept where it differs from the frame before (as long as
    /// that is still to be decided), or whole into the window.
    enum class Keeping { Off, Kept, Direct };
    bool keepsFrames_ = false;
    Keeping keeping_ = Keeping::Off;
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
    RenderTarget keptTarget_;
    std::unique_ptr<DrawnFrame> drawnQuads_;
    std::unique_ptr<FrameDamage> damage_;
    bool masksAreas_ = false;
    /// Whether the areas are drawn through a mask of the marked tiles in the stencil.
    bool masking_ = false;
    /// The bits of the window's stencil, once asked.
    int windowStencilBits_ = -1;
    AreaMask mask_;
    /// Where the latest window's frame differs from the kept one, and their share of the window.
    std::vector<Rect> areas_;
    /// Other areas of the same tiles that `chooseAreas` weighs, kept for their storage.
    std::vector<Rect> otherAreas_;
    /// The areas that a batch reaches, and its quads in each, as `coverOf` counts them.
    mutable std::vector<const Rect*> reachedAreas_;
    mutable std::vector<size_t> quadsInAreas_;
    /// Those of the areas that the frame's first quad reaching them does not cover opaquely, which are cleared.
    std::vector<Rect> uncovered_;
    float areasShare_ = 1;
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
