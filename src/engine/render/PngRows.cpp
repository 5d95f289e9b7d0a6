/*
 * Decodes a PNG held in memory through libpng, as many rows at a time as the caller makes room
 * for. The constructor checks the signature and lets start() read the header and set up the
 * conversion to RGBA; read() then checks each request before readRows() decodes it. Faults end as
 * text in error_, which nothing clears, so the first one stops all later reads.
 */
#include "engine/render/PngRows.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include <png.h>

#include "engine/render/Image.h"

namespace engine {

namespace {

constexpr size_t kChannels = 4;

}  // namespace

PngRows::PngRows(std::string_view bytes) : bytes_(bytes) {
    if (!isPng(bytes)) {
        error_ = "not a PNG";
        return;
    }
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &PngRows::onError, &PngRows::onWarning);
    info_ = png_ ? png_create_info_struct(png_) : nullptr;
    if (!info_) {
        error_ = "out of memory";
        return;
    }
    // The result can be dropped, as a failure has already left its text in error_.
    start();
}

PngRows::~PngRows() {
    if (png_) {
        png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
    }
}

bool PngRows::isPng(std::string_view bytes) {
    return bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

// libpng reports a fault by jumping back to the setjmp of the call that met it, so the functions that call into it
// hold nothing that needs destroying.
bool PngRows::start() {
    // Gives zero when armed and non-zero when onError() jumps here. readRows() arms its own, since
    // a jump into a function that has returned is undefined.
    if (setjmp(png_jmpbuf(png_))) {
        return false;
    }
    png_set_read_fn(png_, this, &PngRows::onRead);
    // A small file can stand for a huge picture: the size is checked before any row is decoded.
    png_set_user_limits(png_, 1'000'000, 1'000'000);
    png_read_info(png_, info_);
    const auto width = png_get_image_width(png_, info_);
    const auto height = png_get_image_height(png_, info_);
    // Widened before multiplying: a million by a million would overflow 32 bits.
    if (width == 0 || height == 0 || int64_t{width} * height > Image::kMaxPixels) {
        error_ = "no size, or more than " + std::to_string(Image::kMaxPixels) + " pixels";
        return false;
    }
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    png_set_expand(png_);
    png_set_strip_16(png_);
    png_set_gray_to_rgb(png_);
    png_set_add_alpha(png_, 0xFF, PNG_FILLER_AFTER);
    passes_ = png_set_interlace_handling(png_);
    png_read_update_info(png_, info_);
    // Holds the converted layout only after the update above; a width of 10 must give 40 bytes.
    if (png_get_rowbytes(png_, info_) != kChannels * width_) {
        error_ = "an unexpected pixel layout";
        return false;
    }
    return true;
}

bool PngRows::read(std::span<uint8_t> into) {
    const size_t rowBytes = kChannels * width_;
    // The divisor is kept above zero because the width is still 0 when the header failed. A buffer
    // of 100 bytes at width 10 takes two rows and leaves 20 bytes untouched.
    const int rows = static_cast<int>(into.size() / std::max<size_t>(rowBytes, 1));
    if (!ok()) {
        return false;
    }
    if (rows <= 0 || rowsRead_ + rows > height_ || (interlaced() && rows != height_)) {
        error_ = "rows read beyond the picture, or an interlaced picture read in parts";
        return false;
    }
    if (!readRows(into.data(), rows)) {
        return false;
    }
    rowsRead_ += rows;
    return true;
}

bool PngRows::readRows(uint8_t* into, int rows) {
    if (setjmp(png_jmpbuf(png_))) {
        return false;
    }
    const size_t rowBytes = kChannels * width_;
    // Each pass of an interlaced picture goes over the same rows and adds to what earlier passes
    // left there, so the buffer must stay as it is between them.
    for (int pass = 0; pass < passes_; ++pass) {
        for (int row = 0; row < rows; ++row) {
            png_read_row(png_, into + row * rowBytes, nullptr);
        }
    }
    return true;
}

void PngRows::onError(png_struct_def* png, const char* message) {
    auto* self = static_cast<PngRows*>(png_get_error_ptr(png));
    self->error_ = message && *message ? message : "a broken PNG";
    // libpng requires that an error handler does not return; the message is copied before the
    // jump.
    png_longjmp(png, 1);
}

void PngRows::onWarning(png_struct_def*, const char*) {}

void PngRows::onRead(png_struct_def* png, unsigned char* into, size_t count) {
    auto* self = static_cast<PngRows*>(png_get_io_ptr(png));
    // at_ never passes the size, so the subtraction cannot wrap. png_error() does not return, so
    // the copy below is skipped.
    if (count > self->bytes_.size() - self->at_) {
        png_error(png, "the file ends early");
    }
    std::memcpy(into, self->bytes_.data() + self->at_, count);
    self->at_ += count;
}

}  // namespace engine
