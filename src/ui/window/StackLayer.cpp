/*
 * Runs the layout pass that the horizontal and vertical stacks fill in with their own measures and
 * positions. Changes to the children or the gap only set a dirty flag, and `visit` or
 * `refreshIfDirty` then does the work once for all of them.
 */
#include "ui/window/StackLayer.h"

#include <algorithm>
#include <vector>

void StackLayer::setGap(float gap) {
    gap_ = gap;
    markAsDirty();
}

// The order matters: nested containers must settle their sizes before they are measured, and
// `VerticalLayer::moveChildren` starts from the height that `updateContentSize` has just set.
void StackLayer::refresh() {
    visitChildren();
    updateContentSize();
    moveChildren();
    dirty_ = false;
}

void StackLayer::refreshIfDirty() {
    if (dirty_) {
        refresh();
    }
}

void StackLayer::addChild(engine::Node* child, int zOrder, int tag) {
    if (child) {
        child->setVisible(false);
        child->setIgnoresAnchor(false);
        prepareChild(*child);
    }
    Layer::addChild(child, zOrder, tag);
    markAsDirty();
}

void StackLayer::removeChild(engine::Node* child, bool cleanUp) {
    Layer::removeChild(child, cleanUp);
    markAsDirty();
}

void StackLayer::removeAllChildren(bool cleanUp) {
    Layer::removeAllChildren(cleanUp);
    markAsDirty();
}

void StackLayer::visit(engine::Renderer& renderer) {
    // Drawing comes first, so a change made before this pass shows its new layout in the next one.
    Layer::visit(renderer);
    refreshIfDirty();
}

void StackLayer::visitChildren() {
    // A nested container lays itself out in its draw pass, and its listeners may change our children.
    for (const auto& child : std::vector(children())) {
        child->visitWithoutDrawing();
        child->setVisible(true);
    }
}

void StackLayer::updateContentSize() {
    setContentSize({calculateContentWidth(), calculateContentHeight()});
    contentSizeChangedSignal.emit();
}

float StackLayer::total(Measure measure) const {
    float sum = 0;
    for (const auto& child : children()) {
        sum += measure(*child) + gap_;
    }
    // Every child added a gap, so the last is taken off: measures 10 and 20 with a gap of 5 give
    // 40 - 5 = 35. Without children this would be a negative gap, hence the 0.
    return childCount() == 0 ? 0 : sum - gap_;
}

float StackLayer::largest(Measure measure) const {
    float most = 0;
    for (const auto& child : children()) {
        most = std::max(most, measure(*child));
    }
    return most;
}
