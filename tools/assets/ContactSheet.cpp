/*
 * Lays out captioned pictures from left to right in rows, then paints them onto one sheet. The
 * layout pass comes first because the sheet's height is known only once every cell has its place.
 */
#include "ContactSheet.h"

#include <algorithm>

#include "Painter.h"

namespace assets {
namespace {

constexpr int kSheetWidth = 1600;
constexpr int kGap = 8;
constexpr int kCaptionHeight = 14;
constexpr double kCaptionSize = 9;
constexpr double kLetterWidth = 5.2;

struct Cell {
    const NamedPicture& named;
    std::string caption;
    int x, y;
};

}  // namespace

Image drawContactSheet(const std::vector<NamedPicture>& pictures) {
    std::vector<Cell> cells;
    int x = kGap, y = kGap, bottom = 0;
    for (const NamedPicture& named : pictures) {
        const Size size = named.picture->size;
        const std::string caption = fs::path(named.name).stem();
        const int width = std::max(size.width, static_cast<int>(caption.size() * kLetterWidth));
        // The first test keeps a picture wider than the sheet from leaving an empty row before it.
        if (x > kGap && x + width > kSheetWidth) {
            x = kGap;
            y = bottom + kGap;
        }
        cells.push_back({named, caption, x, y});
        x += width + kGap;
        // The tallest cell sets where the next row starts: heights 50 and 80 in the first row give
        // 102, so the next begins at 110.
        bottom = std::max(bottom, y + kCaptionHeight + size.height);
    }

    Image sheet(kSheetWidth, bottom + kGap);
    const Canvas canvas = sheet.canvas();
    cairo_set_source_rgb(canvas.get(), 0.36, 0.47, 0.33);
    cairo_paint(canvas.get());
    cairo_set_font_size(canvas.get(), kCaptionSize);
    for (const Cell& cell : cells) {
        Image image = paint(*cell.named.picture);
        // The surface refers to the pixels of `image`, which must therefore live until the paint
        // below.
        cairo_set_source_surface(canvas.get(), cairo_get_target(image.canvas().get()), cell.x, cell.y + kCaptionHeight);
        cairo_paint(canvas.get());
        cairo_set_source_rgb(canvas.get(), 1, 1, 1);
        cairo_move_to(canvas.get(), cell.x, cell.y + kCaptionSize);
        cairo_show_text(canvas.get(), cell.caption.c_str());
    }
    return sheet;
}

}  // namespace assets
