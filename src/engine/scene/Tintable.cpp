/*
 * Holds a node's own tint and works out the displayed one on request, by climbing the parents'
 * tints. No displayed value is stored, so the setters only mark which nodes must be drawn anew,
 * and setting an equal value marks nothing.
 */
#include "engine/scene/Tintable.h"

#include "engine/render/Renderer.h"

namespace engine {

void Tintable::setColor(Color color) {
    if (!(color == color_)) {
        color_ = color;
        noteTintChange();
    }
}

void Tintable::setOpacity(uint8_t opacity) {
    if (opacity != opacity_) {
        opacity_ = opacity;
        noteTintChange();
    }
}

void Tintable::setCascadesColor(bool cascades) {
    if (cascades != cascadesColor_) {
        cascadesColor_ = cascades;
        // Turning the cascade off matters below too: descendants lose the colour they inherited.
        node_.noteChangeBelow();
    }
}

void Tintable::setCascadesOpacity(bool cascades) {
    if (cascades != cascadesOpacity_) {
        cascadesOpacity_ = cascades;
        node_.noteChangeBelow();
    }
}

void Tintable::noteTintChange() {
    if (cascadesColor_ || cascadesOpacity_) {
        node_.noteChangeBelow();
    } else {
        node_.noteChange();
    }
}

Color Tintable::displayedColor() const {
    const Tintable* parent = parentTint();
    // The climb stops at the first parent that does not cascade, whose own colour is then left
    // out.
    if (!parent || !parent->cascadesColor_) {
        return color_;
    }
    const Color inherited = parent->displayedColor();
    return {multiplyChannels(color_.r, inherited.r), multiplyChannels(color_.g, inherited.g),
            multiplyChannels(color_.b, inherited.b)};
}

uint8_t Tintable::displayedOpacity() const {
    const Tintable* parent = parentTint();
    return parent && parent->cascadesOpacity_ ? multiplyChannels(opacity_, parent->displayedOpacity()) : opacity_;
}

Rgba Tintable::inheritedVertexColor() const {
    const Color color = displayedColor();
    // Colour and opacity cascade by separate flags, so each is resolved by itself before they are
    // combined.
    return premultiplied({color.r, color.g, color.b, displayedOpacity()});
}

}  // namespace engine
