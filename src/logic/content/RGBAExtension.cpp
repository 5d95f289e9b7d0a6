/*
 * Colour and opacity are set and read by walking a node tree in which some nodes have no tint of
 * their own. The recursive setters stop at a node that cascades, and the getters look for the
 * first value that is not white or 0. Both actions read their starting value in start and blend
 * from it towards the goal in update, so start has to come first.
 */
#include "logic/content/RGBAExtension.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Tintable.h"
#include "logic/core/ArrayRange.h"

using engine::Color;
using engine::Node;
using engine::Tintable;

namespace vestra {
namespace {

// The difference is an int, so it may be negative: 200 to 100 at 0.25 gives 175. Progress beyond 1
// can overshoot, as 200 to 250 at 1.2 gives 260, and converting that without the clamp would be
// undefined. Fractions are cut off.
uint8_t between(uint8_t from, uint8_t to, float progress) {
    const float exact = std::fma(static_cast<float>(to - from), progress, static_cast<float>(from));
    return static_cast<uint8_t>(std::clamp(exact, 0.f, 255.f));
}

}  // namespace

void RGBAExtension::setColorRecursively(Node* node, Color color) {
    if (!node) {
        return;
    }
    if (Tintable* tint = node->tintable()) {
        if (tint->cascadesColor()) {
            return;
        }
        tint->setColor(color);
    }
    for (Node* child : range<Node>(node->children())) {
        setColorRecursively(child, color);
    }
}

Color RGBAExtension::getColorRecursively(const Node* node) {
    if (!node) {
        return engine::kWhite;
    }
    // A tinted node ends the search in its branch even when it is white; the caller then goes on
    // to the next sibling.
    if (const Tintable* tint = node->tintable()) {
        return tint->color();
    }
    for (const Node* child : range<Node>(node->children())) {
        if (const Color color = getColorRecursively(child); color != engine::kWhite) {
            return color;
        }
    }
    return engine::kWhite;
}

void RGBAExtension::setOpacityRecursively(Node* node, uint8_t opacity) {
    if (!node) {
        return;
    }
    // Comes before the cascade check, so a cascading node is still shown or hidden although its
    // opacity is left alone.
    node->setVisible(opacity > 0);
    if (Tintable* tint = node->tintable()) {
        if (tint->cascadesOpacity()) {
            return;
        }
        tint->setOpacity(opacity);
    }
    for (Node* child : range<Node>(node->children())) {
        setOpacityRecursively(child, opacity);
    }
}

void RGBAExtension::setOpacityBelow(Node& node, uint8_t opacity) {
    for (Node* child : range<Node>(node.children())) {
        if (Tintable* tint = child->tintable()) {
            tint->setOpacity(opacity);
        }
        setOpacityBelow(*child, opacity);
    }
}

uint8_t RGBAExtension::getOpacityRecursively(const Node* node) {
    if (!node) {
        return 0;
    }
    if (const Tintable* tint = node->tintable()) {
        return tint->opacity();
    }
    for (const Node* child : range<Node>(node->children())) {
        if (const uint8_t opacity = getOpacityRecursively(child)) {
            return opacity;
        }
    }
    return 0;
}

void TintRTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = RGBAExtension::getColorRecursively(target);
}

void TintRTo::update(float progress) {
    RGBAExtension::setColorRecursively(target(), {between(from_.r, to_.r, progress), between(from_.g, to_.g, progress),
                                                  between(from_.b, to_.b, progress)});
}

void FadeRTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = RGBAExtension::getOpacityRecursively(target);
}

void FadeRTo::update(float progress) {
    // Fractions are cut off, so a fade from 10 to 0 reaches 0 at progress 0.95 and hides the nodes
    // slightly before its end.
    RGBAExtension::setOpacityRecursively(target(), between(from_, to_, progress));
}

}  // namespace vestra
