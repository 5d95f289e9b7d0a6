#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// Shows its children only where a stencil node has geometry, whatever its alpha; inverted, only elsewhere.
///
/// The stencil is placed as if it were a child, though it may have a parent of its own. A missing or hidden stencil
/// covers nothing.
class ClippingNode : public Node {
public:
    explicit ClippingNode(Node* stencil = nullptr) : stencil_(stencil) {}

    Node* stencil() const { return stencil_.get(); }
    void setStencil(Node* stencil);
    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }

    void onEnter() override;
    void onExit() override;
    void cleanUp() override;

protected:
    void visitContent(Renderer& renderer) override;

private:
    /// The stencil if it has no parent to enter it and clean it up, otherwise null.
    Node* looseStencil() const;
    void enterStencil();

    Ref<Node> stencil_;
    bool inverted_ = false;
};

}  // namespace engine
