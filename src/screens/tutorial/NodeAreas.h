#pragma once

#include <optional>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

/// What the lessons' arrow and hint read of the nodes that they make way for.
namespace nodeAreas {

/// Of the screen: a node at least this large is a screen of its own.
inline constexpr float kScreenShare = 0.95f;

inline float areaOf(const engine::Rect& rect) {
    return rect.size.width * rect.size.height;
}

/// The largest node that holds `node` and is smaller than the screen: its window, menu or panel.
const engine::Node* windowOf(const engine::Node* node, const engine::Rect& screen);

/// The visible texts under `node`, in the world, but those of `skip`: of a text in a list only what the list shows.
/// With `plates`, a count's words stand on their plate: a text in a holder of no size of its own, as a count's badge,
/// takes the box of the holder's pictures as well.
void collectTexts(const engine::Node& node, const engine::Node* skip, std::vector<engine::Rect>& boxes,
                  std::optional<engine::Rect> shown = std::nullopt, bool plates = false);

/// The box of the visible pictures and texts under `node`, itself included; empty where none shows.
engine::Rect drawnBoxOf(const engine::Node& node);

/// The pictures under `node` no larger than `largest`, cut to the lists that show them: what a window shows, not its
/// frames and grounds. Without those of `target`, and without those that hold it.
void collectPictures(const engine::Node& node, const engine::Rect& clip, float largest, std::vector<engine::Rect>& out,
                     const engine::Node* target = nullptr);

}  // namespace nodeAreas
