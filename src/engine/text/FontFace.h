#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;
struct FT_GlyphRec_;
struct FT_LibraryRec_;
struct FT_StrokerRec_;

namespace engine {

/// How much of each pixel a glyph covers, top row first.
struct GlyphBitmap {
    int left = 0;  ///< from the pen to the first column
    int top = 0;   ///< from the baseline up to the first row
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

/// One TrueType file. Measures are in ems and unhinted, so a text has the same size at every window scale.
///
/// A character that the file lacks is measured and drawn from the first of its fallback faces that has it, so that
/// symbols and other scripts show rather than an empty box.
class FontFace {
public:
    /// Null when the file is not a scalable font.
    static std::unique_ptr<FontFace> open(const std::string& path);
    ~FontFace();

    /// Not owned; they must outlive this face. A face is not its own fallback.
    void addFallback(FontFace* fallback);
    /// Whether this face or a fallback has a glyph for the character.
    bool canDraw(char32_t code);

    float advance(char32_t code);
    float kerning(char32_t left, char32_t right);
    float ascent() const;
    float descent() const;

    /// The glyph at `pixelSize`, moved right by `shift` and grown on every side by `grow`, both in pixels.
    GlyphBitmap rasterize(char32_t code, float pixelSize, float shift, float grow);

private:
    struct Metrics {
        unsigned index = 0;
        float advance = 0;
    };

    /// The characters below this, nearly all of most texts, are measured and held in tables by their codes: every
    /// letter laid out asks for them several times.
    static constexpr char32_t kTabled = 256;

    const Metrics& metrics(char32_t code);
    void measure(char32_t code, Metrics& metrics);
    /// This face when it has the character or no fallback has it, else the first fallback that has it.
    FontFace& holder(char32_t code);
    FontFace& findHolder(char32_t code);
    GlyphBitmap rasterizeOwn(char32_t code, float pixelSize, float shift, float grow);
    /// The glyph's outline at the size, hinted and grown, or null. Kept for the next fraction of a pixel, as a figure
    /// that moves is drawn at several: the outline moved by the fraction renders what one loaded and grown anew does,
    /// to the bit, and growing is most of a glyph's cost.
    FT_GlyphRec_* outline(unsigned index, long size, long grow);

    std::vector<FontFace*> fallbacks_;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    FT_StrokerRec_* stroker_ = nullptr;
    std::unordered_map<char32_t, Metrics> metrics_;
    std::array<Metrics, kTabled> tabledMetrics_{};
    std::bitset<kTabled> measured_;
    /// Null where not yet found; forgotten when a fallback is added.
    std::array<FontFace*, kTabled> tabledHolders_{};
    /// By glyph index, size and growth in 26.6 pixels; the oldest go first.
    std::unordered_map<uint64_t, FT_GlyphRec_*> outlines_;
    std::deque<uint64_t> outlinesInOrder_;
};

}  // namespace engine
