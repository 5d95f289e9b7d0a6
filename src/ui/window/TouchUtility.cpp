/*
 * Walks a node tree to switch touches off, marking the layers it changed, and walks it again to
 * restore the marked ones.
 */
#include "ui/window/TouchUtility.h"

#include "engine/input/Layer.h"

namespace {

// Only its address counts, as a mark that no other object can share.
char touchBlockUserData;

}  // namespace

void TouchUtility::touchDisableRecursive(engine::Node* node) {
    if (!node) {
        return;
    }
    // A layer that is already off gets no mark, so the later enabling leaves it off.
    if (auto* layer = dynamic_cast<engine::Layer*>(node); layer && layer->isTouchEnabled()) {
        layer->setTouchEnabled(false);
        layer->setUserData(&touchBlockUserData);
    }
    for (engine::Node* child : std::vector(node->children())) {
        touchDisableRecursive(child);
    }
}

void TouchUtility::touchEnableRecursive(engine::Node* node) {
    if (!node) {
        return;
    }
    if (auto* layer = dynamic_cast<engine::Layer*>(node); layer && layer->userData() == &touchBlockUserData) {
        layer->setTouchEnabled(true);
        layer->setUserData(nullptr);
    }
    for (engine::Node* child : std::vector(node->children())) {
        touchEnableRecursive(child);
    }
}
