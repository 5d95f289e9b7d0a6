#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Renderer;
class Text;
class Texture;

/// What a label's pixels depend on besides its text, its font and their layout.
struct LabelLook {
    float scale = 0;    ///< Pixels per point, upwards.
    float stretch = 1;  ///< How much wider than high a pixel is.
    Point subpixel;     ///< Where the label's origin lies within its pixel.
    Rgba letters;       ///< Premultiplied.
    uint8_t shadow = 0;
    uint8_t rim = 0;
    Color rimColor = kBlack;

    bool operator==(const LabelLook&) const = default;
};

/// Labels that stay as they are, each composed once, shadow, rim and letters, into one texture, and drawn from there
/// as one quad: the labels on the page then go out in one draw call, where glyph by glyph each letter took three
/// quads. A label that changes gives up its place. The page grows taller as labels need room, up to a bound, and keeps
/// what it holds; a label for which there is no room is drawn glyph by glyph.
class LabelPage {
public:
    /// A label is composed once it has looked alike in this many frames in a row, so that one that changes every few
    /// frames, as what moves with an animation does, keeps being drawn glyph by glyph.
    static constexpr uint64_t kSteadyFrames = 8;

    struct Place;

    /// A label's claim on a place, or on being woken to take one. A copy holds neither, and both end when the holder
    /// goes.
    class Hold {
    public:
        Hold() = default;
        Hold(const Hold&) {}
        Hold& operator=(const Hold&);
        ~Hold();

    private:
        friend LabelPage;
        /// Into the page's places, which keep their addresses until they are freed.
        Place* place_ = nullptr;
        bool waking_ = false;
    };

    struct Place {
        const Text* text = nullptr;
        LabelLook look;
        /// The rectangle of the label's pixels that the place holds, from the pixel in which its origin lies.
        Rect pixels;
        /// The place's upper left texel.
        int left = 0;
        int top = 0;
        /// The frame in which the place was taken: it is composed in a later one, so that every pass of one frame
        /// draws the label alike.
        uint64_t frame = 0;
        bool composed = false;
    };

    /// Draws `text` as `place` asks, with its pixels moved by `offset` into the page's pixels.
    using Painting = std::function<void(const Text& text, const Place& place, Point offset)>;

    static LabelPage& instance();

    /// The holder's place, composed or waiting to be, or null.
    const Place* find(const Hold& hold) const;
    /// A place for `text` as it looks in `frame`, to be composed by `composeWaiting` in a later frame, in place of any
    /// that the holder had. False when the label is too large for the page or the page has no room left.
    bool reserve(Hold& hold, const Text& text, const LabelLook& look, const Rect& pixels, uint64_t frame);
    void release(Hold& hold);

    /// Has the holder's label, which is to take a place once it has looked alike long enough, note a change before
    /// the window's frame `frame`, in which it will have: until then it draws alike, and may hand over what it drew.
    /// In place of any frame told before.
    void wakeIn(Hold& hold, Text& text, uint64_t frame);
    void cancelWake(Hold& hold) {
        if (hold.waking_) {
            forgetWake(hold);
        }
    }
    /// Calls `wake(text)` for each label whose frame to be woken in has come by `frame`, and forgets them.
    template <class Wake>
    void wakeDue(uint64_t frame, Wake&& wake) {
        if (wakes_.empty() || frame < firstWake_) {
            return;
        }
        firstWake_ = UINT64_MAX;
        std::erase_if(wakes_, [&](const Waking& waking) {
            if (waking.frame > frame) {
                firstWake_ = std::min(firstWake_, waking.frame);
                return false;
            }
            waking.hold->waking_ = false;
            wake(*waking.text);
            return true;
        });
    }

    bool hasWaiting() const { return !waiting_.empty(); }
    /// Composes the places taken before `frame` that wait, in one pass over the page, outside whatever pass draws now.
    /// Called outside any pass, it leaves the window's kept frame as it is, as no quad of that frame drew from a place
    /// that waits; unless it writes where a label that gave up its place may have been drawn from in that frame.
    void composeWaiting(Renderer& renderer, uint64_t frame, const Painting& paint);

    /// Null until something is composed.
    Texture* texture() const { return texture_.get(); }
    /// Of the whole page, in texels.
    int width() const;
    int height() const { return height_; }
    /// The place's part of the texture, its origin at the upper left.
    Rect uv(const Place& place) const;
    size_t placeCount() const { return places_.size(); }

private:
    struct Slot {
        int left;
        int width;
        bool used;
    };
    /// A row of places of one height.
    struct Shelf {
        int top;
        int height;
        std::vector<Slot> slots;  ///< From the left, without gaps.
        int end = 0;
    };

    LabelPage() = default;
    /// The left edge of a free slot of the shelf that is at least `width` wide, taken, or -1.
    static int takeSlot(Shelf& shelf, int width, int pageWidth);
    static void freeSlot(Shelf& shelf, int left);
    bool place(Place& place, int width, int height);
    void growPage();
    void makeTexture();
    /// The texels to clear before the places are composed, each a rectangle of one or more of them.
    std::vector<Rect> clearsFor(const std::vector<Place*>& ready) const;
    /// Whether a place that waits lies where a composed label's place lay until the window's latest frame.
    bool overwritesShown(const std::vector<Place*>& ready);
    void forgetFreedBefore(uint64_t stamp);
    void forgetWake(Hold& hold);

    /// Where a composed label's place was freed, and the stamp of changes then: until the next window's frame begins,
    /// the frame before may have drawn from it.
    struct Freed {
        Rect texels;
        uint64_t stamp;
    };

    std::unordered_map<const Hold*, Place> places_;
    std::vector<const Hold*> waiting_;
    /// Labels to be woken, and the earliest frame of theirs.
    struct Waking {
        Hold* hold;
        Text* text;
        uint64_t frame;
    };
    std::vector<Waking> wakes_;
    uint64_t firstWake_ = UINT64_MAX;
    std::vector<Shelf> shelves_;
    std::vector<Freed> freed_;
    int height_ = 0;
    /// The texels from this row down have held nothing since the page's first texture was made.
    int cleanFrom_ = 0;
    Ref<Texture> texture_;
    unsigned framebuffer_ = 0;
    /// As many clear texels as the largest place cleared so far.
    std::vector<uint8_t> clearTexels_;
};

}  // namespace engine
