#include "ui/widget/window/FrameStack.h"

#include <algorithm>
#include <vector>

#include "engine/base/Ref.h"

namespace {

struct Frame {
    engine::Weak<engine::Node> frame;
    engine::Weak<engine::Node> closeButton;
    /// Hidden because another window stands over it, to show again when it is on top.
    bool covered = false;
};

std::vector<Frame>& frames() {
    // Never destroyed: windows still leave the scene while the program's statics are torn down at exit.
    static auto* list = new std::vector<Frame>;
    return *list;
}

bool holds(const engine::Node& outer, const engine::Node& inner) {
    for (const engine::Node* node = inner.parent(); node; node = node->parent()) {
        if (node == &outer) {
            return true;
        }
    }
    return false;
}

Frame* entryOf(const engine::Node& frame) {
    auto& list = frames();
    const auto found = std::find_if(list.begin(), list.end(), [&](const Frame& each) { return each.frame == &frame; });
    return found == list.end() ? nullptr : &*found;
}

/// Hides the close button of every frame that a later one stands over, and shows again those that are on top.
void update() {
    auto& list = frames();
    std::erase_if(list, [](const Frame& each) { return !each.frame || !each.closeButton; });
    for (auto each = list.begin(); each != list.end(); ++each) {
        engine::Node& frame = *each->frame;
        const bool under = std::any_of(each + 1, list.end(), [&](const Frame& later) {
            return !holds(frame, *later.frame) && !holds(*later.frame, frame);
        });
        engine::Node& button = *each->closeButton;
        if (under && !each->covered && button.isVisible()) {
            button.setVisible(false);
            each->covered = true;
        } else if (!under && each->covered) {
            button.setVisible(true);
            each->covered = false;
        }
    }
}

}  // namespace

namespace FrameStack {

void enter(engine::Node& frame, engine::Node& closeButton) {
    if (!entryOf(frame)) {
        frames().push_back({&frame, &closeButton});
    }
    update();
}

void exit(engine::Node& frame) {
    if (Frame* entry = entryOf(frame)) {
        if (entry->covered && entry->closeButton) {
            entry->closeButton->setVisible(true);
        }
        std::erase_if(frames(), [&](const Frame& each) { return each.frame == &frame; });
    }
    update();
}

void setCloseButtonVisible(engine::Node& frame, engine::Node& closeButton, bool visible) {
    if (Frame* entry = entryOf(frame); entry && entry->covered) {
        entry->covered = visible;
        return;
    }
    closeButton.setVisible(visible);
    update();
}

}  // namespace FrameStack
