#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;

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
class FontFace {
public:
    /// Null when the file is not a scalable font.
    static std::unique_ptr<FontFace> open(const std::string& path);
    ~FontFace();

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

    const Metrics& metrics(char32_t code);

    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    std::unordered_map<char32_t, Metrics> metrics_;
};

}  // namespace engine
