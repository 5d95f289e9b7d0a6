#pragma once

#include "engine/base/Signal.h"
#include "engine/input/Layer.h"

/// What `HorizontalLayer` and `VerticalLayer` share: a layer that lines up its children and takes their size.
///
/// The layout is redone at the end of the draw pass after a change, or at once by `refresh()`. A new child is hidden
/// until then, and every refresh shows all children.
class StackLayer : public engine::Layer {
public:
    /// Emitted by every refresh, whether or not the size changed.
    engine::Signal<> contentSizeChangedSignal;

    void setGap(float gap);
    void markAsDirty() { dirty_ = true; }
    void refresh();
    void refreshIfDirty();

    using Layer::addChild;
    void addChild(engine::Node* child, int zOrder, int tag) override;
    void removeChild(engine::Node* child, bool cleanUp = true) override;
    void removeAllChildren(bool cleanUp = true) override;
    void visit(engine::Renderer& renderer) override;

protected:
    static float scaledWidth(const engine::Node& child) { return child.contentSize().width * child.scaleX(); }
    static float scaledHeight(const engine::Node& child) { return child.contentSize().height * child.scaleY(); }

    using Measure = float (*)(const engine::Node&);
    /// The children's measures with the gaps between them.
    float total(Measure measure) const;
    float largest(Measure measure) const;
    float gap() const { return gap_; }

    virtual void prepareChild(engine::Node& child) = 0;
    virtual float calculateContentWidth() const = 0;
    virtual float calculateContentHeight() const = 0;
    virtual void moveChildren() = 0;

private:
    void visitChildren();
    void updateContentSize();

    bool dirty_ = false;
    float gap_ = 0;
};
