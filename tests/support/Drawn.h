#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/Files.h"
#include "engine/render/Image.h"
#include "engine/render/NineSlice.h"
#include "engine/render/PropertyList.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"

/// The screen box of the pictures drawn under `node`, itself included: what a player sees of it. None when nothing
/// under it is visible.
inline std::optional<engine::Rect> drawnBox(const engine::Node& node) {
    if (!node.isVisible()) {
        return std::nullopt;
    }
    std::optional<engine::Rect> box;
    if ((dynamic_cast<const engine::Sprite*>(&node) || dynamic_cast<const engine::NineSlice*>(&node)) &&
        node.contentSize().width > 0 && node.contentSize().height > 0) {
        box = node.worldBoundingBox();
    }
    for (const engine::Node* child : node.children()) {
        if (const auto inner = drawnBox(*child)) {
            box = box ? box->united(*inner) : *inner;
        }
    }
    return box;
}

/// The characters of a text's last line as it is set, with the blanks between them: a text of one paragraph.
inline std::string lastLineOf(const engine::Text& text) {
    const std::vector<engine::TextLayout::Letter>& letters = text.layout().letters;
    if (letters.empty()) {
        return {};
    }
    const float lowest = letters.back().pen.y;
    auto onLast = std::count_if(letters.begin(), letters.end(),
                                [&](const engine::TextLayout::Letter& letter) { return letter.pen.y == lowest; });
    // The letters are the text's characters but its blanks, in order.
    const std::string& said = text.text();
    size_t start = said.size();
    while (onLast > 0 && start > 0) {
        onLast -= said[--start] != ' ';
    }
    return said.substr(start);
}

/// The atlases of the assets: the file of each one's page, and the names of its pictures.
struct Atlas {
    std::filesystem::path page;
    std::vector<std::string> names;
};
inline const std::vector<Atlas>& atlases() {
    static const std::vector<Atlas> all = [] {
        namespace fs = std::filesystem;
        std::vector<Atlas> out;
        for (const std::string& root : engine::Files::searchPaths()) {
            std::error_code absent;
            for (const fs::directory_entry& entry : fs::directory_iterator(root, absent)) {
                const std::optional<engine::PropertyList> list = entry.path().extension() == ".plist"
                                                                     ? engine::PropertyList::load(entry.path().string())
                                                                     : std::nullopt;
                if (!list) {
                    continue;
                }
                Atlas atlas{entry.path().parent_path() / (*list)["metadata"]["textureFileName"].text(), {}};
                for (const auto& [name, frame] : (*list)["frames"].entries()) {
                    atlas.names.push_back(name);
                }
                out.push_back(std::move(atlas));
            }
        }
        return out;
    }();
    return all;
}

/// The decoded page of an atlas, read once for the process, as the looks at pictures come back to the same pages over
/// and over; null where it cannot be read.
inline const engine::Image* decodedPage(const std::filesystem::path& page) {
    static std::map<std::filesystem::path, std::optional<engine::Image>> pages;
    const auto [entry, fresh] = pages.try_emplace(page);
    if (fresh) {
        const std::optional<std::string> bytes = engine::Files::read(page.string());
        entry->second = bytes ? engine::Image::decode(*bytes, page.string()) : std::nullopt;
    }
    return entry->second ? &*entry->second : nullptr;
}

/// The part of the picture of `frame` whose pixels are at least half opaque, in the picture's own units from its lower
/// left corner, y up, as a sprite of it measures: where the picture shows. None when no atlas of the assets holds it,
/// or when nothing of it shows.
inline std::optional<engine::Rect> opaqueArea(const engine::SpriteFrame& frame) {
    // The same pixels of the same texture: a sprite may hold a frame of its own over them. The pictures are indexed
    // by their pixels, anew when one is asked for that the index lacks, as atlases load as the game needs them.
    using Pixels = std::tuple<const engine::Texture*, float, float, float, float>;
    static std::map<Pixels, std::pair<const Atlas*, const std::string*>> index;
    const Pixels pixels{frame.texture(), frame.rect().minX(), frame.rect().minY(), frame.rect().size.width,
                        frame.rect().size.height};
    // Those that no atlas held when last looked for, until more are loaded.
    static std::set<Pixels> unknown;
    auto known = index.find(pixels);
    if (known == index.end() && unknown.contains(pixels)) {
        return std::nullopt;
    }
    if (known == index.end()) {
        const size_t before = index.size();
        for (const Atlas& each : atlases()) {
            for (const std::string& picture : each.names) {
                if (const engine::SpriteFrame* cached = engine::SpriteFrame::find(picture)) {
                    index[{cached->texture(), cached->rect().minX(), cached->rect().minY(), cached->rect().size.width,
                           cached->rect().size.height}] = {&each, &picture};
                }
            }
        }
        if (index.size() > before) {
            unknown.clear();
        }
        known = index.find(pixels);
        if (known == index.end()) {
            unknown.insert(pixels);
            return std::nullopt;
        }
    }
    const Atlas* atlas = known->second.first;
    const std::string* name = known->second.second;
    static std::map<std::string, std::optional<engine::Rect>> found;
    if (const auto known = found.find(*name); known != found.end()) {
        return known->second;
    }
    std::optional<engine::Rect>& area = found[*name];
    const engine::Image* image = decodedPage(atlas->page);
    if (!image) {
        return area;
    }
    const engine::Rect rect = frame.rect();
    const int left = static_cast<int>(rect.minX());
    const int top = static_cast<int>(rect.minY());
    const int width = static_cast<int>(rect.size.width);
    const int height = static_cast<int>(rect.size.height);
    // In the frame's rectangle, from its upper left corner.
    int minX = width;
    int maxX = -1;
    int minRow = height;
    int maxRow = -1;
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            if (image->at(left + x, top + row).a >= 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minRow = std::min(minRow, row);
                maxRow = std::max(maxRow, row);
            }
        }
    }
    // A trimmed frame stands in its whole picture by its own clear margins as well.
    const engine::Rect placed = frame.placement();
    if (maxX >= 0) {
        area = engine::Rect{
            {placed.minX() + static_cast<float>(minX), placed.minY() + static_cast<float>(height - 1 - maxRow)},
            {static_cast<float>(maxX - minX + 1), static_cast<float>(maxRow - minRow + 1)}};
    }
    return area;
}

/// The same, of the picture of that name.
inline std::optional<engine::Rect> opaqueArea(const std::string& name) {
    const engine::SpriteFrame* frame = engine::SpriteFrame::find(name);
    return frame ? opaqueArea(*frame) : std::nullopt;
}

/// The nodes of that name under `node` that a player sees: shown, with something drawn.
inline std::vector<engine::Node*> namedInSight(engine::Node& node, const std::string& name) {
    std::vector<engine::Node*> found;
    if (!node.isVisible()) {
        return found;
    }
    if (node.name() == name && drawnBox(node)) {
        found.push_back(&node);
    }
    for (engine::Node* child : node.children()) {
        const std::vector<engine::Node*> inner = namedInSight(*child, name);
        found.insert(found.end(), inner.begin(), inner.end());
    }
    return found;
}

/// The nine-slices under `node` that a player sees drawn with the picture `frame`, such as a window's border.
inline std::vector<engine::Node*> slicesInSight(engine::Node& node, const engine::SpriteFrame* frame) {
    std::vector<engine::Node*> found;
    if (!node.isVisible()) {
        return found;
    }
    if (const auto* slice = dynamic_cast<const engine::NineSlice*>(&node); slice && slice->frame() == frame) {
        found.push_back(&node);
    }
    for (engine::Node* child : node.children()) {
        const std::vector<engine::Node*> inner = slicesInSight(*child, frame);
        found.insert(found.end(), inner.begin(), inner.end());
    }
    return found;
}

/// Whether `upper` covers `lower` whole, give or take a pixel of rounding.
inline bool covers(const engine::Rect& upper, const engine::Rect& lower) {
    return upper.minX() <= lower.minX() + 1 && upper.minY() <= lower.minY() + 1 && upper.maxX() >= lower.maxX() - 1 &&
           upper.maxY() >= lower.maxY() - 1;
}

/// The close buttons of the windows under `node` that a player sees.
inline std::vector<engine::Node*> closeButtonsInSight(engine::Node& node) {
    return namedInSight(node, "closeButton");
}

/// The headers of the windows under `node` that a player sees: their ribbons.
inline std::vector<engine::Node*> headersInSight(engine::Node& node) {
    return namedInSight(node, "headerSprite");
}

/// How far above the bottom edge of the picture `name` its lowest pixel that is at least half opaque stands, in the
/// picture's own units: where a picture that points down shows its tip. None when no atlas of the assets holds it.
inline std::optional<float> clearRimAtBottom(const std::string& name) {
    const std::optional<engine::Rect> area = opaqueArea(name);
    return area ? std::optional(area->minY()) : std::nullopt;
}
