#pragma once

#include "engine/input/Layer.h"

namespace engine {

enum class ScrollDirection { Horizontal = 0, Vertical = 1, Both = 2 };

/// A window onto a larger container that the finger drags and flings. It claims touches without swallowing them,
/// and watches those that a control inside it swallows. Once a touch moves too far for a tap, the view takes it: the
/// press of a button or row inside it is cancelled, while a slider keeps its drag.
///
/// The offset is the container's position: the smallest y shows the top and 0 the bottom; x = 0 shows the left end.
/// As a node it measures its view size; its own `contentSize` and `setContentSize` are those of the container.
class ScrollView : public Layer {
public:
    /// Without a container it makes an empty one.
    explicit ScrollView(Size viewSize = {}, Node* container = nullptr);

    /// A scroll view does not take the size of the window.
    bool init() override { return true; }

    Size viewSize() const { return Node::contentSize(); }
    virtual void setViewSize(Size size);
    Size contentSize() const { return container_->contentSize(); }
    void setContentSize(Size size) override;

    Node* container() const { return container_; }
    /// The container is anchored at its lower left corner and keeps its position.
    void setContainer(Node* container);
    /// Children go into the container.
    using Layer::addChild;
    void addChild(Node* child, int zOrder, int tag) override;

    ScrollDirection direction() const { return direction_; }
    virtual void setDirection(ScrollDirection direction) { direction_ = direction; }
    /// Whether the content can be pulled beyond its ends, as it can at first.
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool clips() const { return clips_; }
    void setClips(bool clips) { clips_ = clips; }

    Point contentOffset() const { return container_->position(); }
    /// Clamps only while bouncing is off.
    void setContentOffset(Point offset);
    /// Clamps always. Content smaller than the view goes to its upper left corner.
    void setContentOffsetClamped(Point offset) { setContentOffset(clamped(offset)); }
    /// Positive on an axis on which the content is smaller than the view.
    Point minContentOffset() const;
    Point maxContentOffset() const { return {}; }
    void scrollToTop() { setContentOffsetClamped({0, minContentOffset().y}); }

    /// Whether the finger that is down has moved too far for a tap.
    bool isDragging() const { return dragging_; }

    bool touchBegan(Touch& touch) override;
    bool watchTouch(Touch& touch) override;
    DragHold dragHold(const Touch&) const override { return DragHold::Share; }
    void touchMoved(Touch& touch) override;
    void touchEnded(Touch& touch) override;
    void touchCancelled(Touch& touch) override;

protected:
    virtual void offsetChanged() {}
    Point clamped(Point offset) const;
    /// Whether a finger holds the content or it is still gliding.
    bool isInMotion() const;

    void registerForTouches() override;
    void touchesAbandoned() override;
    bool clipsAway(Point world) const override;
    void visitContent(Renderer& renderer) override;

private:
    bool follow(Touch& touch);
    /// False when a control inside keeps the drag, and the view has let the touch go.
    bool takeTouch(Touch& touch);
    Point alongDirection(Point vector) const;
    /// How far the offset is beyond the ends, on the axes that scroll.
    Point overshoot(Point offset) const;
    void moveContainer(Point offset);
    void letGo();
    void advance(float seconds);

    Ref<Node> container_;
    ScrollDirection direction_ = ScrollDirection::Both;
    bool bounces_ = true;
    bool clips_ = true;
    Weak<Touch> finger_;
    bool dragging_ = false;
    Point draggedThisFrame_;
    Point velocity_;
};

}  // namespace engine
