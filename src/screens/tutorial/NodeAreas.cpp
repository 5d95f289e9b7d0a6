/*
 * Finds out what the nodes of a scene take up on screen, as boxes in world coordinates. windowOf
 * climbs from a node towards the root, while the other three functions walk down and leave out a
 * hidden node with all that hangs below it. The two collectors append to the caller's vector
 * without clearing it.
 */
#include "screens/tutorial/NodeAreas.h"

#include "engine/control/ScrollView.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

using engine::Rect;

namespace nodeAreas {
// The outermost ancestor with some area on the screen wins, short of the first that covers
// kScreenShare of it. Ancestors without area are passed over but climbed through, and the root,
// having no parent, is not tested.
const engine::Node* windowOf(const engine::Node* node, const Rect& screen) {
    const engine::Node* window = node;
    for (; node && node->parent(); node = node->parent()) {
        const float area = areaOf(node->worldBoundingBox().intersection(screen));
        if (area >= areaOf(screen) * kScreenShare) {
            break;
        }
        window = area > 0 ? node : window;
    }
    return window;
}

Rect drawnBoxOf(const engine::Node& node) {
    if (!node.isVisible()) {
        return {};
    }
    Rect box;
    const auto* text = dynamic_cast<const engine::Text*>(&node);
    if ((text && !text->text().empty()) || dynamic_cast<const engine::Sprite*>(&node) ||
        dynamic_cast<const engine::NineSlice*>(&node)) {
        box = node.worldBoundingBox();
    }
    for (const engine::Node* child : node.children()) {
        // A child without area is kept out of the union, as its position says nothing about what
        // is drawn.
        if (const Rect inner = drawnBoxOf(*child); areaOf(inner) > 0) {
            box = areaOf(box) > 0 ? box.united(inner) : inner;
        }
    }
    return box;
}

void collectTexts(const engine::Node& node, const engine::Node* skip, std::vector<Rect>& boxes,
                  std::optional<Rect> shown, bool plates) {
    // A node without a size of its own is treated as a plate: its text then counts with everything
    // drawn beneath that node.
    const bool plate = plates && node.contentSize().width <= 0 && node.contentSize().height <= 0;
    for (const engine::Node* child : node.children()) {
        if (child == skip || !child->isVisible()) {
            continue;
        }
        if (const auto* text = dynamic_cast<const engine::Text*>(child); text && !text->text().empty()) {
            const Rect own = plate ? child->worldBoundingBox().united(drawnBoxOf(node)) : child->worldBoundingBox();
            const Rect box = shown ? own.intersection(*shown) : own;
            if (box.size.width > 0 && box.size.height > 0) {
                boxes.push_back(box);
            }
        }
        std::optional<Rect> inner = shown;
        // Nested lists narrow the region further. With a list showing heights 0 to 100, a text
        // from 80 to 120 is recorded as 80 to 100.
        if (const auto* list = dynamic_cast<const engine::ScrollView*>(child); list && list->clips()) {
            inner = shown ? shown->intersection(list->worldBoundingBox()) : list->worldBoundingBox();
        }
        collectTexts(*child, skip, boxes, inner, plates);
    }
}

void collectPictures(const engine::Node& node, const Rect& clip, float largest, std::vector<Rect>& out,
                     const engine::Node* target) {
    const auto holdsTarget = [target](const engine::Node* child) {
        for (const engine::Node* each = target; each; each = each->parent()) {
            if (each == child) {
                return true;
            }
        }
        return false;
    };
    for (const engine::Node* child : node.children()) {
        if (child == target || !child->isVisible()) {
            continue;
        }
        const Rect inside =
            dynamic_cast<const engine::ScrollView*>(child) ? clip.intersection(child->worldBoundingBox()) : clip;
        // A sprite that contains the target is not reported, but its other children are still
        // visited.
        if (dynamic_cast<const engine::Sprite*>(child) && !holdsTarget(child)) {
            const Rect shown = child->worldBoundingBox().intersection(inside);
            if (areaOf(shown) > 0 && areaOf(shown) <= largest) {
                out.push_back(shown);
            }
        }
        collectPictures(*child, inside, largest, out, target);
    }
}

}  // namespace nodeAreas
