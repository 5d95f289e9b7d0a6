/*
 * Rasterises node trees on the CPU into a bitmap with one byte per world pixel, so that questions
 * about what shows can be answered without reading the screen back. The constructor first measures
 * what the nodes may reach, as that fixes the bitmap's place and size, and then walks each tree to
 * set the pixels. Texts go in as the boxes of their letters' ink, pictures texel by texel from the
 * decoded atlas page. Pixels are set and not cleared again, so a node drawn over another does not
 * hide it here. The queries read the state as it was at construction; a node that moves later
 * needs a new object.
 */
#include "support/DrawnPixels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "engine/control/ScrollView.h"
#include "engine/platform/Files.h"
#include "engine/render/Image.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/scene/Tintable.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontTable.h"
#include "engine/text/Text.h"
#include "engine/text/TextLayout.h"
#include "support/Drawn.h"

namespace {

using engine::Point;
using engine::Rect;

// The least alpha, of 255, that counts as drawn. Where a texel's alpha and a node's opacity both
// matter, their product is held against this times 255: alpha 200 at opacity 160 gives 32000,
// under 32640, and does not count.
constexpr int kHalfOpaque = 128;

/// The decoded page of the atlas whose texture that is; null where no atlas of the assets has it.
const engine::Image* pageOf(const engine::Texture* texture) {
    // By the texture's serial, which no later texture takes over as it may take over a texture's address once a
    // relaunch has let go of the first.
    static std::map<uint64_t, const engine::Image*> pages;
    if (const auto known = pages.find(texture->serial()); known != pages.end()) {
        return known->second;
    }
    // The entry is made, as null, before the search, so a texture that no atlas matches is
    // remembered too and is not searched for again.
    const engine::Image*& page = pages[texture->serial()];
    for (const Atlas& atlas : atlases()) {
        // The frames of an atlas share its page.
        const engine::SpriteFrame* frame = atlas.names.empty() ? nullptr : engine::SpriteFrame::find(atlas.names[0]);
        // A picture whose frame is not found tells nothing about the texture, so its atlas is
        // passed over.
        if (!frame || frame->texture() != texture) {
            continue;
        }
        page = decodedPage(atlas.page);
        break;
    }
    return page;
}

/// How many glyph pixels a point of a letter is measured in, so that a letter's ink stands to a tenth of a point.
constexpr float kInkPixelsPerPoint = 4;

/// Where a letter's ink stands from its pen on the baseline, in points, grown by `grow` points, as the font's face
/// draws it; empty for a blank.
Rect inkOf(engine::FontFace& face, char32_t code, float fontSize, float grow) {
    // Everything the measured ink depends on; the defaulted comparison gives the order that the
    // map needs.
    struct Key {
        engine::FontFace* face;
        char32_t code;
        float size;
        float grow;
        auto operator<=>(const Key&) const = default;
    };
    static std::map<Key, Rect> known;
    const Key key{&face, code, fontSize, grow};
    if (const auto found = known.find(key); found != known.end()) {
        return found->second;
    }
    // Size and growth are enlarged by the same factor, so dividing the result by it brings both
    // back to points.
    const engine::GlyphBitmap glyph = face.rasterize(code, fontSize * kInkPixelsPerPoint, 0, grow * kInkPixelsPerPoint);
    // The bitmap's top is counted upwards from the baseline, so its lower edge is top less height.
    // With left 2, top 40, width 20 and height 44 the ink starts at (0.5, -1) and measures 5 by 11
    // points.
    const Rect ink = glyph.width > 0 && glyph.height > 0
                         ? Rect{{glyph.left / kInkPixelsPerPoint, (glyph.top - glyph.height) / kInkPixelsPerPoint},
                                {glyph.width / kInkPixelsPerPoint, glyph.height / kInkPixelsPerPoint}}
                         : Rect{};
    // Blanks are kept as well, as empty boxes, so they are not rasterised again either.
    return known[key] = ink;
}

/// Where a point of a nine-slice's content stands in its whole picture, along one axis: the borders keep their size
/// and the middle stretches, as the slice cuts its quads.
float inPicture(float at, float length, float picture, float first, float last) {
    // Gives the four edges that bound the first border, the middle and the last border. Borders
    // too long for the whole shrink in proportion: 20 and 40 in a length of 30 become 10 and 20,
    // with edges 0, 10, 10 and 30 and no middle.
    const auto cut = [](float whole, float low, float high) {
        whole = std::max(whole, 0.f);
        const float shrink = low + high > whole ? whole / (low + high) : 1;
        return std::array<float, 4>{0, low * shrink, whole - high * shrink, whole};
    };
    const std::array<float, 4> drawn = cut(length, first, last);
    const std::array<float, 4> source = cut(picture, first, last);
    // The part of the drawn slice that holds the point is mapped linearly onto the same part of
    // the picture. With borders of 10, a length of 100 and a picture of 30, point 50 lands at 10 +
    // 40 * 10 / 80 = 15. A part of no length holds no point, so the division is not by zero.
    for (size_t part = 0; part < 3; ++part) {
        if (at >= drawn[part] && at < drawn[part + 1]) {
            return source[part] +
                   (at - drawn[part]) * (source[part + 1] - source[part]) / (drawn[part + 1] - drawn[part]);
        }
    }
    // Outside the slice. Callers drop the point by comparing it with the left or bottom edge of
    // the picture's area, which works while that edge lies above -1.
    return -1;
}

/// The box of what may be drawn under the node: its visible pictures and texts.
std::optional<Rect> reach(const engine::Node& node) {
    // A hidden node hides its children too, so they are not asked.
    if (!node.isVisible()) {
        return std::nullopt;
    }
    std::optional<Rect> box;
    // Opacity, clipping and the choice between texts and pictures are left out: the box only
    // bounds the bitmap, and too large a one merely costs empty pixels.
    if (dynamic_cast<const engine::Text*>(&node) || dynamic_cast<const engine::Sprite*>(&node) ||
        dynamic_cast<const engine::NineSlice*>(&node)) {
        box = node.worldBoundingBox();
    }
    for (const engine::Node* child : node.children()) {
        if (const std::optional<Rect> inner = reach(*child)) {
            box = box ? box->united(*inner) : *inner;
        }
    }
    return box;
}

}  // namespace

DrawnPixels::DrawnPixels(const engine::Node& node, std::optional<Rect> within, Of of)
    : DrawnPixels(std::vector<const engine::Node*>{&node}, within, of) {}

// `without` is a node to leave out together with all under it; it is looked for from each given
// node downwards, not among the nodes that hold it.
DrawnPixels::DrawnPixels(const std::vector<const engine::Node*>& nodes, std::optional<Rect> within, Of of,
                         const engine::Node* without) {
    const engine::Size screen = engine::Director::instance().windowSize();
    Rect area{{}, screen};
    if (within) {
        area = area.intersection(*within);
    }
    std::optional<Rect> drawn;
    for (const engine::Node* node : nodes) {
        if (const std::optional<Rect> box = reach(*node)) {
            drawn = drawn ? drawn->united(*box) : *box;
        }
    }
    // With nothing to draw the area is empty, the bitmap has no pixels and each query finds
    // nothing.
    area = drawn ? area.intersection(*drawn) : Rect{};
    // The low edges round down and the high ones up, so that pixels partly inside get a place:
    // from 10.3 to 14.2 gives left 10 and width 15 - 10 = 5.
    left_ = static_cast<int>(std::floor(area.minX()));
    bottom_ = static_cast<int>(std::floor(area.minY()));
    // An intersection of areas that do not meet must not give a negative size, which would turn
    // huge in the allocation below.
    width_ = std::max(0, static_cast<int>(std::ceil(area.maxX())) - left_);
    height_ = std::max(0, static_cast<int>(std::ceil(area.maxY())) - bottom_);
    bits_.assign(static_cast<size_t>(width_) * height_, 0);
    for (const engine::Node* node : nodes) {
        // What holds it may hide it, or clip it.
        bool shown = true;
        Rect clip = area;
        for (const engine::Node* holder = node->parent(); holder; holder = holder->parent()) {
            shown = shown && holder->isVisible();
            // Each clipping list up the chain narrows the clip further, since `add` sees only the
            // lists from the node down.
            if (const auto* list = dynamic_cast<const engine::ScrollView*>(holder); list && list->clips()) {
                clip = clip.intersection(list->worldBoundingBox());
            }
        }
        if (shown) {
            add(*node, clip, of, without);
        }
    }
}

bool DrawnPixels::at(int x, int y) const {
    x -= left_;
    y -= bottom_;
    // Pixels outside the bitmap count as not drawn, so callers may ask for any position. The
    // bounds must be tested before the index is formed.
    return x >= 0 && y >= 0 && x < width_ && y < height_ && bits_[static_cast<size_t>(y) * width_ + x];
}

Rect DrawnPixels::box() const {
    // Worked out at the first call and kept, which holds good only as long as no pixel is set
    // afterwards.
    if (!box_) {
        box_ = findBox();
    }
    return *box_;
}

Rect DrawnPixels::findBox() const {
    int minX = width_, minY = height_, maxX = -1, maxY = -1;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (bits_[static_cast<size_t>(y) * width_ + x]) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    // No pixel was set, as the first one would have raised this from -1.
    if (maxX < 0) {
        return {};
    }
    // Both end pixels belong to the box, hence the added one: columns 3 to 5 with the left edge at
    // 10 give x 13 and width 3.
    return {{static_cast<float>(left_ + minX), static_cast<float>(bottom_ + minY)},
            {static_cast<float>(maxX - minX + 1), static_cast<float>(maxY - minY + 1)}};
}

// Looks in a square round the point, not a circle. At x 10.5 with a reach of 2 it covers columns 8
// to 12. With a reach of 0 and a whole coordinate the range is empty and the answer is false.
bool DrawnPixels::reaches(Point point, float reach) const {
    const int lowX = static_cast<int>(std::floor(point.x - reach));
    const int highX = static_cast<int>(std::ceil(point.x + reach));
    const int lowY = static_cast<int>(std::floor(point.y - reach));
    const int highY = static_cast<int>(std::ceil(point.y + reach));
    for (int y = lowY; y < highY; ++y) {
        for (int x = lowX; x < highX; ++x) {
            if (at(x, y)) {
                return true;
            }
        }
    }
    return false;
}

bool DrawnPixels::meets(const DrawnPixels& other) const {
    // Either order gives the same answer; going by the one with fewer set pixels means fewer
    // lookups in the other, which has its own origin and so is asked in world pixels.
    const DrawnPixels& fewer = count_ <= other.count_ ? *this : other;
    const DrawnPixels& more = &fewer == this ? other : *this;
    for (int y = 0; y < fewer.height_; ++y) {
        for (int x = 0; x < fewer.width_; ++x) {
            if (fewer.bits_[static_cast<size_t>(y) * fewer.width_ + x] && more.at(fewer.left_ + x, fewer.bottom_ + y)) {
                return true;
            }
        }
    }
    return false;
}

// Takes the lowest row with a set pixel and answers the middle between its outermost ones, whether
// or not those between are set.
std::optional<Point> DrawnPixels::lowest() const {
    for (int y = 0; y < height_; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < width_; ++x) {
            if (bits_[static_cast<size_t>(y) * width_ + x]) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        if (first >= 0) {
            // The added one reaches the right edge of the last pixel: with the left edge at 100
            // and pixels 4 to 7, x is 100 + 12 / 2 = 106. The height is the row's lower edge.
            return Point{static_cast<float>(left_) + (first + last + 1) / 2.f, static_cast<float>(bottom_ + y)};
        }
    }
    return std::nullopt;
}

// Takes world pixels and does not check them, so the caller must have made sure that they lie in
// the bitmap.
void DrawnPixels::set(int x, int y) {
    uint8_t& bit = bits_[static_cast<size_t>(y - bottom_) * width_ + (x - left_)];
    // Counted before the bit is written, so a pixel covered twice counts once.
    count_ += bit == 0;
    bit = 1;
}

void DrawnPixels::fill(const Rect& area, const Rect& clip) {
    const Rect shown = area.intersection(clip);
    // Rounding both edges below picks the pixels by their middles: 10.4 to 12.6 gives 10, 11 and
    // 12, while 10.6 to 11.4 holds no middle and gives none.
    if (shown.size.width <= 0 || shown.size.height <= 0) {
        return;
    }
    // The pixels whose middles the area holds.
    for (int y = static_cast<int>(std::lround(shown.minY())); y < static_cast<int>(std::lround(shown.maxY())); ++y) {
        for (int x = static_cast<int>(std::lround(shown.minX())); x < static_cast<int>(std::lround(shown.maxX()));
             ++x) {
            // Guards the unchecked index in `set`.
            if (x >= left_ && y >= bottom_ && x < left_ + width_ && y < bottom_ + height_) {
                set(x, y);
            }
        }
    }
}

void DrawnPixels::addLetters(const engine::Node& node, const engine::Text& text, const Rect& clip) {
    const engine::TextLayout& layout = text.layout();
    // Without a face there is no ink to measure, so the whole box of the text counts.
    if (!layout.font || !layout.font->face) {
        fill(node.worldBoundingBox(), clip);
        return;
    }
    // Each letter where its ink stands, with the dark rim and the shadow that its font may draw round it.
    const float enlargement = layout.fontSize / layout.font->size;
    // Rim and shadow are given for the font's own size and grow with the text: an outline of 2 in
    // a font of size 20 is 3 in a text set at 30.
    const float rim = layout.font->outline * enlargement;
    const float drop = layout.font->shadow * enlargement;
    const engine::Transform toWorld = node.worldTransform();
    for (const engine::TextLayout::Letter& letter : layout.letters) {
        Rect ink = inkOf(*layout.font->face, letter.code, layout.fontSize, rim);
        if (ink.size.width <= 0 || ink.size.height <= 0) {
            continue;
        }
        // The ink was measured from the pen, so adding the pen's place puts it in the text's own
        // space.
        ink.origin = ink.origin + letter.pen;
        // The shadow falls straight down, so the box grows at its lower edge only: ink from 0 to
        // 10 with a drop of 2 spans -2 to 10.
        if (drop > 0) {
            ink = ink.united({{ink.minX(), ink.minY() - drop}, ink.size});
        }
        // The whole box is filled, so the gaps inside a letter count as drawn.
        fill(toWorld.apply(ink), clip);
    }
}

// Draws the node and then its children. The clip comes by value, so what one branch cuts off does
// not carry over to its siblings.
void DrawnPixels::add(const engine::Node& node, Rect clip, Of of, const engine::Node* without) {
    if (!node.isVisible() || &node == without) {
        return;
    }
    // Too low an opacity leaves out this node's own drawing only; the children are still visited
    // and judged by theirs.
    const int opacity = node.tintable() ? node.tintable()->displayedOpacity() : 255;
    const auto* text = dynamic_cast<const engine::Text*>(&node);
    const auto* sprite = text ? nullptr : dynamic_cast<const engine::Sprite*>(&node);
    const auto* slice = dynamic_cast<const engine::NineSlice*>(&node);
    if (text) {
        if (of != Of::Pictures && !text->text().empty() && opacity >= kHalfOpaque) {
            addLetters(node, *text, clip);
        }
    } else if (of != Of::Texts &&
               ((sprite && sprite->texture()) || (slice && slice->frame() && slice->frame()->texture()))) {
        const Rect box = node.worldBoundingBox().intersection(clip);
        // Drawing goes backwards, from each screen pixel's middle to the picture, so an enlarged
        // or turned picture leaves no holes.
        const engine::Transform toLocal = node.worldTransform().inverted();
        const engine::Texture* texture = sprite ? sprite->texture() : slice->frame()->texture();
        const engine::Image* page = pageOf(texture);
        const engine::Ref<engine::SpriteFrame> frame = sprite ? engine::Ref<engine::SpriteFrame>(sprite->frame())
                                                              : engine::Ref<engine::SpriteFrame>(slice->frame());
        const Rect rect = frame->rect();
        const engine::Size picture = frame->originalSize();
        const Rect placed = frame->placement();
        Rect area = placed;
        // The area of a trimmed picture is mirrored within the whole picture: 10 to 40 of a width
        // of 100 becomes 60 to 90.
        if (sprite && sprite->isFlippedX()) {
            area.origin.x = picture.width - area.maxX();
        }
        if (sprite && sprite->isFlippedY()) {
            area.origin.y = picture.height - area.maxY();
        }
        // A slice with no insets of its own is cut into thirds of its picture; a sprite needs
        // none.
        const engine::NineSlice::Insets insets = !slice ? engine::NineSlice::Insets{}
                                                 : slice->insets() == engine::NineSlice::Insets{}
                                                     ? engine::NineSlice::Insets{picture.width / 3, picture.height / 3,
                                                                                 picture.width / 3, picture.height / 3}
                                                     : slice->insets();
        // The same sums for every pixel, with what stays the same over the picture worked out once, as each frame of
        // a sway asks for every pixel of an arrow.
        const bool flippedX = sprite && sprite->isFlippedX();
        const bool flippedY = sprite && sprite->isFlippedY();
        const engine::Size size = node.contentSize();
        const float areaLeft = area.minX(), areaBottom = area.minY(), areaRight = area.maxX(), areaTop = area.maxY();
        const float areaWidth = area.size.width, areaHeight = area.size.height;
        const float boxLeft = box.minX(), boxBottom = box.minY(), boxRight = box.maxX(), boxTop = box.maxY();
        const int pageWidth = page ? page->width : 0;
        const int pageHeight = page ? page->height : 0;
        const uint8_t* texels = page ? page->pixels.data() : nullptr;
        // Held within the bitmap, as the loops below write to it without a further check.
        const int firstY = std::max(static_cast<int>(std::floor(boxBottom)), bottom_);
        const int endY = std::min(static_cast<int>(std::ceil(boxTop)), bottom_ + height_);
        const int firstX = std::max(static_cast<int>(std::floor(boxLeft)), left_);
        const int endX = std::min(static_cast<int>(std::ceil(boxRight)), left_ + width_);
        // An upright picture, as nearly every one but a turned arrow is, takes its texel column from the pixel's
        // column alone and its texel row from the pixel's row: the columns are worked out once, to the same texels as
        // pixel by pixel (the term that is nought adds nothing). Written out, as the tests' build calls what it is
        // not told to inline.
        const bool upright = toLocal.b == 0 && toLocal.c == 0;
        std::vector<int> columns;
        if (upright) {
            // -1 marks a column where the picture does not show, which the row loop skips.
            columns.assign(static_cast<size_t>(std::max(endX - firstX, 0)), -1);
            for (int x = firstX; x < endX; ++x) {
                const float middleX = x + 0.5f;
                float localX = toLocal.a * middleX + toLocal.tx;
                if (slice) {
                    localX = inPicture(localX, size.width, picture.width, insets.left, insets.right);
                }
                if (middleX < boxLeft || middleX > boxRight || localX < areaLeft || localX >= areaRight) {
                    continue;
                }
                // The share of the area's width at which the texel lies. For an area from 10 to
                // 50, x 20 is 0.25 across, or 0.75 when flipped; in a rectangle 40 wide from
                // column 200 that is column 210 or 230.
                const float across = (flippedX ? areaRight - localX : localX - areaLeft) / areaWidth;
                const int column = page ? static_cast<int>(rect.minX() + across * rect.size.width) : 0;
                // Rounding at an edge may step off the page, so the column is held inside it.
                // Without a page 0 merely says that the picture covers this column.
                columns[static_cast<size_t>(x - firstX)] = !page || column < 0      ? 0
                                                           : column > pageWidth - 1 ? pageWidth - 1
                                                                                    : column;
            }
        }
        for (int y = firstY; y < endY; ++y) {
            const float middleY = y + 0.5f;
            if (middleY < boxBottom || middleY > boxTop) {
                continue;
            }
            const size_t row = static_cast<size_t>(y - bottom_) * width_;
            if (upright) {
                float localY = toLocal.d * middleY + toLocal.ty;
                if (slice) {
                    localY = inPicture(localY, size.height, picture.height, insets.bottom, insets.top);
                }
                if (localY < areaBottom || localY >= areaTop) {
                    continue;
                }
                // Rows of the page run downwards while the node's y runs up, so the distance is
                // taken from the top unless the picture is flipped.
                const float down = (flippedY ? localY - areaBottom : areaTop - localY) / areaHeight;
                int texelRow = page ? static_cast<int>(rect.minY() + down * rect.size.height) : 0;
                texelRow = !page || texelRow < 0 ? 0 : texelRow > pageHeight - 1 ? pageHeight - 1 : texelRow;
                const uint8_t* texelsOfRow = page ? texels + static_cast<size_t>(texelRow) * pageWidth * 4 : nullptr;
                for (int x = firstX; x < endX; ++x) {
                    const int column = columns[static_cast<size_t>(x - firstX)];
                    // Four bytes make a texel, the last its alpha. Without a page the area counts
                    // as solid and the opacity alone decides.
                    if (column >= 0 &&
                        (texelsOfRow ? texelsOfRow[static_cast<size_t>(column) * 4 + 3] * opacity >= kHalfOpaque * 255
                                     : opacity >= kHalfOpaque)) {
                        uint8_t& bit = bits_[row + static_cast<size_t>(x - left_)];
                        count_ += bit == 0;
                        bit = 1;
                    }
                }
                continue;
            }
            for (int x = firstX; x < endX; ++x) {
                const float middleX = x + 0.5f;
                if (middleX < boxLeft || middleX > boxRight) {
                    continue;
                }
                // In a turned picture both coordinates depend on both the column and the row, so
                // nothing can be worked out ahead.
                Point local{toLocal.a * middleX + toLocal.c * middleY + toLocal.tx,
                            toLocal.b * middleX + toLocal.d * middleY + toLocal.ty};
                if (slice) {
                    local = {inPicture(local.x, size.width, picture.width, insets.left, insets.right),
                             inPicture(local.y, size.height, picture.height, insets.bottom, insets.top)};
                }
                // The upper edges are left out, so that the share across or down stays below one
                // for an unflipped column or a flipped row; the clamps below catch the rest.
                if (local.x < areaLeft || local.x >= areaRight || local.y < areaBottom || local.y >= areaTop) {
                    continue;
                }
                bool drawn = opacity >= kHalfOpaque;
                if (page) {
                    // The rectangle's upper texel row stands at the area's top, unless it is flipped.
                    const float across = (flippedX ? areaRight - local.x : local.x - areaLeft) / areaWidth;
                    const float down = (flippedY ? local.y - areaBottom : areaTop - local.y) / areaHeight;
                    int column = static_cast<int>(rect.minX() + across * rect.size.width);
                    column = column < 0 ? 0 : column > pageWidth - 1 ? pageWidth - 1 : column;
                    int texelRow = static_cast<int>(rect.minY() + down * rect.size.height);
                    texelRow = texelRow < 0 ? 0 : texelRow > pageHeight - 1 ? pageHeight - 1 : texelRow;
                    const uint8_t alpha = texels[(static_cast<size_t>(texelRow) * pageWidth + column) * 4 + 3];
                    drawn = alpha * opacity >= kHalfOpaque * 255;
                }
                if (drawn) {
                    uint8_t& bit = bits_[row + static_cast<size_t>(x - left_)];
                    count_ += bit == 0;
                    bit = 1;
                }
            }
        }
    }
    // Narrowed only after the node's own drawing, since a list clips what it holds and not itself.
    if (const auto* list = dynamic_cast<const engine::ScrollView*>(&node); list && list->clips()) {
        clip = clip.intersection(node.worldBoundingBox());
    }
    for (const engine::Node* child : node.children()) {
        add(*child, clip, of, without);
    }
}
