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

FT_Pos toFixed(float pixels) {
    return std::lround(pixels * 64);
}

void growOutline(FT_Library library, FT_Glyph& glyph, float pixels) {
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(library, &stroker) != 0) {
        return;
    }
    FT_Stroker_Set(stroker, toFixed(pixels), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    FT_Glyph_StrokeBorder(&glyph, stroker, /*inside=*/false, /*destroy=*/true);
    FT_Stroker_Done(stroker);
}

}  // namespace

std::unique_ptr<FontFace> FontFace::open(const std::string& path) {
    auto font = std::make_unique<FontFace>();
    if (FT_Init_FreeType(&font->library_) != 0 || FT_New_Face(font->library_, path.c_str(), 0, &font->face_) != 0 ||
        !FT_IS_SCALABLE(font->face_)) {
        return nullptr;
    }
    return font;
}

FontFace::~FontFace() {
    if (library_) {
        FT_Done_FreeType(library_);
    }
}

const FontFace::Metrics& FontFace::metrics(char32_t code) {
    auto [entry, isNew] = metrics_.try_emplace(code);
    if (isNew) {
        entry->second.index = FT_Get_Char_Index(face_, code);
        if (FT_Load_Glyph(face_, entry->second.index, FT_LOAD_NO_SCALE) == 0) {
            entry->second.advance = static_cast<float>(face_->glyph->advance.x) / face_->units_per_EM;
        }
    }
    return entry->second;
}

void FontFace::addFallback(FontFace* fallback) {
    if (fallback && fallback != this && std::find(fallbacks_.begin(), fallbacks_.end(), fallback) == fallbacks_.end()) {
        fallbacks_.push_back(fallback);
    }
}

FontFace& FontFace::holder(char32_t code) {
    if (metrics(code).index != 0) {
        return *this;
    }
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
    return static_cast<float>(-face_->descender) / face_->units_per_EM;
}

GlyphBitmap FontFace::rasterize(char32_t code, float pixelSize, float shift, float grow) {
    return holder(code).rasterizeOwn(code, pixelSize, shift, grow);
}

GlyphBitmap FontFace::rasterizeOwn(char32_t code, float pixelSize, float shift, float grow) {
    const unsigned index = metrics(code).index;
    FT_Glyph glyph = nullptr;
    // Light hinting sharpens horizontal edges only and leaves the widths that the layout measured.
    if (FT_Set_Char_Size(face_, 0, toFixed(pixelSize), 72, 72) != 0 ||
        FT_Load_Glyph(face_, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Get_Glyph(face_->glyph, &glyph) != 0) {
        return {};
    }
    if (grow > 0) {
        growOutline(library_, glyph, grow);
    }

    GlyphBitmap result;
    FT_Vector origin{toFixed(shift), 0};
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, &origin, /*destroy=*/true) == 0) {
        const auto* rendered = reinterpret_cast<FT_BitmapGlyph>(glyph);
        const FT_Bitmap& bitmap = rendered->bitmap;
        result = {rendered->left, rendered->top, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), {}};
        for (int row = 0; row < result.height; ++row) {
            const std::uint8_t* first = bitmap.buffer + row * bitmap.pitch;
            result.coverage.insert(result.coverage.end(), first, first + result.width);
        }
    }
    FT_Done_Glyph(glyph);
    return result;
}

}  // namespace engine
