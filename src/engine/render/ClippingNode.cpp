/*
 * Passes the node's entering, exiting and clean-up on to a stencil that no parent drives, and
 * draws the children through what the stencil marks.
 */
#include "engine/render/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) {
        return;
    }
    // Asked before stencil_ changes, as looseStencil() reads that field; a stencil with a parent
    // keeps running.
    if (Node* old = looseStencil()) {
        if (old->isRunning()) {
            old->onExit();
        }
        old->cleanUp();
        old->keepUntilFrameEnd();
    }
    stencil_ = stencil;
    if (isRunning()) {
        enterStencil();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    enterStencil();
}

void ClippingNode::onExit() {
    if (Node* stencil = looseStencil(); stencil && stencil->isRunning()) {
        stencil->onExit();
    }
    Node::onExit();
}

void ClippingNode::cleanUp() {
    if (Node* stencil = looseStencil()) {
        stencil->cleanUp();
    }
    Node::cleanUp();
}

void ClippingNode::visitContent(Renderer& renderer) {
    const auto drawStencil = [&] {
        // Without a stencil nothing is marked, but the children still go through withStencil.
        if (stencil_) {
            stencil_->visit(renderer);
        }
    };
    renderer.withStencil(drawStencil, inverted_, [&] { Node::visitContent(renderer); });
}

Node* ClippingNode::looseStencil() const {
    // Checked anew at each call, so a stencil that has since gained a parent is left to it.
    return stencil_ && !stencil_->parent() ? stencil_.get() : nullptr;
}

void ClippingNode::enterStencil() {
    if (Node* stencil = looseStencil(); stencil && !stencil->isRunning()) {
        stencil->onEnter();
    }
}

}  // namespace engine
