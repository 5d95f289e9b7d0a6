#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/Files.h"
#include "engine/render/Image.h"
#include "engine/render/NineSlice.h"
#include "engine/render/PropertyList.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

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

/// The close buttons of the windows under `node` that a player sees: shown, with something drawn.
inline std::vector<engine::Node*> closeButtonsInSight(engine::Node& node) {
    std::vector<engine::Node*> found;
    if (!node.isVisible()) {
        return found;
    }
    if (node.name() == "closeButton" && drawnBox(node)) {
        found.push_back(&node);
    }
    for (engine::Node* child : node.children()) {
        const std::vector<engine::Node*> inner = closeButtonsInSight(*child);
        found.insert(found.end(), inner.begin(), inner.end());
    }
    return found;
}

/// How far above the bottom edge of the picture `name` its lowest pixel that is at least half opaque stands, in the
/// picture's own units: where a picture that points down shows its tip. None when no atlas of the assets holds it.
inline std::optional<float> clearRimAtBottom(const std::string& name) {
    const engine::SpriteFrame* frame = engine::SpriteFrame::find(name);
    if (!frame) {
        return std::nullopt;
    }
    namespace fs = std::filesystem;
    for (const std::string& root : engine::Files::searchPaths()) {
        std::error_code absent;
        for (const fs::directory_entry& entry : fs::directory_iterator(root, absent)) {
            if (entry.path().extension() != ".plist") {
                continue;
            }
            const std::optional<engine::PropertyList> list = engine::PropertyList::load(entry.path().string());
            if (!list || (*list)["frames"].entries().count(name) == 0) {
                continue;
            }
            const fs::path page = entry.path().parent_path() / (*list)["metadata"]["textureFileName"].text();
            const std::optional<std::string> bytes = engine::Files::read(page.string());
            const std::optional<engine::Image> image = bytes ? engine::Image::decode(*bytes, name) : std::nullopt;
            if (!image) {
                return std::nullopt;
            }
            const engine::Rect rect = frame->rect();
            const int left = static_cast<int>(rect.minX());
            const int top = static_cast<int>(rect.minY());
            const int width = static_cast<int>(rect.size.width);
            const int height = static_cast<int>(rect.size.height);
            int clear = 0;
            for (; clear < height; ++clear) {
                const int row = top + height - 1 - clear;
                bool seen = false;
                for (int x = left; x < left + width && !seen; ++x) {
                    seen = image->at(x, row).a >= 128;
                }
                if (seen) {
                    break;
                }
            }
            // A trimmed frame stands above the bottom of its whole picture by its own clear margin as well.
            return frame->placement().minY() + static_cast<float>(clear);
        }
    }
    return std::nullopt;
}
