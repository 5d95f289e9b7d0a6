/*
 * Opens a font with FreeType, measures its characters in ems, and renders them to coverage
 * bitmaps. Each public question about a character goes through `holder`, which settles on this
 * face or a fallback, and the glyph index is then taken from that face's own metrics. Rendering
 * takes a sized and grown outline from a bounded store and moves it by the fraction of a pixel
 * asked for. Lookups fill the tables and change the FreeType face's size, so even measuring
 * modifies the object.
 */
#include "engine/text/FontFace.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

namespace engine {
namespace {

/// The outlines that a face keeps at most: the figures and letters of a few sizes that move on a screen.
constexpr size_t kOutlinesKept = 256;

// FreeType's 26.6 fixed point counts 64ths of a pixel: 12.5 pixels become 800, and a quarter of a
// pixel becomes 16.
FT_Pos toFixed(float pixels) {
    return std::lround(pixels * 64);
}

}  // namespace

std::unique_ptr<FontFace> FontFace::open(const std::string& path) {
    auto font = std::make_unique<FontFace>();
    if (FT_Init_FreeType(&font->library_) != 0 || FT_New_Face(font->library_, path.c_str(), 0, &font->face_) != 0 ||
        !FT_IS_SCALABLE(font->face_)) {
        // The destructor releases whatever was opened before the step that failed.
        return nullptr;
    }
    return font;
}

FontFace::~FontFace() {
    for (const auto& [key, glyph] : outlines_) {
        FT_Done_Glyph(glyph);
    }
    if (stroker_) {
        FT_Stroker_Done(stroker_);
    }
    // This closes the face as well, so `face_` has no call of its own. The glyphs and the stroker
    // go first, as they belong to the library.
    if (library_) {
        FT_Done_FreeType(library_);
    }
}

const FontFace::Metrics& FontFace::metrics(char32_t code) {
    if (code < kTabled) {
        Metrics& entry = tabledMetrics_[code];
        // A flag apart from the entry is needed because index 0 is also a valid answer: the face
        // lacks the character.
        if (!measured_[code]) {
            measured_[code] = true;
            measure(code, entry);
        }
        return entry;
    }
    // References into an unordered_map survive its growth, so an entry handed out earlier stays
    // good.
    auto [entry, isNew] = metrics_.try_emplace(code);
    if (isNew) {
        measure(code, entry->second);
    }
    return entry->second;
}

void FontFace::measure(char32_t code, Metrics& metrics) {
    metrics.index = FT_Get_Char_Index(face_, code);
    // Unscaled, the advance comes in font units: 1024 in a face of 2048 units per em gives 0.5. If
    // loading fails, the advance stays 0 and is not tried again.
    if (FT_Load_Glyph(face_, metrics.index, FT_LOAD_NO_SCALE) == 0) {
        metrics.advance = static_cast<float>(face_->glyph->advance.x) / face_->units_per_EM;
    }
}

void FontFace::addFallback(FontFace* fallback) {
    if (fallback && fallback != this && std::find(fallbacks_.begin(), fallbacks_.end(), fallback) == fallbacks_.end()) {
        fallbacks_.push_back(fallback);
        // A character settled on this face for want of a better one may be in the new fallback.
        tabledHolders_.fill(nullptr);
    }
}

FontFace& FontFace::holder(char32_t code) {
    if (code >= kTabled) {
        return findHolder(code);
    }
    FontFace*& known = tabledHolders_[code];
    if (!known) {
        known = &findHolder(code);
    }
    return *known;
}

FontFace& FontFace::findHolder(char32_t code) {
    if (metrics(code).index != 0) {
        return *this;
    }
    // Only the fallback's own glyphs are asked for, not its fallbacks, so two faces may name each
    // other without endless recursion.
    for (FontFace* fallback : fallbacks_) {
        if (fallback->metrics(code).index != 0) {
            return *fallback;
        }
    }
    return *this;
}

bool FontFace::canDraw(char32_t code) {
    FontFace& face = holder(code);
    return face.metrics(code).index != 0;
}

float FontFace::advance(char32_t code) {
    return holder(code).metrics(code).advance;
}

float FontFace::kerning(char32_t left, char32_t right) {
    // A kerning table knows only its own face's glyph indices, so a pair with a borrowed letter
    // gets none.
    if (&holder(left) != this || &holder(right) != this) {
        return 0;
    }
    FT_Vector distance{};
    FT_Get_Kerning(face_, metrics(left).index, metrics(right).index, FT_KERNING_UNSCALED, &distance);
    return static_cast<float>(distance.x) / face_->units_per_EM;
}

float FontFace::ascent() const {
    return static_cast<float>(face_->ascender) / face_->units_per_EM;
}

float FontFace::descent() const {
    // FreeType gives the descender as negative below the baseline; the sign is turned so that -400
    // of 2000 units reads as 0.2.
    return static_cast<float>(-face_->descender) / face_->units_per_EM;
}

GlyphBitmap FontFace::rasterize(char32_t code, float pixelSize, float shift, float grow) {
    return holder(code).rasterizeOwn(code, pixelSize, shift, grow);
}

GlyphBitmap FontFace::rasterizeOwn(char32_t code, float pixelSize, float shift, float grow) {
    const FT_Glyph kept = outline(metrics(code).index, toFixed(pixelSize), grow > 0 ? toFixed(grow) : 0);
    if (!kept) {
        return {};
    }
    // Rendering replaces this handle by the bitmap's, and moves the kept outline back where it was.
    FT_Glyph glyph = kept;
    GlyphBitmap result;
    FT_Vector origin{toFixed(shift), 0};
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, &origin, /*destroy=*/false) == 0) {
        const auto* rendered = reinterpret_cast<FT_BitmapGlyph>(glyph);
        const FT_Bitmap& bitmap = rendered->bitmap;
        result = {rendered->left, rendered->top, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), {}};
        result.coverage.resize(static_cast<size_t>(result.width) * result.height);
        for (int row = 0; row < result.height; ++row) {
            // Rows are copied one at a time because the pitch, the step between them, may exceed
            // the width.
            std::copy_n(bitmap.buffer + row * bitmap.pitch, result.width, &result.coverage[row * result.width]);
        }
    }
    // If rendering failed, the handle is still the kept outline, which `outlines_` owns and which
    // must not be freed here.
    if (glyph != kept) {
        FT_Done_Glyph(glyph);
    }
    return result;
}

FT_Glyph FontFace::outline(unsigned index, FT_Pos size, FT_Pos grow) {
    const uint64_t key =
        uint64_t{index} << 32 | static_cast<uint64_t>(size & 0xffff) << 16 | static_cast<uint64_t>(grow & 0xffff);
    if (const auto kept = outlines_.find(key); kept != outlines_.end()) {
        return kept->second;
    }
    FT_Glyph glyph = nullptr;
    // Light hinting sharpens horizontal edges only and leaves the widths that the layout measured.
    if (FT_Set_Char_Size(face_, 0, size, 72, 72) != 0 ||
        FT_Load_Glyph(face_, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Get_Glyph(face_->glyph, &glyph) != 0) {
        return nullptr;
    }
    // The stroker is made at the first growth and then reused. The outer border takes the place of
    // the plain outline, which is freed.
    if (grow > 0 && (stroker_ || FT_Stroker_New(library_, &stroker_) == 0)) {
        FT_Stroker_Set(stroker_, grow, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        FT_Glyph_StrokeBorder(&glyph, stroker_, /*inside=*/false, /*destroy=*/true);
    }
    // Room is made before the new outline goes in, so the one returned is never the one dropped.
    // It may be freed by a later call, so callers must not hold on to it.
    if (outlines_.size() == kOutlinesKept) {
        FT_Done_Glyph(outlines_.at(outlinesInOrder_.front()));
        outlines_.erase(outlinesInOrder_.front());
        outlinesInOrder_.pop_front();
    }
    outlines_.emplace(key, glyph);
    outlinesInOrder_.push_back(key);
    return glyph;
}

}  // namespace engine
