#pragma once

#include <optional>

#include "engine/base/Geometry.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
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
