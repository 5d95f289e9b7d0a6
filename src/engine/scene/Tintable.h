#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace engine {

/// The colour and opacity of the nodes that have them. Derive from `Tinted<Base>`; ask with `Node::tintable()`.
class Tintable {
public:
    Color color() const { return color_; }
    virtual void setColor(Color color);
    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity);

    /// A cascading node multiplies what its direct children display by what it displays itself.
    bool cascadesColor() const { return cascadesColor_; }
    void setCascadesColor(bool cascades);
    bool cascadesOpacity() const { return cascadesOpacity_; }
    void setCascadesOpacity(bool cascades);

    Color displayedColor() const;
    uint8_t displayedOpacity() const;
    /// The displayed colour, premultiplied by the displayed opacity, as vertices take it.
    Rgba vertexColor() const {
        const Tintable* parent = parentTint();
        if (!parent || !(parent->cascadesColor_ || parent->cascadesOpacity_)) {
            return premultiplied({color_.r, color_.g, color_.b, opacity_});
        }
        return inheritedVertexColor();
    }

protected:
    explicit Tintable(Node& node) : node_(node) { node.tintable_ = this; }
    virtual ~Tintable() { node_.tintable_ = nullptr; }

private:
    /// Tells the draw pass of a change: to the node's descendants too while they inherit from it.
    void noteTintChange();
    /// The vertex colour of a node whose parent cascades.
    Rgba inheritedVertexColor() const;
    const Tintable* parentTint() const { return node_.parent() ? node_.parent()->tintable() : nullptr; }

    Node& node_;
    Color color_{255, 255, 255};
    uint8_t opacity_ = 255;
    bool cascadesColor_ = false;
    bool cascadesOpacity_ = false;
};

/// A kind of node with colour and opacity added.
template <class Base>
class Tinted : public Base, public Tintable {
public:
    Tinted() : Tintable(static_cast<Node&>(*this)) {}
};

using TintedNode = Tinted<Node>;

}  // namespace engine
