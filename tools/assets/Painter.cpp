/*
 * Renders a picture recipe by painting its layers one over another with cairo. Each layer's art is
 * first drawn on a blank image of its own, then recoloured if needed, and only then merged with
 * its outline and opacity. SVG text goes through librsvg, emoji come as bitmaps from FreeType, and
 * a nested picture runs through the same painting again at the size it needs. The emoji font is
 * the one object shared between calls, and a mutex guards it.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>

#include <ft2build.h>
#include <librsvg/rsvg.h>
#include FT_FREETYPE_H

namespace assets {
namespace {

constexpr Color kOutlineColor{0.14, 0.08, 0.04};

class EmojiFont {
public:
    EmojiFont() {
        // FreeType returns 0 on success, so the chain stops at the first call that fails. Size 0
        // selects the first of the font's fixed bitmap sizes.
        if (FT_Init_FreeType(&library_) || FT_New_Face(library_, VORN_EMOJI_FONT, 0, &face_) ||
            FT_Select_Size(face_, 0)) {
            throw std::runtime_error("cannot open " VORN_EMOJI_FONT);
        }
    }
    EmojiFont(const EmojiFont&) = delete;
    // Closing the library also frees the face that was opened from it.
    ~EmojiFont() { FT_Done_FreeType(library_); }

    Image load(Glyph glyph, const Place& place) {
        // The face has a single glyph slot that the next load overwrites, so the lock must last
        // until the pixels are copied.
        const std::lock_guard lock(mutex_);
        const FT_UInt index = FT_Get_Char_Index(face_, glyph.code);
        if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_COLOR) ||
            face_->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) {
            throw SourceError(place, "the emoji font has no such character");
        }
        const FT_Bitmap& bitmap = face_->glyph->bitmap;
        Image image(bitmap.width, bitmap.rows);
        for (int y = 0; y < image.height; ++y) {
            // Copied row by row because the font's pitch may differ from the width of the image's
            // rows.
            std::memcpy(&image.at(0, y), bitmap.buffer + y * bitmap.pitch, image.width * sizeof(uint32_t));
        }
        return image;
    }

private:
    std::mutex mutex_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

Image paintAt(const Picture& picture, Size size);

// Expects the canvas origin where the middle of the image should go, and offsets the image by half
// its size after scaling. Takes the image by value, so its pixels live until the function returns.
void drawImage(cairo_t* canvas, Image image, double scaleX, double scaleY) {
    cairo_scale(canvas, scaleX, scaleY);
    cairo_set_source_surface(canvas, cairo_get_target(image.canvas().get()), -image.width / 2.0, -image.height / 2.0);
    cairo_paint(canvas);
    cairo_set_source_rgb(canvas, 0, 0, 0);  // Lets go of the pixels before they are freed.
}

void drawSvg(Image& image, const Svg& svg, double width, double height, const Place& place) {
    GError* error = nullptr;
    const auto* bytes = reinterpret_cast<const guint8*>(svg.text.data());
    if (RsvgHandle* handle = rsvg_handle_new_from_data(bytes, svg.text.size(), &error)) {
        // Centres the art: a width of 32 in an image 64 wide starts at x = 16.
        const RsvgRectangle viewport{(image.width - width) / 2, (image.height - height) / 2, width, height};
        rsvg_handle_render_document(handle, image.canvas().get(), &viewport, &error);
        g_object_unref(handle);
    }
    // Loading and rendering report through the same pointer, so one check serves both. The message
    // is copied before the error that owns it is freed.
    if (error) {
        const std::string message = error->message;
        g_error_free(error);
        throw SourceError(place, "bad SVG: " + message);
    }
}

void drawArt(Image& image, const Layer& layer, const Place& place) {
    const Canvas canvas = image.canvas();
    const double width = image.width * layer.scale;
    const double height = image.height * layer.scale;
    // Cairo's y grows downwards while a layer's y grows upwards, hence the minus: y = 0.25 in a
    // height of 64 gives 16. Cairo applies the last transformation to the art first, so it is
    // flipped, then turned, then moved, and a flipped layer still turns clockwise.
    cairo_translate(canvas.get(), image.width * (0.5 + layer.x), image.height * (0.5 - layer.y));
    cairo_rotate(canvas.get(), layer.rotate * std::numbers::pi / 180);
    cairo_scale(canvas.get(), layer.flip ? -1 : 1, 1);

    if (const auto* svg = std::get_if<Svg>(&layer.art)) {
        // librsvg cannot draw onto a turned canvas, so the art is drawn upright first.
        Image upright(image.width, image.height);
        drawSvg(upright, *svg, width, height, place);
        drawImage(canvas.get(), std::move(upright), 1, 1);
    } else if (const auto* glyph = std::get_if<Glyph>(&layer.art)) {
        // Opened at the first glyph. The language makes this initialisation happen once even when
        // several threads arrive together.
        static EmojiFont font;
        Image bitmap = font.load(*glyph, place);
        // Leaves 1.5 outline widths on each side. A 64 by 64 layer with an outline of 1 has room
        // for 61, and the bitmap's shorter side is scaled to that.
        const double room = std::max(1.0, std::min(width, height) - 3 * layer.outline);
        const double scale = room / std::min(bitmap.width, bitmap.height);
        drawImage(canvas.get(), std::move(bitmap), scale, scale);
    } else {
        const Picture& nested = *std::get<std::shared_ptr<const Picture>>(layer.art);
        // The smaller ratio keeps the proportions: a 120x48 picture in a 60x60 space becomes
        // 60x24. Outline widths inside it are not scaled along.
        const double fit = std::min(width / nested.size.width, height / nested.size.height);
        const auto fitted = [fit](int side) { return std::max(1, static_cast<int>(std::lround(side * fit))); };
        drawImage(canvas.get(), paintAt(nested, {fitted(nested.size.width), fitted(nested.size.height)}), 1, 1);
    }
}

void recolor(Image& image, const Layer& layer) {
    constexpr double kMidTone = 0.6;
    for (uint32_t& pixel : image.pixels) {
        const double alpha = pixel >> 24;
        if (alpha == 0) {
            continue;
        }
        // Stored channels are already multiplied by alpha, so dividing restores the true colour.
        // Fully transparent pixels were skipped above, as they would divide by zero.
        Color color{(pixel >> 16 & 0xff) / alpha, (pixel >> 8 & 0xff) / alpha, (pixel & 0xff) / alpha};
        const double light = 0.299 * color.r + 0.587 * color.g + 0.114 * color.b;
        if (layer.tint) {
            // A lightness of 0.6 gives the tint itself, 0 gives -1, the darkest shade, and 1 gives
            // about 0.77, so white keeps a trace of the tint.
            color = layer.tint->shaded((light - kMidTone) / (light > kMidTone ? 1.3 * (1 - kMidTone) : kMidTone));
        }
        const auto channel = [&](double value) {
            // Saturation 0 gives grey and values above 1 push the colour beyond its own, hence the
            // clamp. Multiplying by alpha restores the stored form.
            return static_cast<uint32_t>(std::clamp(std::lerp(light, value, layer.saturation), 0.0, 1.0) * alpha);
        };
        pixel = (pixel & 0xff000000) | channel(color.r) << 16 | channel(color.g) << 8 | channel(color.b);
    }
}

void drawOutline(cairo_t* canvas, cairo_surface_t* shape, double width) {
    constexpr int kDirections = 8;
    cairo_set_source_rgba(canvas, 0, 0, 0, 0.3);
    // The shadow is the layer's silhouette moved right and further down. The edge is the same
    // silhouette stamped in eight directions around the art.
    cairo_mask_surface(canvas, shape, width * 0.6, width * 2);
    cairo_set_source_rgba(canvas, kOutlineColor.r, kOutlineColor.g, kOutlineColor.b, 0.55);
    for (int i = 0; i < kDirections; ++i) {
        const double angle = 2 * std::numbers::pi * i / kDirections;
        cairo_mask_surface(canvas, shape, width * std::cos(angle), width * std::sin(angle));
    }
}

Image paintAt(const Picture& picture, Size size) {
    Image image(size.width, size.height);
    const Canvas canvas = image.canvas();
    for (const Layer& layer : picture.layers) {
        Image art(size.width, size.height);
        drawArt(art, layer, picture.place);
        if (layer.tint || layer.saturation != 1) {
            recolor(art, layer);
        }
        const Canvas source = art.canvas();
        // Outline and art are joined in a group first, so the opacity applies once to the result.
        // Otherwise the outline would show through half-transparent art.
        cairo_push_group(canvas.get());
        if (layer.outline > 0) {
            drawOutline(canvas.get(), cairo_get_target(source.get()), layer.outline);
        }
        cairo_set_source_surface(canvas.get(), cairo_get_target(source.get()), 0, 0);
        cairo_paint(canvas.get());
        cairo_pop_group_to_source(canvas.get());
        cairo_paint_with_alpha(canvas.get(), layer.opacity);
    }
    return image;
}

}  // namespace

Image paint(const Picture& picture) {
    return paintAt(picture, picture.size);
}

}  // namespace assets
