#pragma once

#include <optional>
#include <span>
#include <vector>

#include "client.pb.h"

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class ClippingNode;
class ColorLayer;
class NineSlice;
}  // namespace engine

/// A curtain over the screen with framed holes that point out the parts of a window. It comes up by itself the first
/// time that its kind of window opens after the tutorial.
///
/// In its layout the curtain has a parent of its own, and each hole is a colour layer in "layerHoles". While it shows,
/// a tap anywhere closes it as its close button does; the tap still reaches what it falls on.
class WindowHelpView : public engine::Layer, public engine::LayoutOwner {
public:
    using WindowType = pb::client::HelpWindows;

    /// Invokes `show` shortly, unless the tutorial is running or the player has seen this help.
    void autoshow(WindowType type, engine::Invocation show);
    void onButtonHelpClosePress();
    std::optional<WindowType> getWindowType() const { return type_; }

    void setVisible(bool visible) override;
    /// Cuts the holes, in the layout's order, over those boxes of the screen and frames each there, for a window whose
    /// parts need not stand where its layout put them, as one that grew into a tall screen. Called while the help
    /// shows; holes beyond the boxes stay where they are.
    void placeHoles(std::span<const engine::Rect> boxes);

    bool touchBegan(engine::Touch& touch) override { return isExposedAt(touch.location()); }
    void touchEnded(engine::Touch&) override { onButtonHelpClosePress(); }

protected:
    /// Before everything else, and without keeping the touch from it.
    void registerForTouches() override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    engine::NineSlice* addFrame(engine::ColorLayer& hole);
    /// Help texts that lie over a hole stand on the bright window there: each gets a dark veil of its own.
    void veilTextsOverHoles();
    void autoshowCallback() { std::exchange(pending_, {}).invoke(this); }
    bool isUnseen() const;

    engine::Ref<engine::ColorLayer> layerCurtain_;
    engine::Ref<engine::Node> curtainHolder_;
    engine::Ref<engine::Layer> layerHoles_;
    engine::Ref<engine::Layer> layerFrames_;
    engine::Ref<engine::Button> buttonHelpClose_;
    engine::Ref<engine::ClippingNode> clipper_;
    /// The holes in the layout's order, and the frame of each.
    std::vector<std::pair<engine::Ref<engine::ColorLayer>, engine::Ref<engine::NineSlice>>> holes_;
    std::optional<WindowType> type_;
    bool holesPlaced_ = false;
    engine::Invocation pending_;
    std::vector<engine::Ref<engine::ColorLayer>> veils_;
};
