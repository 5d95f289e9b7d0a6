// Pictures as a download or a cache hands them over: a PNG or a JPEG, told apart by content, decoded whole, and a
// PNG also read a few rows at a time, as a texture goes up while there is a GL context.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/PngRows.h"
#include "fuzz/support/FuzzDevice.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzDevice::open(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto image = engine::Image::decode(bytes, "fuzz")) {
        // Every pixel that the size promises is there.
        if (image->pixels.size() != size_t{4} * image->width * image->height) {
            __builtin_trap();
        }
    }

    engine::PngRows png(bytes);
    if (png.ok() && !png.interlaced()) {
        constexpr int kBand = 3;
        std::vector<uint8_t> band(size_t{4} * png.width() * kBand);
        for (int row = 0; row + kBand <= png.height() && png.read(band); row += kBand) {
        }
    }
    return 0;
}
