#include "Atlases.h"

#include <algorithm>
#include <sstream>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include "Digest.h"
#include "logic/content/BuiltInAtlases.h"

namespace assets {
namespace {

/// The city's pictures must share one page: its buildings are drawn in depth order, and each change of page is a call.
constexpr int kPageSide = 4096;
/// Each picture's edge pixels are repeated this far, so that filtering never reaches a neighbour.
constexpr int kBorder = 2;
/// A trimmed picture keeps this much of its transparent margin, so that filtering at its edges blends with clear
/// pixels as it did in the whole picture, and it draws the same at any scale.
constexpr int kKeptMargin = 1;
/// The word after an atlas's name that trims its pictures.
constexpr std::string_view kTrim = "trim";

struct Frame {
    std::shared_ptr<const Picture> picture;
    std::vector<std::string> names;
    /// The part of the picture on the page: all of it, unless its atlas trims its margins.
    PixelRect kept;
    int x = 0;
    int y = 0;

    bool isTrimmed() const { return kept != PixelRect{0, 0, picture->size.width, picture->size.height}; }
};

struct Atlas {
    Place place;
    bool trims = false;
    std::vector<std::string> pages;
    std::map<uint64_t, Frame> frames;
};

/// The opaque pixels and the margin kept round them; a picture that is transparent throughout keeps one pixel.
PixelRect keptPart(const Size& size, PixelRect opaque) {
    if (opaque.width == 0 || opaque.height == 0) {
        return {0, 0, std::min(size.width, 1), std::min(size.height, 1)};
    }
    const int left = std::max(0, opaque.x - kKeptMargin), top = std::max(0, opaque.y - kKeptMargin);
    const int right = std::min(size.width, opaque.x + opaque.width + kKeptMargin);
    const int bottom = std::min(size.height, opaque.y + opaque.height + kKeptMargin);
    return {left, top, right - left, bottom - top};
}

std::map<std::string, Atlas> readAtlases(const fs::path& file) {
    const std::vector<std::string> known = builtInAtlases();
    std::map<std::string, Atlas> atlases;
    for (const Row& row : readRows(file)) {
        Atlas& atlas = atlases[row.words[0]];
        atlas.place = row.place;
        size_t first = 1;
        if (row.words.size() > 1 && row.words[1] == kTrim) {
            atlas.trims = true;
            ++first;
        }
        for (size_t i = first; i < row.words.size(); ++i) {
            const std::string& page = atlas.pages.emplace_back(std::string(kAtlasPrefix) + row.words[i]);
            if (std::find(known.begin(), known.end(), page) == known.end()) {
                throw SourceError(row.place, "the game does not load an atlas named '" + page + "'");
            }
        }
    }
    return atlases;
}

/// Where each rectangle goes on a page `width` wide and as tall as the largest, and whether all of them fit.
bool pack(std::vector<stbrp_rect>& rects, int width) {
    stbrp_context context;
    std::vector<stbrp_node> nodes(width);
    stbrp_init_target(&context, width, kPageSide, nodes.data(), width);
    return stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1;
}

int bottomOf(const std::vector<stbrp_rect>& rects) {
    int bottom = 0;
    for (const stbrp_rect& rect : rects) {
        bottom = std::max(bottom, rect.y + rect.h);
    }
    return bottom;
}

/// Moves as many frames as fit from `waiting` to a page, and gives the page's width. A page that holds them all is
/// as narrow as leaves it the fewest pixels, so that an atlas of a few pictures is not 4096 wide; its width stays a
/// power of two.
std::vector<Frame> packPage(std::vector<Frame>& waiting, int& width) {
    std::vector<stbrp_rect> rects(waiting.size());
    for (size_t i = 0; i < waiting.size(); ++i) {
        rects[i].w = waiting[i].kept.width + 2 * kBorder;
        rects[i].h = waiting[i].kept.height + 2 * kBorder;
    }
    width = kPageSide;
    if (pack(rects, width)) {
        int64_t area = int64_t{width} * bottomOf(rects);
        for (std::vector<stbrp_rect> narrower = rects; width > 1 && pack(narrower, width / 2);) {
            const int64_t narrowerArea = int64_t{width / 2} * bottomOf(narrower);
            if (narrowerArea >= area) {
                break;
            }
            area = narrowerArea;
            width /= 2;
            rects = narrower;
        }
    }

    std::vector<Frame> packed, left;
    for (size_t i = 0; i < waiting.size(); ++i) {
        waiting[i].x = rects[i].x + kBorder;
        waiting[i].y = rects[i].y + kBorder;
        (rects[i].was_packed ? packed : left).push_back(std::move(waiting[i]));
    }
    waiting = std::move(left);
    return packed;
}

std::string propertyList(const std::string& texture, const std::vector<Frame>& frames) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n<key>frames</key><dict>\n";
    for (const Frame& frame : frames) {
        const Size size = frame.picture->size;
        const PixelRect kept = frame.kept;
        std::ostringstream trim;
        if (frame.isTrimmed()) {
            // From the whole picture's centre to the kept part's, with y up; halves of a pixel are exact.
            const double x = kept.x + kept.width / 2.0 - size.width / 2.0;
            const double y = size.height / 2.0 - (kept.y + kept.height / 2.0);
            trim << "<key>offset</key><string>{" << x << ',' << y << "}</string><key>sourceSize</key><string>{"
                 << size.width << ',' << size.height << "}</string>";
        }
        for (const std::string& name : frame.names) {
            out << "<key>" << name << "</key><dict><key>frame</key><string>{{" << frame.x << ',' << frame.y << "},{"
                << kept.width << ',' << kept.height << "}}</string>" << trim.str() << "</dict>\n";
        }
    }
    out << "</dict>\n<key>metadata</key><dict><key>textureFileName</key><string>" << texture
        << "</string></dict>\n</dict></plist>\n";
    return std::move(out).str();
}

Image assemblePage(const Build& build, const std::vector<Frame>& frames, int width) {
    unsigned bottom = 0;
    for (const Frame& frame : frames) {
        bottom = std::max<unsigned>(bottom, frame.y + frame.kept.height + kBorder);
    }
    Image page(width, static_cast<int>(bottom));
    for (const Frame& frame : frames) {
        const Image image = build.pixels(*frame.picture);
        const PixelRect kept = frame.kept;
        for (int y = -kBorder; y < kept.height + kBorder; ++y) {
            for (int x = -kBorder; x < kept.width + kBorder; ++x) {
                page.at(frame.x + x, frame.y + y) =
                    image.at(kept.x + std::clamp(x, 0, kept.width - 1), kept.y + std::clamp(y, 0, kept.height - 1));
            }
        }
    }
    return page;
}

void addPages(Build& build, const std::string& name, const Atlas& atlas) {
    std::vector<Frame> waiting;
    for (const auto& [digest, frame] : atlas.frames) {
        waiting.push_back(frame);
    }
    for (auto page = atlas.pages.begin(); !waiting.empty(); ++page) {
        if (page == atlas.pages.end()) {
            throw SourceError(atlas.place, "the atlas '" + name + "' is full: give it another page");
        }
        int width = 0;
        const std::vector<Frame> frames = packPage(waiting, width);
        Digest digest;
        digest.add(width);
        for (const Frame& frame : frames) {
            digest.add(frame.picture->digest, frame.kept.x, frame.kept.y, frame.kept.width, frame.kept.height, frame.x,
                       frame.y);
        }
        build.add(*page + ".plist", propertyList(*page + ".png", frames));
        build.add(*page + ".png", digest.value(),
                  [&build, frames, width] { return assemblePage(build, frames, width).encodePng(); });
    }
}

}  // namespace

void addPictures(Build& build, const fs::path& sources, const std::vector<NamedPicture>& pictures) {
    std::map<std::string, Atlas> atlases = readAtlases(sources / "atlases.txt");
    for (const NamedPicture& named : pictures) {
        const auto& picture = named.picture;
        build.need(picture);
        if (named.atlas.empty()) {
            build.add(named.name, picture->digest, [&build, picture] { return build.pixels(*picture).encodePng(); });
            continue;
        }
        const auto atlas = atlases.find(named.atlas);
        if (atlas == atlases.end()) {
            throw SourceError(named.place, "atlases.txt has no atlas '" + named.atlas + "'");
        }
        Frame& frame = atlas->second.frames[picture->digest];
        frame.picture = picture;
        frame.names.push_back(named.name);
    }
    build.paintNewPictures();
    for (auto& [name, atlas] : atlases) {
        for (auto& [digest, frame] : atlas.frames) {
            const Size size = frame.picture->size;
            frame.kept = atlas.trims ? keptPart(size, build.opaqueBounds(*frame.picture))
                                     : PixelRect{0, 0, size.width, size.height};
        }
    }
    for (const auto& [name, atlas] : atlases) {
        addPages(build, name, atlas);
    }
}

}  // namespace assets
