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

struct Frame {
    std::shared_ptr<const Picture> picture;
    std::vector<std::string> names;
    int x = 0;
    int y = 0;
};

struct Atlas {
    Place place;
    std::vector<std::string> pages;
    std::map<uint64_t, Frame> frames;
};

std::map<std::string, Atlas> readAtlases(const fs::path& file) {
    const std::vector<std::string> known = builtInAtlases();
    std::map<std::string, Atlas> atlases;
    for (const Row& row : readRows(file)) {
        Atlas& atlas = atlases[row.words[0]];
        atlas.place = row.place;
        for (size_t i = 1; i < row.words.size(); ++i) {
            const std::string& page = atlas.pages.emplace_back(std::string(kAtlasPrefix) + row.words[i]);
            if (std::find(known.begin(), known.end(), page) == known.end()) {
                throw SourceError(row.place, "the game does not load an atlas named '" + page + "'");
            }
        }
    }
    return atlases;
}

/// Moves as many frames as fit from `waiting` to a page.
std::vector<Frame> packPage(std::vector<Frame>& waiting) {
    std::vector<stbrp_rect> rects(waiting.size());
    for (size_t i = 0; i < waiting.size(); ++i) {
        rects[i].w = waiting[i].picture->size.width + 2 * kBorder;
        rects[i].h = waiting[i].picture->size.height + 2 * kBorder;
    }
    stbrp_context context;
    std::vector<stbrp_node> nodes(kPageSide);
    stbrp_init_target(&context, kPageSide, kPageSide, nodes.data(), kPageSide);
    stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()));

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
        for (const std::string& name : frame.names) {
            out << "<key>" << name << "</key><dict><key>frame</key><string>{{" << frame.x << ',' << frame.y << "},{"
                << size.width << ',' << size.height << "}}</string></dict>\n";
        }
    }
    out << "</dict>\n<key>metadata</key><dict><key>textureFileName</key><string>" << texture
        << "</string></dict>\n</dict></plist>\n";
    return std::move(out).str();
}

Image assemblePage(const Build& build, const std::vector<Frame>& frames) {
    unsigned bottom = 0;
    for (const Frame& frame : frames) {
        bottom = std::max<unsigned>(bottom, frame.y + frame.picture->size.height + kBorder);
    }
    Image page(kPageSide, static_cast<int>(bottom));
    for (const Frame& frame : frames) {
        const Image image = build.pixels(*frame.picture);
        for (int y = -kBorder; y < image.height + kBorder; ++y) {
            for (int x = -kBorder; x < image.width + kBorder; ++x) {
                page.at(frame.x + x, frame.y + y) =
                    image.at(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1));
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
        const std::vector<Frame> frames = packPage(waiting);
        Digest digest;
        for (const Frame& frame : frames) {
            digest.add(frame.picture->digest, frame.x, frame.y);
        }
        build.add(*page + ".plist", propertyList(*page + ".png", frames));
        build.add(*page + ".png", digest.value(), [&build, frames] { return assemblePage(build, frames).encodePng(); });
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
    for (const auto& [name, atlas] : atlases) {
        addPages(build, name, atlas);
    }
}

}  // namespace assets
