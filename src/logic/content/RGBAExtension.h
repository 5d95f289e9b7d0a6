#pragma once

#include "engine/action/Action.h"
#include "engine/base/Color.h"

namespace vestra {

/// Colour and opacity of a whole tree, also through nodes that have none. A node that cascades is left alone with all
/// that is below it. Null is allowed.
namespace RGBAExtension {

void setColorRecursively(engine::Node* node, engine::Color color);
/// The node's own colour, or else the first below it that is not white.
engine::Color getColorRecursively(const engine::Node* node);
/// Also hides the nodes at opacity 0, and shows them at any other.
void setOpacityRecursively(engine::Node* node, uint8_t opacity);
/// The opacity of every node below this one, leaving what is shown or hidden as it is.
void setOpacityBelow(engine::Node& node, uint8_t opacity);
/// The node's own opacity, or else the first below it that is not 0.
uint8_t getOpacityRecursively(const engine::Node* node);

}  // namespace RGBAExtension

/// Tints a whole tree.
class TintRTo : public engine::IntervalAction {
public:
    static TintRTo* create(float duration, engine::Color color) { return engine::create<TintRTo>(duration, color); }
    TintRTo(float duration, engine::Color color) : IntervalAction(duration), to_(color) {}

    void start(engine::Node* target) override;
    void update(float progress) override;
    TintRTo* copy() const override { return create(duration(), to_); }

private:
    engine::Color from_;
    engine::Color to_;
};

/// Fades a whole tree.
class FadeRTo : public engine::IntervalAction {
public:
    static FadeRTo* create(float duration, uint8_t opacity) { return engine::create<FadeRTo>(duration, opacity); }
    FadeRTo(float duration, uint8_t opacity) : IntervalAction(duration), to_(opacity) {}

    void start(engine::Node* target) override;
    void update(float progress) override;
    FadeRTo* copy() const override { return create(duration(), to_); }

private:
    uint8_t from_ = 0;
    uint8_t to_;
};

}  // namespace vestra
