#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class FontFace;
class Texture;
struct GlyphBitmap;

/// A white glyph in the atlas. Valid until the next lookup, which may move it to a taller page or start the atlas
/// afresh: quads drawn from it before then hold their texture until they go out, and the renderer is told to hand
/// none of the frame before's over again.
struct Glyph {
    Texture* texture = nullptr;  ///< Null when there is nothing to draw.
    Rect area;                   ///< In pixels from the pen.
    Rect uv;
};

/// The glyphs of all fonts and sizes, rasterised when first drawn and packed into a bounded number of textures.
class GlyphAtlas {
public:
    static GlyphAtlas& instance();

    /// The steps of a pixel to which sizes, growths and a glyph's shift within its pixel are rounded.
    static constexpr int kStepsPerPixel = 4;

    /// The glyphs of one face at one size and growth, which a label asks for letter by letter: those are rounded once
    /// for all of them.
    struct Run {
        FontFace* face;
        uint16_t size;
        uint8_t grow;
    };

    /// The arguments are those of `FontFace::rasterize`, and are rounded to steps too fine to see.
    static Run run(FontFace& face, float pixelSize, float grow);
    Glyph glyph(const Run& run, char32_t code, float shift);
    /// Drops every page and glyph, as when the pages are all full: the next glyph starts a page of a few rows.
    void startAfresh();

private:
    struct Key {
        const FontFace* face = nullptr;
        char32_t code = 0;
        uint16_t size = 0;
        uint8_t shift = 0;
        uint8_t grow = 0;

        bool operator==(const Key&) const = default;
    };

public:
    /// The glyphs of one letter that a label found at each fraction of a pixel, kept where it asks for them the next
    /// time it draws, as one that moves by parts of a pixel asks for another fraction in most frames: those are
    /// answered from it, without the table, while the atlas has moved and dropped no glyph since.
    class Kept {
        friend class GlyphAtlas;
        Key key;  ///< Its shift aside.
        uint32_t generation = 0;
        uint8_t known = 0;  ///< A bit for each shift.
        std::array<Glyph, kStepsPerPixel> glyphs;
    };
    /// The same as the other, answered from `kept` where that holds the glyph, and else kept there.
    Glyph glyph(const Run& run, char32_t code, float shift, Kept& kept);

private:
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    /// A row of glyphs of about one height on the newest page.
    struct Shelf {
        int top;
        int height;
        int used;
    };
    /// A page starts a few rows high and doubles as its shelves need.
    struct Page {
        Ref<Texture> texture;
        /// The coverage of its texels, row by row, while it can still grow: GL does not hand back the texels of a grey
        /// and alpha texture, and a taller one starts empty.
        std::vector<uint8_t> coverage;
    };

    Glyph store(const GlyphBitmap& bitmap);
    Shelf& shelfFor(int width, int height);
    /// Makes the newest page at least `rows` high.
    void grow(int rows);
    Glyph find(FontFace& face, const Key& key);

    std::unordered_map<Key, Glyph, KeyHash> glyphs_;
    std::vector<Page> pages_;
    std::vector<Shelf> shelves_;
    /// Moves on whenever a glyph moves to another page or is dropped, so that what was kept before no longer holds.
    uint32_t generation_ = 1;
};

}  // namespace engine
