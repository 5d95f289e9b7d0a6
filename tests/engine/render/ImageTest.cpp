/*
 * Builds tiny PNG and JPEG files in memory and hands them to Image::decode, to check the limit on
 * a picture's size from both sides. The PNG really holds the rows its header declares, while the
 * JPEG is encoded small and has its declared size overwritten afterwards.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/render/Image.h"

using engine::Image;

namespace {

// Highest byte first, as PNG stores its numbers: 4096 becomes 00 00 10 00.
std::string word(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    // The length counts the data alone, but the checksum covers the type as well.
    return word(static_cast<uint32_t>(data.size())) + body +
           word(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
}

/// A black greyscale PNG: a few kilobytes, whatever its size.
std::string blackPng(uint32_t width, uint32_t height) {
    // Each row starts with a filter byte, 0 for none, hence width + 1.
    const std::string rows(static_cast<size_t>(width + 1) * height, '\0');
    uLongf packedSize = compressBound(rows.size());
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
              rows.size(), Z_BEST_COMPRESSION);
    // compress2 has replaced the bound in packedSize with the length it wrote.
    packed.resize(packedSize);
    const std::string header = word(width) + word(height) + std::string{8, 0, 0, 0, 0};
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", packed) + chunk("IEND", "");
}

std::string smallJpeg() {
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    std::string bytes(64 * 1024, '\0');
    SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(IMG_SaveJPG_RW(surface.get(), out, 0, 90), 0);
    // The stream's position is the JPEG's length, and must be read before the stream is closed.
    bytes.resize(static_cast<size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    return bytes;
}

}  // namespace

TEST(ImageTest, APictureOfTheLargestSizeDecodesAndALargerOneIsRefusedUnread) {
    const auto largest = Image::decode(blackPng(4096, 4096), "largest");
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->pixels.size(), 4u * Image::kMaxPixels);
    EXPECT_FALSE(Image::decode(blackPng(4097, 4096), "larger"));
}

TEST(ImageTest, AJpegIsMeasuredByItsFrameHeader) {
    std::string jpeg = smallJpeg();
    ASSERT_TRUE(Image::decode(jpeg, "small"));
    const size_t frame = jpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    // Marker, segment length and precision take 2 + 2 + 1 bytes, then come height and width, each
    // now 32767.
    jpeg.replace(frame + 5, 4, std::string{'\x7f', '\xff', '\x7f', '\xff'});
    EXPECT_FALSE(Image::decode(jpeg, "bomb"));
}
