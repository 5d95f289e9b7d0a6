#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <utility>

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/Outline.h"
#include "engine/render/PngRows.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

constexpr size_t kChannels = 4;
/// The rows of a PNG that are decoded and uploaded at a time.
constexpr int kBandRows = 64;
/// The side of the squares by which a texture knows which of its texels are opaque or clear.
constexpr int kCoverageCell = 4;
constexpr int kCellsPerWord = 64;
/// An outline has at most this many corners, which make three quads.
constexpr size_t kOutlineCorners = 8;
/// What an outline must spare of its part to be worth the quads that it takes: at least a quarter of a part of at
/// least this many texels.
constexpr float kOutlineShare = 0.75f;
constexpr float kOutlinePart = 32 * 32;
/// The outlines that a texture keeps at most, far more than the frames of an atlas page.
constexpr size_t kOutlinesKept = 4096;

/// The bits of the cells from column `left` to `right` that lie in the word `word` of a row.
uint64_t wordBits(int word, int left, int right) {
    const int first = std::max(left - word * kCellsPerWord, 0);
    const int last = std::min(right - word * kCellsPerWord, kCellsPerWord - 1);
    const uint64_t upToLast = last == kCellsPerWord - 1 ? ~uint64_t{0} : (uint64_t{1} << (last + 1)) - 1;
    return upToLast & ~((uint64_t{1} << first) - 1);
}

/// Clears, in the words of one row of cells, the bits of the cells that hold a texel that is not opaque and of those
/// that hold one that is not clear, from the alpha bytes of a row of texels `step` bytes apart: a word at a time, as a
/// new page of glyphs or labels is looked at whole in the frame that first draws from it.
template <size_t step>
void noteRow(const uint8_t* alpha, int width, uint64_t* opaque, uint64_t* clear) {
    static_assert(kCoverageCell == 4);
    for (int word = 0; word * kCellsPerWord * kCoverageCell < width; ++word) {
        uint64_t notOpaque = 0;
        uint64_t notClear = 0;
        for (int cell = 0; cell < kCellsPerWord; ++cell) {
            const int x = (word * kCellsPerWord + cell) * kCoverageCell;
            if (x >= width) {
                break;
            }
            const uint8_t* texel = alpha + step * x;
            uint8_t all = 255;
            uint8_t any = 0;
            if (x + kCoverageCell <= width) {
                all = texel[0] & texel[step] & texel[2 * step] & texel[3 * step];
                any = texel[0] | texel[step] | texel[2 * step] | texel[3 * step];
            } else {
                for (int i = 0; i < width - x; ++i) {
                    all &= texel[step * i];
                    any |= texel[step * i];
                }
            }
            notOpaque |= uint64_t{all != 255} << cell;
            notClear |= uint64_t{any != 0} << cell;
        }
        opaque[word] &= ~notOpaque;
        clear[word] &= ~notClear;
    }
}

/// `std::floor` and `std::ceil` without a call into the maths library, as a quad's question of its texture's coverage
/// asks four of them: a float of 2^23 or more, infinite or not a number is whole already.
constexpr float kWholeFrom = 8388608.f;

float floorOf(float x) {
    if (!(std::abs(x) < kWholeFrom)) {
        return x;
    }
    const auto whole = static_cast<float>(static_cast<int>(x));
    return whole > x ? whole - 1 : whole;
}

float ceilOf(float x) {
    if (!(std::abs(x) < kWholeFrom)) {
        return x;
    }
    const auto whole = static_cast<float>(static_cast<int>(x));
    return whole < x ? whole + 1 : whole;
}

/// The names that the textures have bound to GL's first units, and the unit that they made active: GL keeps them
/// from frame to frame, and binding again what is bound costs the driver a lookup.
std::array<unsigned, 2> boundNames{};
unsigned activeUnit = 0;
/// Of a unit that holds what the textures did not bind.
constexpr unsigned kUnknownName = UINT_MAX;

std::unordered_map<std::string, Ref<Texture>>& texturesByPath() {
    static auto* textures = new std::unordered_map<std::string, Ref<Texture>>;
    return *textures;
}

}  // namespace

uint64_t Texture::newSerial() {
    static uint64_t last = 0;
    return ++last;
}

Texture::Texture(int width, int height, Texels texels)
    : width_(width), height_(height), texels_(texels), pending_(static_cast<size_t>(width) * height) {
    pending_.resize(pending_.size() * channels());
}

Texture::Texture(Image image)
    : width_(image.width), height_(image.height), pending_(std::move(image.pixels)), pendingIsStraight_(true) {}

Texture::~Texture() {
    if (name_ != 0 && Renderer::hasContext()) {
        glDeleteTextures(1, &name_);
        // GL binds no texture where this one was bound, and may give its name to another.
        std::replace(boundNames.begin(), boundNames.end(), name_, 0u);
    }
}

Texture* Texture::load(const std::string& file) {
    const std::string path = Files::find(file);
    if (const auto cached = texturesByPath().find(path); cached != texturesByPath().end()) {
        return cached->second.get();
    }
    const std::optional<std::string> bytes = Files::read(path);
    if (!bytes) {
        return nullptr;
    }
    // The upload is better done while loading than in a scene's first frame.
    Texture* texture = Renderer::hasContext() ? upload(*bytes, path) : decode(*bytes, path);
    if (texture) {
        texturesByPath().emplace(path, texture);
    }
    return texture;
}

Texture* Texture::upload(std::string_view bytes, std::string_view name) {
    PngRows png(bytes);
    if (!PngRows::isPng(bytes) || !png.ok() || png.interlaced()) {
        Texture* texture = decode(bytes, name);
        if (texture) {
            Renderer::instance().flush();
            texture->bind();
        }
        return texture;
    }
    // Band by band, so that the decoded pixels are never held whole beside the GL's copy of them.
    auto* texture = create<Texture>(Image{png.width(), png.height(), {}});
    Renderer::instance().flush();
    texture->bind();
    texture->startCoverage();
    std::vector<uint8_t> band(kChannels * png.width() * kBandRows);
    for (int y = 0; y < png.height(); y += kBandRows) {
        const int rows = std::min(kBandRows, png.height() - y);
        const std::span<uint8_t> pixels(band.data(), kChannels * png.width() * rows);
        if (!png.read(pixels)) {
            log("%s: not a readable image: %s", std::string(name).c_str(), png.error().c_str());
            return nullptr;
        }
        texture->noteCoverage(y, pixels);
        premultiply(pixels);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, png.width(), rows, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    return texture;
}

Texture* Texture::decode(std::string_view bytes, std::string_view name) {
    std::optional<Image> image = Image::decode(bytes, name);
    return image ? create<Texture>(std::move(*image)) : nullptr;
}

void Texture::dropUnused() {
    std::erase_if(texturesByPath(), [](const auto& entry) {
        if (entry.second->referenceCount() > 1) {
            return false;
        }
        // Whoever has just loaded it may not have taken hold of it yet.
        entry.second->keepUntilFrameEnd();
        return true;
    });
}

void Texture::setRepeats(bool repeats) {
    if (repeats == repeats_) {
        return;
    }
    Renderer::instance().flush();
    repeats_ = repeats;
    coverageStamp_ = newSerial();
    forgetOutlines();
    wrapStale_ = true;
}

void Texture::update(int x, int y, int width, int height, std::span<const uint8_t> pixels, Readers readers) {
    const size_t channels = this->channels();
    const size_t rowBytes = channels * width;
    if (std::min({x, y, width, height}) < 0 || x + width > width_ || y + height > height_ ||
        pixels.size() < rowBytes * height) {
        ENGINE_ASSERT(false, "A texture update must lie inside the texture");
        return;
    }
    if (name_ == 0) {
        premultiply();
        for (int row = 0; row < height; ++row) {
            std::copy_n(pixels.data() + row * rowBytes, rowBytes,
                        pending_.data() + channels * (static_cast<size_t>(y + row) * width_ + x));
        }
    } else if (Renderer::hasContext()) {
        // GL draws what is handed over later from the texels as they are then, which no quad of it reads here.
        if (readers == Readers::Any) {
            Renderer::instance().flush();
        }
        bind();
        // Rows of two-byte texels need not start on a multiple of four bytes, which GL takes them to by default.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, glFormat(), GL_UNSIGNED_BYTE, pixels.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // The cells that the rectangle reaches into now hold texels of both kinds, as far as the texture knows. Where
        // quads may have read the place, or a sprite's outline left it out as clear, every node is drawn anew; a place
        // that nothing has read leaves what was drawn to be handed over as it was.
        if (width > 0 && height > 0) {
            if (readers == Readers::Any || !outlines_.empty()) {
                forgetOutlines();
            }
            forgetCells(x / kCoverageCell, y / kCoverageCell, (x + width - 1) / kCoverageCell,
                        (y + height - 1) / kCoverageCell);
        }
    }
}

unsigned Texture::bind() {
    const bool isNew = name_ == 0;
    if (isNew) {
        glGenTextures(1, &name_);
    }
    if (activeUnit >= boundNames.size() || std::exchange(boundNames[activeUnit], name_) != name_) {
        glBindTexture(GL_TEXTURE_2D, name_);
    }
    if (isNew) {
        premultiply();
        if (!pending_.empty() && !coverageForgotten_) {
            startCoverage();
            noteCoverage(0, pending_);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormat()), width_, height_, 0, glFormat(), GL_UNSIGNED_BYTE,
                     pending_.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        pending_ = std::vector<uint8_t>();
    }
    if (std::exchange(wrapStale_, false)) {
        const GLint wrap = repeats_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    return name_;
}

void Texture::activateUnit(unsigned unit) {
    if (std::exchange(activeUnit, unit) != unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
    }
}

bool Texture::firstUnitHoldsOne() {
    return activeUnit == 0 && boundNames[0] != 0 && boundNames[0] != kUnknownName;
}

void Texture::forgetBinding() {
    if (activeUnit < boundNames.size()) {
        boundNames[activeUnit] = kUnknownName;
    }
}

void Texture::forgetBindings() {
    boundNames.fill(0);
    activeUnit = 0;
}

void Texture::startCoverage() {
    coverageStamp_ = newSerial();
    forgetOutlines();
    cellColumns_ = (width_ + kCoverageCell - 1) / kCoverageCell;
    rowWords_ = (cellColumns_ + kCellsPerWord - 1) / kCellsPerWord;
    const size_t words = static_cast<size_t>(rowWords_) * ((height_ + kCoverageCell - 1) / kCoverageCell);
    opaqueCells_.assign(words, ~uint64_t{0});
    clearCells_.assign(words, ~uint64_t{0});
}

void Texture::noteCoverage(int top, std::span<const uint8_t> pixels) {
    coverageStamp_ = newSerial();
    const size_t channels = this->channels();
    const size_t rowBytes = channels * width_;
    for (size_t row = 0; row < pixels.size() / rowBytes; ++row) {
        const size_t firstWord = (top + row) / kCoverageCell * rowWords_;
        const uint8_t* alpha = pixels.data() + row * rowBytes + channels - 1;
        (channels == kChannels ? noteRow<kChannels> : noteRow<2>)(alpha, width_, &opaqueCells_[firstWord],
                                                                  &clearCells_[firstWord]);
    }
}

void Texture::forgetCells(int left, int top, int right, int bottom) {
    if (opaqueCells_.empty()) {
        return;
    }
    coverageStamp_ = newSerial();
    for (int row = top; row <= bottom; ++row) {
        for (int word = left / kCellsPerWord; word <= right / kCellsPerWord; ++word) {
            const uint64_t bits = wordBits(word, left, right);
            opaqueCells_[static_cast<size_t>(row) * rowWords_ + word] &= ~bits;
            clearCells_[static_cast<size_t>(row) * rowWords_ + word] &= ~bits;
        }
    }
}

void Texture::forgetCoverage() {
    coverageForgotten_ = true;
    coverageStamp_ = newSerial();
    opaqueCells_.clear();
    clearCells_.clear();
    forgetOutlines();
}

size_t Texture::PartHash::operator()(const Rect& part) const noexcept {
    const std::hash<float> hash;
    size_t seed = hash(part.origin.x);
    for (const float field : {part.origin.y, part.size.width, part.size.height}) {
        seed ^= hash(field) + 0x9e3779b9 + (seed << 6) + (seed >> 2);
    }
    return seed;
}

void Texture::forgetOutlines() {
    outlines_.clear();
    outlineStamp_ = newSerial();
    // The sprites that drew its outlines draw otherwise now, and so may what draws texture coordinates found from
    // its size, as a grown page's glyphs do.
    Renderer::instance().drawAllAnew();
}

const std::vector<Point>& Texture::outlineIn(const Rect& part) {
    static const std::vector<Point> kNone;
    if (clearCells_.empty()) {
        return kNone;
    }
    const auto known = outlines_.find(part);
    if (known != outlines_.end()) {
        return known->second;
    }
    // A part that changes by the frame, as a slider's fill does, would otherwise add outlines without end.
    if (outlines_.size() >= kOutlinesKept) {
        forgetOutlines();
    }
    return outlines_.emplace(part, findOutline(part)).first->second;
}

const Texture::KeptOutline& Texture::keepOutlineAnew(KeptOutline& kept, const Rect& part) {
    kept.corners = &outlineIn(part);
    kept.area = areaOf(*kept.corners);
    // Asking may take a new stamp, as the texture forgets what it kept when it has kept too much.
    kept.stamp = outlineStamp_;
    return kept;
}

// Linear filtering reads the texels within one texel of each point that it samples, so the polygon holds every cell
// that is not wholly clear, grown by a texel on each side; cells just beyond the part count too, as filtering reaches
// into them from its edge. Outside the polygon, every sample is of clear texels and draws nothing.
std::vector<Point> Texture::findOutline(const Rect& part) const {
    // Beyond its edges, a texture repeats or stretches what lies inside.
    const Rect texels = Rect{{}, size()}.intersection(part);
    if (repeats_ || texels != part || part.size.width * part.size.height < kOutlinePart) {
        return {};
    }
    const int firstColumn = std::max(static_cast<int>(std::floor(texels.minX() - 1)) / kCoverageCell, 0);
    const int lastColumn = std::min(static_cast<int>(std::ceil(texels.maxX())) / kCoverageCell, cellColumns_ - 1);
    const int rows = (height_ + kCoverageCell - 1) / kCoverageCell;
    const int firstRow = std::max(static_cast<int>(std::floor(texels.minY() - 1)) / kCoverageCell, 0);
    const int lastRow = std::min(static_cast<int>(std::ceil(texels.maxY())) / kCoverageCell, rows - 1);
    const auto clamped = [&](float x, float y) {
        return Point{std::clamp(x, part.minX(), part.maxX()), std::clamp(y, part.minY(), part.maxY())};
    };
    std::vector<Point> points;
    for (int row = firstRow; row <= lastRow; ++row) {
        const uint64_t* words = clearCells_.data() + static_cast<size_t>(row) * rowWords_;
        const auto isClear = [&](int column) {
            return (words[column / kCellsPerWord] >> (column % kCellsPerWord)) & 1;
        };
        int left = firstColumn;
        while (left <= lastColumn && isClear(left)) {
            ++left;
        }
        if (left > lastColumn) {
            continue;
        }
        int right = lastColumn;
        while (isClear(right)) {
            --right;
        }
        const float top = static_cast<float>(row * kCoverageCell - 1);
        const float bottom = static_cast<float>((row + 1) * kCoverageCell + 1);
        const float low = static_cast<float>(left * kCoverageCell - 1);
        const float high = static_cast<float>((right + 1) * kCoverageCell + 1);
        if (high <= part.minX() || low >= part.maxX() || bottom <= part.minY() || top >= part.maxY()) {
            continue;
        }
        for (const Point corner :
             {clamped(low, top), clamped(low, bottom), clamped(high, top), clamped(high, bottom)}) {
            points.push_back(corner);
        }
    }
    std::vector<Point> outline = withFewerCorners(convexHull(std::move(points)), kOutlineCorners, part);
    if (outline.size() < 3 || areaOf(outline) > kOutlineShare * part.size.width * part.size.height) {
        return {};
    }
    // Kept for as long as the texture, where the hull's room for all the points would be kept with it.
    outline.shrink_to_fit();
    return outline;
}

bool Texture::isOpaqueIn(Point low, Point high) const {
    return coversAll(opaqueCells_, low, high);
}

bool Texture::isClearIn(Point low, Point high) const {
    return coversAll(clearCells_, low, high);
}

// Linear filtering reads the texels on either side of each point that it samples, which may be one beyond the part.
bool Texture::coversAll(const std::vector<uint64_t>& cells, Point low, Point high) const {
    if (cells.empty() || !(low.x <= high.x && low.y <= high.y)) {
        return false;
    }
    const auto texels = [&](float from, float to, int side) -> std::pair<int, int> {
        const float first = floorOf(from * side) - 1;
        const float last = ceilOf(to * side);
        if (first < 0 || last > side - 1) {
            // Beyond the edges a repeating texture wraps round, and one that does not stretches its border.
            return repeats_ ? std::pair{0, side - 1}
                            : std::pair{static_cast<int>(std::clamp(first, 0.f, side - 1.f)),
                                        static_cast<int>(std::clamp(last, 0.f, side - 1.f))};
        }
        return {static_cast<int>(first), static_cast<int>(last)};
    };
    const auto [left, right] = texels(low.x, high.x, width_);
    const auto [top, bottom] = texels(low.y, high.y, height_);
    const int firstColumn = left / kCoverageCell;
    const int lastColumn = right / kCoverageCell;
    for (int row = top / kCoverageCell; row <= bottom / kCoverageCell; ++row) {
        const uint64_t* words = cells.data() + static_cast<size_t>(row) * rowWords_;
        for (int word = firstColumn / kCellsPerWord; word <= lastColumn / kCellsPerWord; ++word) {
            const uint64_t bits = wordBits(word, firstColumn, lastColumn);
            if ((words[word] & bits) != bits) {
                return false;
            }
        }
    }
    return true;
}

size_t Texture::channels() const {
    return texels_ == Texels::GreyAlpha ? 2 : kChannels;
}

unsigned Texture::glFormat() const {
    return texels_ == Texels::GreyAlpha ? GL_LUMINANCE_ALPHA : GL_RGBA;
}

void Texture::premultiply() {
    if (std::exchange(pendingIsStraight_, false)) {
        premultiply(pending_);
    }
}

void Texture::premultiply(std::span<uint8_t> pixels) {
    uint8_t* const end = pixels.data() + pixels.size();
    for (uint8_t* pixel = pixels.data(); pixel != end; pixel += kChannels) {
        if (const uint8_t alpha = pixel[3]; alpha != 255) {
            pixel[0] = multiplyChannels(pixel[0], alpha);
            pixel[1] = multiplyChannels(pixel[1], alpha);
            pixel[2] = multiplyChannels(pixel[2], alpha);
        }
    }
}

}  // namespace engine
