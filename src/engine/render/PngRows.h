#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct png_struct_def;
struct png_info_def;

namespace engine {

/// Reads a PNG as straight RGBA rows from the top, a few at a time, so that a large picture never needs to be held
/// whole beside its decoded pixels. Any bit depth, palette or transparency key becomes 8-bit RGBA.
class PngRows {
public:
    /// Reads the header. The bytes must outlive the reader.
    explicit PngRows(std::string_view bytes);
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;
    ~PngRows();

    static bool isPng(std::string_view bytes);

    /// Whether the header was read and every row so far decoded; else error() says why.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Interlaced rows only come out whole after the last pass, so such a picture must be read in one call.
    bool interlaced() const { return passes_ > 1; }

    /// Decodes the next `into.size() / (4 * width())` rows into `into`. False on a fault, which ends the reading.
    bool read(std::span<uint8_t> into);

private:
    bool start();
    bool readRows(uint8_t* into, int rows);
    static void onError(png_struct_def* png, const char* message);
    static void onWarning(png_struct_def* png, const char* message);
    static void onRead(png_struct_def* png, unsigned char* into, size_t count);

    std::string_view bytes_;
    size_t at_ = 0;
    png_struct_def* png_ = nullptr;
    png_info_def* info_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int passes_ = 1;
    int rowsRead_ = 0;
    std::string error_;
};

}  // namespace engine
