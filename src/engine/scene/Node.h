#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/render/Renderer.h"

namespace engine {

class Action;
class ActionRunner;
class ShaderProgram;
class Tintable;

/// An element of the scene graph: a place, a size and children. Coordinates are points, with y pointing up.
///
/// A parent holds its children. A removed child lives to the end of the frame, so a node may remove itself from inside
/// any of its callbacks.
class Node : public Object {
public:
    static constexpr int kNoTag = -1;

    Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node() override;

    /// Where the anchor lies in the parent's space; the lower left corner instead while the anchor is ignored.
    Point position() const { return position_; }
    virtual void setPosition(Point position);
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }

    /// The point that scaling and rotation keep still, as a share of the content size.
    Point anchor() const { return anchor_; }
    virtual void setAnchor(Point anchor);
    Point anchorInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    bool ignoresAnchor() const { return ignoresAnchor_; }
    void setIgnoresAnchor(bool ignores);

    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);

    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    virtual void setScale(float scale);
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);

    /// Degrees, clockwise.
    float rotation() const { return rotation_; }
    virtual void setRotation(float degrees);

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible);
    /// Whether this node and all of its ancestors are visible.
    bool isShown() const;

    int zOrder() const { return zOrder_; }
    /// Also moves the node in front of the siblings that have the same z.
    virtual void setZOrder(int zOrder);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    /// The name that a layout gave the node, by which tools find it.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    Object* userObject() const { return userObject_.get(); }
    void setUserObject(Object* object) { userObject_ = object; }
    void* userData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

    /// Null stands for the default program.
    ShaderProgram* shader() const { return shader_.get(); }
    virtual void setShader(ShaderProgram* shader);

    /// The node's colour and opacity, or null if it has none.
    Tintable* tintable() const { return tintable_; }

    Node* parent() const { return parent_; }
    /// Ordered by z, then by arrival. Copy the list before a loop that adds or removes children.
    const std::vector<Ref<Node>>& children() const;
    size_t childCount() const { return children_.size(); }
    /// The first child with the tag, or null.
    Node* childByTag(int tag) const;

    /// The short forms forward to the long one with the child's own z and tag. A null child, or one that has a parent,
    /// is reported and not added.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);

    /// Without clean-up the child keeps its timers and actions, which go on when it is in the running scene again.
    virtual void removeChild(Node* child, bool cleanUp = true);
    virtual void removeAllChildren(bool cleanUp = true);
    void removeChildByTag(int tag, bool cleanUp = true);
    void removeFromParent(bool cleanUp = true);

    /// Whether the node is in the running scene, or was entered by hand.
    bool isRunning() const { return running_; }
    /// Overrides of these three call the base, which reaches the children.
    virtual void onEnter();
    virtual void onExit();
    /// Ends the timers and actions of this node and its descendants.
    virtual void cleanUp();

    /// The node's own timers and actions wait while it is paused, which it is outside the running scene.
    bool isPaused() const { return paused_; }
    void pause();
    void resume();

    /// Calls `update` every frame.
    void scheduleUpdate(int priority = 0) { Scheduler::instance().scheduleUpdate(this, priority, paused_); }
    void unscheduleUpdate() { Scheduler::instance().unscheduleUpdate(this); }
    virtual void update(float /*seconds*/) {}

    /// Timers that call a member function of this node, by the rules of `Scheduler`.
    template <class Method>
    void schedule(Method method, float interval = 0, unsigned repeat = Scheduler::kForever, float delay = 0) {
        Scheduler::instance().schedule(this, timer(method), interval, repeat, delay, paused_);
    }
    template <class Method>
    void scheduleOnce(Method method, float delay = 0) {
        schedule(method, 0, 0, delay);
    }
    template <class Method>
    void unschedule(Method method) {
        Scheduler::instance().unschedule(this, timer(method));
    }
    template <class Method>
    bool isScheduled(Method method) {
        return Scheduler::instance().isScheduledForTarget(timer(method), this);
    }
    void unscheduleAll() { Scheduler::instance().unscheduleAll(this); }

    /// Starts the action, which takes its first step in the next frame, and returns it. Null is ignored.
    Action* runAction(Action* action);
    Action* actionByTag(int tag) const;
    size_t actionCount() const;
    void stopAction(Action* action);
    /// Stops the first action with the tag.
    void stopActionByTag(int tag) { stopAction(actionByTag(tag)); }
    void stopAllActions();

    /// From this node's space to its parent's.
    const Transform& transform() const;
    Transform worldTransform() const;
    /// The content rectangle in the parent's space.
    Rect boundingBox() const;
    Rect worldBoundingBox() const;
    Point toWorld(Point local) const;
    Point toLocal(Point world) const;
    /// The same, with local points measured from the anchor.
    Point toWorldFromAnchor(Point local) const;
    Point toLocalFromAnchor(Point world) const;

    /// The draw pass: children of negative z, this node's draw(), the other children. Outside a frame it draws nothing.
    virtual void visit(Renderer& renderer);
    /// Draws the node itself, in its own space.
    virtual void draw(Renderer& renderer);
    /// Runs the draw pass without drawing, for the sake of nodes that lay themselves out in it.
    void visitWithoutDrawing();

    /// Tells the draw pass that what this node draws has changed, so that it and its ancestors are walked and drawn
    /// anew in the next frame instead of handing over what they drew before; the ancestors above a hidden node are
    /// left as they are, as it draws nothing. The node's own setters and those of the engine's nodes do; a node that
    /// draws what its setters do not tell, or otherwise in the next frame, calls it.
    void noteChange();
    /// The same for this node and all of its descendants, as a change of what they inherit, such as a cascading
    /// colour, asks.
    void noteChangeBelow();
    /// Tells the draw pass that only what this childless node's own `draw` gives has changed, not its place, size,
    /// order or visibility: a new picture of an animation, a flip. Between frames, where the node's record tells where
    /// its quads lay in the frame before, its ancestors are left unmarked, and the next frame puts its new quads in
    /// place of those, as long as they are as many, so that what lies around it is handed over whole; else, and
    /// during a frame, it notes a change.
    void noteQuadsChange();
    /// Tells the draw pass that this node's place alone has changed, by its position: neither its turn, scale, size,
    /// order nor visibility, nor anything of its descendants. Between frames, where its record tells where its quads
    /// and its descendants' lay in the frame before, its ancestors are left unmarked, and the next frame draws it and
    /// its descendants at their new place into those quads, as long as each draws as many as before, so that its
    /// parent's other children are handed over with its ancestors; else, and during a frame, it notes a change.
    void notePlaceChange();

protected:
    /// What visit() does once it has moved the renderer into this node's space.
    virtual void visitContent(Renderer& renderer);

private:
    friend class Tintable;
    friend class Renderer;
    friend class FrameLog;

    template <class Derived, class Signature>
    Scheduler::Callback timer(Signature Derived::*method) {
        return {static_cast<Derived*>(this), method};
    }

    void detach(Ref<Node> child, bool cleanUp);
    /// Asks for the memory of the list of children, ahead of the visit that reads it.
    void fetchChildren() const;
    /// Whether the visit will most likely hand over what the node drew in the frame before, or draw nothing, so that
    /// the walk need not ask for its children's memory.
    bool mayHandOver() const;

    // What a parent reads of each child as it visits, first, so that a frame's walk of the tree touches as little of
    // each node as it can: a hidden child costs it the line that its virtual table's pointer lies in.
    int zOrder_ = 0;
    bool visible_ = true;
    mutable bool transformStale_ = false;
    mutable bool orderStale_ = false;
    /// Whether the renderer lists the node as one whose new quads the next frame puts in place, and whether that is
    /// for a new place of it and its descendants.
    bool quadsNoted_ = false;
    bool placeNoted_ = false;
    mutable std::vector<Ref<Node>> children_;
    // Then what a change noted reads on its way up, and what a visit that hands over what it drew reads.
    Node* parent_ = nullptr;
    /// The stamp of the latest change noted in this node or its descendants, and what its visit drew in the latest
    /// frame: a node's stamp is never below a descendant's, unless a hidden node lies between them.
    uint64_t changedIn_ = 0;
    Renderer::Drawn drawn_;
    mutable Transform transform_;
    Point position_{};
    Point anchor_{};
    Size contentSize_{};
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool ignoresAnchor_ = false;
    bool running_ = false;
    bool paused_ = true;
    bool leaving_ = false;
    int tag_ = kNoTag;
    uint64_t arrival_ = 0;
    Tintable* tintable_ = nullptr;
    Ref<ActionRunner> actions_;
    Ref<ShaderProgram> shader_;
    Ref<Object> userObject_;
    void* userData_ = nullptr;
    std::string name_;
};

}  // namespace engine
