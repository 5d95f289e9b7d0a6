#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace engine {

/// A picture for the GPU, with premultiplied alpha and linear filtering. Texture coordinate (0, 0) is its upper left
/// corner. It is uploaded when first drawn, so it needs no GL context before that.
class Texture : public Object {
public:
    /// How the texels lie in memory, and in GL.
    enum class Texels {
        /// Red, green, blue and alpha bytes.
        Rgba,
        /// Two bytes, one grey for red, green and blue alike and one alpha: half the memory, for white pictures
        /// whose coverage is their alpha, such as glyphs.
        GreyAlpha,
    };

    /// A transparent texture, to be filled with update().
    Texture(int width, int height, Texels texels = Texels::Rgba);
    explicit Texture(Image image);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture() override;

    /// The cached texture of an image file, or null. A missing file is quiet; a broken one is logged.
    static Texture* load(const std::string& file);
    /// A new texture from the bytes of an image file, or null. A failure is logged with `name`.
    static Texture* decode(std::string_view bytes, std::string_view name);
    /// Drops the cached textures that nothing else holds.
    static void dropUnused();

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

    /// Whether coordinates beyond the edges repeat the picture instead of stretching its border.
    void setRepeats(bool repeats);

    Texels texels() const { return texels_; }
    /// A number that no other texture of the process has had or will have.
    uint64_t serial() const { return serial_; }

    /// Who may read the texels that an update writes.
    enum class Readers {
        /// Quads handed over so far in this frame, or kept from the frame before: what they drew must go out first,
        /// and a kept frame is drawn anew.
        Any,
        /// None: the rectangle is a place that no quad has drawn from yet, as a new glyph's, and what its edges hold
        /// stays as it was. Drawing goes on as if nothing changed.
        None,
    };

    /// Replaces a rectangle, which must lie inside, with premultiplied bytes of the texture's own texels, rows from the
    /// top and packed without padding.
    void update(int x, int y, int width, int height, std::span<const uint8_t> pixels, Readers readers = Readers::Any);

    /// Binds the texture to the active unit and gives its GL name. Needs a GL context.
    unsigned bind();
    /// Makes a texture unit the active one.
    static void activateUnit(unsigned unit);
    /// Whether unit 0 is the active unit and holds a texture that one of the textures bound there and that still lives.
    static bool firstUnitHoldsOne();
    /// Tells the textures that a GL texture has been bound to the active unit without them.
    static void forgetBinding();
    /// Tells the textures that GL's context is new, with no texture bound and unit 0 active.
    static void forgetBindings();

    /// Whether every texel that filtering can reach while drawing the part from `low` to `high` of the texture, in
    /// shares of its size, is wholly opaque, or wholly transparent. Known of the pixels that the texture itself handed
    /// to GL; where it does not know, both are false.
    bool isOpaqueIn(Point low, Point high) const;
    bool isClearIn(Point low, Point high) const;
    /// Changes whenever what `isOpaqueIn` and `isClearIn` answer may change, and differs between textures, so that a
    /// caller that keeps an answer for this stamp may use it without asking again.
    uint64_t coverageStamp() const { return coverageStamp_; }
    /// Tells the texture that GL has drawn into it, which leaves it knowing nothing of its pixels. Told before its
    /// first upload, it does not look at them then.
    void forgetCoverage();

    /// The corners, in texels and in order round it, of a convex polygon inside `part` out of which filtering reads
    /// only clear texels, so that drawing the polygon alone draws what the whole part would. Empty where that polygon
    /// would spare little of the part, or where the texture does not know its pixels.
    const std::vector<Point>& outlineIn(const Rect& part);
    /// Whether the outline of `part` was looked for, so that asking for it again looks up what was found.
    bool knowsOutline(const Rect& part) const { return outlines_.contains(part); }
    /// Changes whenever the outlines given so far may be gone, and differs between textures, so that a caller that
    /// keeps one for this stamp may use it without asking again.
    uint64_t outlineStamp() const { return outlineStamp_; }

    /// An outline that `outlineIn` gave, with its area in texels, for the stamp that it was given under.
    struct KeptOutline {
        const std::vector<Point>* corners = nullptr;
        float area = 0;
        /// None, until it is first kept.
        uint64_t stamp = 0;
    };
    /// The outline of `part`, as `kept` holds it where it was kept for the stamp of now; otherwise asked for again
    /// and kept there.
    const KeptOutline& keepOutline(KeptOutline& kept, const Rect& part) {
        return kept.stamp == outlineStamp_ ? kept : keepOutlineAnew(kept, part);
    }

private:
    /// Decodes and uploads at once. Needs a GL context.
    static Texture* upload(std::string_view bytes, std::string_view name);
    void premultiply();
    static void premultiply(std::span<uint8_t> pixels);
    /// Begins to note, cell by cell, which texels are opaque and which are clear, all cells both until told otherwise.
    void startCoverage();
    /// Notes the alpha of whole rows, from `top` down.
    void noteCoverage(int top, std::span<const uint8_t> pixels);
    /// Whether all the cells that the texels from `low` to `high` lie in are set in `cells`.
    bool coversAll(const std::vector<uint64_t>& cells, Point low, Point high) const;
    /// Clears the cells from column `left` to `right` of each row from `top` to `bottom` in both kinds.
    void forgetCells(int left, int top, int right, int bottom);
    std::vector<Point> findOutline(const Rect& part) const;
    const KeptOutline& keepOutlineAnew(KeptOutline& kept, const Rect& part);
    void forgetOutlines();

    struct PartHash {
        size_t operator()(const Rect& part) const noexcept;
    };

    /// The bytes of a texel.
    size_t channels() const;
    /// GL's name of the texels' layout.
    unsigned glFormat() const;

    static uint64_t newSerial();

    uint64_t serial_ = newSerial();
    int width_;
    int height_;
    Texels texels_ = Texels::Rgba;
    std::vector<uint8_t> pending_;
    bool pendingIsStraight_ = false;
    bool repeats_ = false;
    bool wrapStale_ = true;
    bool coverageForgotten_ = false;
    unsigned name_ = 0;
    /// By cells of `kCoverageCell` texels square, a bit for each, row by row, each row in whole words of 64 cells:
    /// whether each texel of the cell is opaque, or clear.
    std::vector<uint64_t> opaqueCells_;
    std::vector<uint64_t> clearCells_;
    int cellColumns_ = 0;
    int rowWords_ = 0;
    /// The outlines asked for, by their parts' texels.
    std::unordered_map<Rect, std::vector<Point>, PartHash> outlines_;
    uint64_t outlineStamp_ = newSerial();
    uint64_t coverageStamp_ = newSerial();
};

}  // namespace engine
