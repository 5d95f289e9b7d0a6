#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/action/ActionRunner.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/ShownRevision.h"

namespace engine {

namespace {

uint64_t nextArrival() {
    static uint64_t arrivals = 0;
    return ++arrivals;
}

/// Calls `action` for each node that is a child when the call begins and still one at its turn.
template <class Action>
void forEachChild(Node& parent, Action action) {
    const std::vector<Ref<Node>> children = parent.children();
    for (const Ref<Node>& child : children) {
        if (child->parent() == &parent) {
            action(*child);
        }
    }
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    if (actions_) {
        actions_->drop();
    }
    if (!children_.empty()) {
        ShownRevision::advance();
    }
    for (const Ref<Node>& child : children_) {
        child->parent_ = nullptr;
    }
}

void Node::setPosition(Point position) {
    if (position == position_) {
        return;
    }
    position_ = position;
    transformStale_ = true;
    notePlaceChange();
}

void Node::setAnchor(Point anchor) {
    if (anchor == anchor_) {
        return;
    }
    anchor_ = anchor;
    transformStale_ = true;
    noteChange();
}

void Node::setIgnoresAnchor(bool ignores) {
    if (ignores == ignoresAnchor_) {
        return;
    }
    ignoresAnchor_ = ignores;
    transformStale_ = true;
    noteChange();
}

void Node::setContentSize(Size size) {
    if (size == contentSize_) {
        return;
    }
    contentSize_ = size;
    transformStale_ = true;
    noteChange();
}

void Node::setScale(float scale) {
    if (scale == scaleX_ && scale == scaleY_) {
        return;
    }
    scaleX_ = scaleY_ = scale;
    transformStale_ = true;
    noteChange();
}

void Node::setScaleX(float scale) {
    if (scale == scaleX_) {
        return;
    }
    scaleX_ = scale;
    transformStale_ = true;
    noteChange();
}

void Node::setScaleY(float scale) {
    if (scale == scaleY_) {
        return;
    }
    scaleY_ = scale;
    transformStale_ = true;
    noteChange();
}

void Node::setRotation(float degrees) {
    if (degrees == rotation_) {
        return;
    }
    rotation_ = degrees;
    transformStale_ = true;
    noteChange();
}

void Node::setVisible(bool visible) {
    if (visible != visible_) {
        visible_ = visible;
        ShownRevision::advance();
        // Its parent draws otherwise either way, also where a change under the hidden node has marked it already.
        changedIn_ = Renderer::changeStamp();
        if (parent_) {
            parent_->noteChange();
        }
    }
}

bool Node::isShown() const {
    return visible_ && (!parent_ || parent_->isShown());
}

namespace {

/// Where the node lies among its parent's children, which are in order: found by its z, then among those of its z,
/// so that a parent of many children reads few of them.
std::vector<Ref<Node>>::const_iterator placeAmong(const std::vector<Ref<Node>>& siblings, const Node& node) {
    const int z = node.zOrder();
    const auto first = std::lower_bound(siblings.begin(), siblings.end(), z,
                                        [](const Ref<Node>& sibling, int value) { return sibling->zOrder() < value; });
    for (auto at = first; at != siblings.end() && (*at)->zOrder() == z; ++at) {
        if (at->get() == &node) {
            return at;
        }
    }
    return siblings.end();
}

/// Whether the node, given that z and so put in front of its equals, keeps its place among its siblings and its side
/// of its parent's own drawing, so that its parent draws what it drew and its siblings stay in order.
bool keepsPlaceAt(const Node& node, int zOrder) {
    if ((zOrder < 0) != (node.zOrder() < 0)) {
        return false;
    }
    const std::vector<Ref<Node>>& siblings = node.parent()->children();
    const auto at = placeAmong(siblings, node);
    return at != siblings.end() && (at == siblings.begin() || (*(at - 1))->zOrder() <= zOrder) &&
           (at + 1 == siblings.end() || (*(at + 1))->zOrder() > zOrder);
}

}  // namespace

// The children are ordered by z, then by arrival, and the node arrives anew: where it keeps its place, the order holds
// as it is, and the parent need not sort them again.
void Node::setZOrder(int zOrder) {
    const bool keepsPlace = parent_ && keepsPlaceAt(*this, zOrder);
    zOrder_ = zOrder;
    if (parent_) {
        arrival_ = nextArrival();
        parent_->orderStale_ = parent_->orderStale_ || !keepsPlace;
    }
    if (!keepsPlace) {
        noteChange();
    }
}

void Node::setShader(ShaderProgram* shader) {
    if (shader == shader_) {
        return;
    }
    shader_ = shader;
    noteChange();
}

const std::vector<Ref<Node>>& Node::children() const {
    if (std::exchange(orderStale_, false)) {
        std::sort(children_.begin(), children_.end(), [](const Ref<Node>& a, const Ref<Node>& b) {
            return std::tie(a->zOrder_, a->arrival_) < std::tie(b->zOrder_, b->arrival_);
        });
    }
    return children_;
}

Node* Node::childByTag(int tag) const {
    for (const Ref<Node>& child : children()) {
        if (child->tag_ == tag) {
            return child.get();
        }
    }
    return nullptr;
}

void Node::addChild(Node* child) {
    addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kNoTag);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : kNoTag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child->parent_ || child == this) {
        ENGINE_ASSERT(false, "A child must be another node that has no parent");
        return;
    }
    orderStale_ = orderStale_ || (!children_.empty() && children_.back()->zOrder_ > zOrder);
    child->parent_ = this;
    ShownRevision::advance();
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->arrival_ = nextArrival();
    children_.emplace_back(child);
    // What the child inherits, such as a cascading colour, may differ here.
    child->noteChangeBelow();
    if (running_ && !child->running_) {
        child->onEnter();
    }
}

void Node::removeChild(Node* child, bool cleanUp) {
    if (child && child->parent_ == this) {
        detach(child, cleanUp);
    }
}

void Node::removeAllChildren(bool cleanUp) {
    forEachChild(*this, [&](Node& child) { detach(&child, cleanUp); });
}

void Node::removeChildByTag(int tag, bool cleanUp) {
    if (Node* child = childByTag(tag)) {
        removeChild(child, cleanUp);
    }
}

void Node::removeFromParent(bool cleanUp) {
    if (parent_) {
        parent_->removeChild(this, cleanUp);
    }
}

void Node::detach(Ref<Node> child, bool cleanUp) {
    child->keepUntilFrameEnd();
    // An exit handler may remove its own node once more; the outer removal does the work.
    if (std::exchange(child->leaving_, true)) {
        return;
    }
    if (child->running_) {
        child->onExit();
    }
    if (cleanUp) {
        child->cleanUp();
    }
    child->leaving_ = false;
    child->parent_ = nullptr;
    ShownRevision::advance();
    children_.erase(std::find(children_.begin(), children_.end(), child));
    noteChange();
}

void Node::onEnter() {
    running_ = true;
    resume();
    forEachChild(*this, [this](Node& child) {
        if (running_ && !child.running_) {
            child.onEnter();
        }
    });
}

void Node::onExit() {
    running_ = false;
    pause();
    forEachChild(*this, [](Node& child) {
        if (child.running_) {
            child.onExit();
        }
    });
}

void Node::cleanUp() {
    stopAllActions();
    unscheduleAll();
    forEachChild(*this, [](Node& child) { child.cleanUp(); });
}

void Node::pause() {
    paused_ = true;
    Scheduler::instance().pause(this);
    if (actions_) {
        actions_->wake();
    }
}

void Node::resume() {
    paused_ = false;
    Scheduler::instance().resume(this);
}

Action* Node::runAction(Action* action) {
    if (action) {
        if (!actions_) {
            actions_ = makeRef<ActionRunner>(*this);
        }
        actions_->run(action);
    }
    return action;
}

Action* Node::actionByTag(int tag) const {
    return actions_ ? actions_->find(tag) : nullptr;
}

size_t Node::actionCount() const {
    return actions_ ? actions_->count() : 0;
}

void Node::stopAction(Action* action) {
    if (actions_) {
        actions_->stop(action);
    }
}

void Node::stopAllActions() {
    if (actions_) {
        actions_->stopAll();
    }
}

const Transform& Node::transform() const {
    if (std::exchange(transformStale_, false)) {
        Transform t{.a = scaleX_, .d = scaleY_};
        if (rotation_ != 0) {
            const float radians = toRadians(rotation_);
            const float cos = std::cos(radians);
            const float sin = std::sin(radians);
            t = {cos * scaleX_, -sin * scaleX_, sin * scaleY_, cos * scaleY_};
        }
        const Point anchor = anchorInPoints();
        const Point offset = (ignoresAnchor_ ? anchor : Point{}) - t.apply(anchor);
        t.tx = position_.x + offset.x;
        t.ty = position_.y + offset.y;
        transform_ = t;
    }
    return transform_;
}

Transform Node::worldTransform() const {
    return parent_ ? parent_->worldTransform() * transform() : transform();
}

Rect Node::boundingBox() const {
    return transform().apply(Rect{{}, contentSize_});
}

Rect Node::worldBoundingBox() const {
    return worldTransform().apply(Rect{{}, contentSize_});
}

Point Node::toWorld(Point local) const {
    return worldTransform().apply(local);
}

Point Node::toLocal(Point world) const {
    return worldTransform().inverted().apply(world);
}

Point Node::toWorldFromAnchor(Point local) const {
    return toWorld(local + anchorInPoints());
}

Point Node::toLocalFromAnchor(Point world) const {
    return toLocal(world) - anchorInPoints();
}

void Node::visit(Renderer& renderer) {
    if (visible_) {
        const Renderer::Space space(renderer, transform());
        Renderer::Recording recording;
        if (!renderer.repeat(drawn_, changedIn_, recording)) {
            visitContent(renderer);
            renderer.endRecording(drawn_, recording);
        }
    }
}

// A change marks the node and its ancestors up to the first that a change in this frame has marked already, whose
// ancestors it marked then, or up to the first hidden one: what changes under it shows nowhere, and its ancestors
// draw what they drew until it is shown, which marks them.
void Node::noteChange() {
    const uint64_t stamp = Renderer::changeStamp();
    for (Node* node = this; node && node->changedIn_ < stamp; node = node->parent_) {
        node->changedIn_ = stamp;
        if (!node->visible_) {
            return;
        }
    }
}

void Node::noteQuadsChange() {
    if (!children_.empty() || !Renderer::instance().notePatch(*this)) {
        noteChange();
    }
}

void Node::notePlaceChange() {
    if (!Renderer::instance().noteMove(*this)) {
        noteChange();
    }
}

void Node::noteChangeBelow() {
    const uint64_t stamp = Renderer::changeStamp();
    const auto mark = [stamp](auto& self, Node& node) -> void {
        node.changedIn_ = stamp;
        for (const Ref<Node>& child : node.children_) {
            self(self, *child);
        }
    };
    mark(mark, *this);
    if (parent_) {
        parent_->noteChange();
    }
}

namespace {

/// How many siblings ahead of the one visited the walk asks for each step of their memory: far enough for the loads to
/// arrive, near enough that what the siblings between draw does not push them out again.
constexpr size_t kLookAhead = 4;

/// Asks for the given lines of a node, counted from its start.
void fetchLines(const Node* node, size_t first, size_t end) {
    const char* start = reinterpret_cast<const char*>(node);
    for (size_t line = first; line < end; ++line) {
        __builtin_prefetch(start + line * 64);
    }
}

/// The lines that tell whether a node hands over what it drew, and hold what it hands over with: its first, its stamp,
/// its record and its transform.
constexpr size_t kRecordLines = 3;
/// The lines of a node that its visit and its own drawing read, and those of its class's members, which follow the
/// node's own.
constexpr size_t kDrawingLines = 6;

/// Asks for the first lines of a node's first children, whose list has come.
void fetchFirstChildren(const Node* node) {
    const std::vector<Ref<Node>>& children = node->children();
    for (size_t i = 0; i < std::min(children.size(), size_t{2}); ++i) {
        fetchLines(children[i].get(), 0, 2);
    }
}

}  // namespace

void Node::fetchChildren() const {
    if (!children_.empty()) {
        const char* start = reinterpret_cast<const char*>(children_.data());
        __builtin_prefetch(start);
        __builtin_prefetch(start + 64);
    }
}

bool Node::mayHandOver() const {
    return !visible_ || (drawn_.walk != 0 && changedIn_ < drawn_.walk);
}

void Node::visitContent(Renderer& renderer) {
    // By index, because a node that lays itself out in the draw pass may add and remove siblings.
    const std::vector<Ref<Node>>& nodes = children();
    // The children lie apart in memory, and what the renderer's driver drew since the last frame has pushed them out
    // of the caches. Each load is asked for some visits ahead of its turn, so that the loads overlap where the walk
    // would wait for each in turn: a sibling's first lines, which tell whether it has changed since it last drew;
    // then, for one that has and will be walked, the rest of its own memory and the list of its children; then the
    // first of those children once the list has come. A sibling that hands over what it drew reads only its first
    // lines.
    const auto ahead = [&nodes](size_t i) {
        if (i + 3 * kLookAhead < nodes.size()) {
            fetchLines(nodes[i + 3 * kLookAhead].get(), 0, kRecordLines);
        }
        if (i + 2 * kLookAhead < nodes.size()) {
            const Node* node = nodes[i + 2 * kLookAhead].get();
            if (!node->mayHandOver()) {
                fetchLines(node, kRecordLines, kDrawingLines);
                node->fetchChildren();
            }
        }
        if (i + kLookAhead < nodes.size()) {
            const Node* node = nodes[i + kLookAhead].get();
            if (!node->mayHandOver()) {
                fetchFirstChildren(node);
            }
        }
    };
    const size_t count = nodes.size();
    for (size_t i = 0; i < std::min(count, 3 * kLookAhead); ++i) {
        fetchLines(nodes[i].get(), 0, kDrawingLines);
    }
    for (size_t i = 0; i < std::min(count, 2 * kLookAhead); ++i) {
        nodes[i]->fetchChildren();
    }
    for (size_t i = 0; i < std::min(count, kLookAhead); ++i) {
        fetchFirstChildren(nodes[i].get());
    }
    size_t i = 0;
    for (; i < nodes.size() && nodes[i]->zOrder_ < 0; ++i) {
        ahead(i);
        nodes[i]->visit(renderer);
    }
    renderer.setDrawer(this);
    draw(renderer);
    for (; i < nodes.size(); ++i) {
        ahead(i);
        nodes[i]->visit(renderer);
    }
}

void Node::draw(Renderer&) {}

void Node::visitWithoutDrawing() {
    Renderer& renderer = Renderer::instance();
    renderer.withoutDrawing([&] { visit(renderer); });
}

}  // namespace engine
