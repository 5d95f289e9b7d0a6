#include "ui/widget/window/FrameStack.h"

#include <algorithm>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/control/ScrollView.h"

namespace {

struct Part {
    engine::Weak<engine::Node> node;
    /// Hidden because another window stands over its frame, to show again when that is on top.
    bool covered = false;
};

struct Frame {
    engine::Weak<engine::Node> frame;
    std::vector<Part> parts;
    /// Shown only while another window stands over the frame.
    std::vector<engine::Weak<engine::Node>> standIns;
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

/// Adds to `box` what of `node` stands out of the frame, as a tab's badge does at its edge: a visible part that reaches
/// into the frame and is no larger than it, which leaves out a dim over the whole screen. A list counts by its view.
void addStandingOut(const engine::Node& node, const engine::Rect& frame, engine::Rect& box) {
    if (!node.isVisible()) {
        return;
    }
    const engine::Rect own = node.worldBoundingBox();
    if (own.size.width > 0 && own.size.height > 0 && own.size.width <= frame.size.width &&
        own.size.height <= frame.size.height && own.intersects(frame)) {
        box = box.united(own);
    }
    if (const auto* list = dynamic_cast<const engine::ScrollView*>(&node); list && list->clips()) {
        return;
    }
    for (const auto& child : node.children()) {
        addStandingOut(*child, frame, box);
    }
}

Frame* entryOf(const engine::Node& frame) {
    auto& list = frames();
    const auto found = std::find_if(list.begin(), list.end(), [&](const Frame& each) { return each.frame == &frame; });
    return found == list.end() ? nullptr : &*found;
}

Part* partOf(Frame& frame, const engine::Node& node) {
    const auto found =
        std::find_if(frame.parts.begin(), frame.parts.end(), [&](const Part& each) { return each.node == &node; });
    return found == frame.parts.end() ? nullptr : &*found;
}

/// Whether `upper`, which came later, stands over `lower`.
bool standsOver(const engine::Node& upper, const engine::Node& lower) {
    return !holds(lower, upper) && !holds(upper, lower);
}

/// Hides the parts of every frame that a later one stands over, and shows again those of the frames on top.
void update() {
    auto& list = frames();
    std::erase_if(list, [](const Frame& each) { return !each.frame; });
    for (auto each = list.begin(); each != list.end(); ++each) {
        engine::Node& frame = *each->frame;
        const bool under =
            std::any_of(each + 1, list.end(), [&](const Frame& later) { return standsOver(*later.frame, frame); });
        std::erase_if(each->parts, [](const Part& part) { return !part.node; });
        for (const auto& standIn : each->standIns) {
            if (standIn) {
                standIn->setVisible(under);
            }
        }
        for (Part& part : each->parts) {
            if (under && !part.covered && part.node->isVisible()) {
                part.node->setVisible(false);
                part.covered = true;
            } else if (!under && part.covered) {
                part.node->setVisible(true);
                part.covered = false;
            }
        }
    }
}

}  // namespace

namespace FrameStack {

void enter(engine::Node& frame, std::initializer_list<engine::Node*> onTop,
           std::initializer_list<engine::Node*> covered) {
    if (!entryOf(frame)) {
        Frame entry{&frame, {}, {}};
        for (engine::Node* part : onTop) {
            if (part) {
                entry.parts.push_back({part});
            }
        }
        for (engine::Node* standIn : covered) {
            if (standIn) {
                entry.standIns.emplace_back(standIn);
            }
        }
        frames().push_back(std::move(entry));
    }
    update();
}

void exit(engine::Node& frame) {
    if (Frame* entry = entryOf(frame)) {
        for (const Part& part : entry->parts) {
            if (part.covered && part.node) {
                part.node->setVisible(true);
            }
        }
        for (const auto& standIn : entry->standIns) {
            if (standIn) {
                standIn->setVisible(false);
            }
        }
        std::erase_if(frames(), [&](const Frame& each) { return each.frame == &frame; });
    }
    update();
}

void raise(engine::Node& frame) {
    auto& list = frames();
    const auto found = std::find_if(list.begin(), list.end(), [&](const Frame& each) { return each.frame == &frame; });
    if (found == list.end()) {
        return;
    }
    std::rotate(found, found + 1, list.end());
    update();
}

void setVisible(engine::Node& frame, engine::Node& part, bool visible) {
    Frame* entry = entryOf(frame);
    if (Part* held = entry ? partOf(*entry, part) : nullptr; held && held->covered) {
        held->covered = visible;
        return;
    }
    part.setVisible(visible);
    update();
}

bool isCovered(const engine::Node& frame) {
    const auto& list = frames();
    const auto own = std::find_if(list.begin(), list.end(), [&](const Frame& each) { return each.frame == &frame; });
    return own != list.end() && std::any_of(own + 1, list.end(), [&](const Frame& later) {
               return later.frame && later.frame->isRunning() && standsOver(*later.frame, frame);
           });
}

std::vector<engine::Node*> framesUnder(const engine::Node& frame) {
    std::vector<engine::Node*> under;
    for (const Frame& each : frames()) {
        if (each.frame == &frame) {
            break;
        }
        if (each.frame && each.frame->isRunning() && standsOver(frame, *each.frame)) {
            under.push_back(each.frame.get());
        }
    }
    return under;
}

std::optional<engine::Rect> coveredBox(const engine::Node& frame) {
    std::optional<engine::Rect> box;
    for (const engine::Node* under : framesUnder(frame)) {
        const engine::Rect own = under->worldBoundingBox();
        engine::Rect lower = own;
        addStandingOut(*under, own, lower);
        box = box ? box->united(lower) : lower;
    }
    return box;
}

bool showsAsRim(const engine::Rect& under, const engine::Rect& own) {
    constexpr float kRimShare = 1.5f;
    return under.size.width <= own.size.width * kRimShare && under.size.height <= own.size.height * kRimShare;
}

}  // namespace FrameStack
