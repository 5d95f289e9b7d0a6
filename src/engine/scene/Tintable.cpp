#include "engine/scene/Tintable.h"

#include "engine/render/Renderer.h"

namespace engine {

Color Tintable::displayedColor() const {
    const Tintable* parent = parentTint();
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

Rgba Tintable::vertexColor() const {
    const Color color = displayedColor();
    return premultiplied({color.r, color.g, color.b, displayedOpacity()});
}

}  // namespace engine
