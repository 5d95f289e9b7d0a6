/*
 * Maps attribute names to setter calls, with one function for each standard kind.
 * `applyStandardProperties` tries them all on a node, and those whose kind matches take their
 * attributes out of the shared `Properties`. An absent attribute leaves the node's present value
 * alone, so what a constructor or `init` has set stays in force. The parent's size must be set in
 * `Properties` before, because sizes and positions may be percentages.
 */
#include <algorithm>

#include "engine/control/Button.h"
#include "engine/control/Menu.h"
#include "engine/control/ScrollView.h"
#include "engine/input/ColorLayer.h"
#include "engine/layout/Properties.h"
#include "engine/render/NineSlice.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/text/Label.h"

namespace engine {
namespace {

/// Calls the setter when the attribute was there.
template <class Target, class Setter, class Value>
void set(Target& target, Setter setter, const std::optional<Value>& value) {
    // The getter has already run as an argument of the call, so the attribute is used up by the
    // time the setter is chosen or skipped.
    if (value) {
        std::invoke(setter, target, *value);
    }
}

// Shared by sprites and particles. Any other word makes `choice` throw.
std::optional<Blend> blend(Properties& from) {
    return from.choice<Blend>("blend", {{"normal", Blend::Normal}, {"add", Blend::Additive}});
}

void applySprite(Sprite& sprite, Properties& from) {
    set(sprite, &Sprite::setFrame, from.picture("picture"));
    set(sprite, &Sprite::setFlippedX, from.flag("flipX"));
    set(sprite, &Sprite::setFlippedY, from.flag("flipY"));
    set(sprite, &Sprite::setBlend, blend(from));
}

void applyNineSlice(NineSlice& slice, Properties& from) {
    set(slice, &NineSlice::setFrame, from.picture("picture"));
    // `numbers` gives either nothing or exactly four values, so the indices below hold.
    if (const auto insets = from.numbers("insets", 4); !insets.empty()) {
        slice.setInsets({insets[0], insets[1], insets[2], insets[3]});
    }
    set(slice, &NineSlice::setPreferredSize, from.size("size"));
}

// `size` becomes the text box here, and a percentage in `wrap` is a share of the parent's width.
// `text` passes through the registry's text hook, while `font` is used as written.
void applyText(Text& label, Properties& from) {
    if (const auto font = from.string("font")) {
        label.setFont(*font);
    }
    set(label, &Text::setFontSize, from.number("fontSize"));
    set(label, &Text::setAlignment,
        from.choice<TextAlign>(
            "align", {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}}));
    set(label, &Text::setVerticalAlignment,
        from.choice<VerticalAlign>(
            "valign",
            {{"top", VerticalAlign::Top}, {"center", VerticalAlign::Center}, {"bottom", VerticalAlign::Bottom}}));
    set(label, &Text::setWrapWidth, from.number("wrap"));
    set(label, &Text::setBox, from.size("size"));
    set(label, &Text::setShrinkToFit, from.size("shrink"));
    set(label, &Text::setText, from.text("text"));
}

void applyButton(Button& button, Properties& from) {
    // The first part of each pair completes the attribute names in the loop, so "titleColor" with
    // "Pressed" sets the title colour of the highlighted state. A new state needs just another
    // pair.
    static constexpr std::pair<const char*, ControlState> kStates[] = {{"", ControlState::Normal},
                                                                       {"Pressed", ControlState::Highlighted},
                                                                       {"Disabled", ControlState::Disabled},
                                                                       {"Selected", ControlState::Selected}};
    for (const auto& [name, state] : kStates) {
        const std::string suffix = name;
        if (const auto frame = from.picture("picture" + suffix)) {
            button.setBackgroundFrame(*frame, state);
        }
        if (const auto font = from.string("font" + suffix)) {
            button.setTitleFont(*font, state);
        }
        if (const auto size = from.number("fontSize" + suffix)) {
            button.setTitleFontSize(*size, state);
        }
        if (const auto color = from.color("titleColor" + suffix)) {
            button.setTitleColor(color->color(), state);
        }
        if (const auto title = from.text("title" + suffix)) {
            button.setTitle(*title, state);
        }
    }
    set(button, &Button::setTitleAnchor, from.point("titleAnchor"));
    set(button, &Button::setTitleRelativePosition, from.point("titleAt"));
    set(button, &Button::setZoomOnPress, from.flag("zoom"));
}

void applyControl(Control& control, Properties& from) {
    set(control, &Control::setEnabled, from.flag("enabled"));
    set(control, &Control::setSelected, from.flag("selected"));
}

void applyMenuItem(PictureMenuItem& item, Properties& from) {
    // The item's setters take sprites, not frames, so each picture given is wrapped in a new one.
    // Without the attribute no sprite is made and the setter is not called.
    const auto sprite = [&](const char* name) {
        const auto frame = from.picture(name);
        return frame ? std::optional(create<Sprite>(*frame)) : std::nullopt;
    };
    set(item, &PictureMenuItem::setNormalPicture, sprite("picture"));
    set(item, &PictureMenuItem::setSelectedPicture, sprite("picturePressed"));
    set(item, &PictureMenuItem::setDisabledPicture, sprite("pictureDisabled"));
    set(item, &MenuItem::setEnabled, from.flag("enabled"));
}

// `size` is the visible area here and `contentSize` the scrolled one, unlike on other nodes, where
// `size` sets the content size.
void applyScrollView(ScrollView& view, Properties& from) {
    set(view, &ScrollView::setViewSize, from.size("size"));
    set(view, &ScrollView::setContentSize, from.size("contentSize"));
    set(view, &ScrollView::setDirection,
        from.choice<ScrollDirection>("direction", {{"horizontal", ScrollDirection::Horizontal},
                                                   {"vertical", ScrollDirection::Vertical},
                                                   {"both", ScrollDirection::Both}}));
    set(view, &ScrollView::setBounces, from.flag("bounces"));
    set(view, &ScrollView::setClips, from.flag("clips"));
}

void applyGradient(GradientLayer& layer, Properties& from) {
    set(layer, &GradientLayer::setStart, from.color("startColor"));
    set(layer, &GradientLayer::setEnd, from.color("endColor"));
    set(layer, &GradientLayer::setDirection, from.point("towards"));
}

// The touch switch comes last, so that priority and mode are in place when touches are turned on.
// For classes that do not take the switch from the file, the reader has already removed it.
void applyLayer(Layer& layer, Properties& from) {
    set(layer, &Layer::setTouchPriority, from.integer("touchPriority"));
    set(layer, &Layer::setTouchMode,
        from.choice<TouchMode>("touchMode", {{"all", TouchMode::AllAtOnce}, {"one", TouchMode::OneByOne}}));
    set(layer, &Layer::setTouchEnabled, from.flag("touches"));
}

void applyParticles(ParticleEmitter& emitter, Properties& from) {
    ParticleEmitter::Settings& settings = emitter.settings();
    set(emitter, &ParticleEmitter::setFrame, from.picture("picture"));
    for (auto [name, varying] : {std::pair{"life", &settings.life},
                                 {"angle", &settings.angle},
                                 {"speed", &settings.speed},
                                 {"startSize", &settings.startSize},
                                 {"endSize", &settings.endSize},
                                 {"spin", &settings.spin}}) {
        // Both numbers are required: "2" alone is malformed here, since `numbers` does not double
        // a single value as `point` does. Without the attribute the pair keeps its setting.
        if (const auto values = from.numbers(name, 2); !values.empty()) {
            *varying = {values[0], values[1]};
        }
    }
    // `settings` refers to the emitter's own, so each line writes back the present value when its
    // attribute is absent.
    settings.rate = from.number("rate").value_or(settings.rate);
    settings.duration = from.number("duration").value_or(settings.duration);
    settings.positionVariance = from.point("spread").value_or(settings.positionVariance);
    settings.gravity = from.point("gravity").value_or(settings.gravity);
    settings.startColor = from.color("startColor").value_or(settings.startColor);
    settings.endColor = from.color("endColor").value_or(settings.endColor);
    settings.blend = blend(from).value_or(settings.blend);
}

void applyTint(Tintable& tint, Properties& from) {
    // A colour also sets the opacity, to 255 if it has no alpha digits. `opacity` must follow so
    // that it wins: "#ff000080" alone gives 128, and with an `opacity` of 200 it gives 200.
    if (const auto color = from.color("color")) {
        tint.setColor(color->color());
        tint.setOpacity(color->a);
    }
    if (const auto opacity = from.integer("opacity")) {
        // Clamped before the cast, which would otherwise wrap 300 round to 44.
        tint.setOpacity(static_cast<uint8_t>(std::clamp(*opacity, 0, 255)));
    }
    if (const auto cascade = from.flag("cascade")) {
        tint.setCascadesColor(*cascade);
        tint.setCascadesOpacity(*cascade);
    }
}

void applyNode(Node& node, Properties& from) {
    set(node, &Node::setContentSize, from.size("size"));
    // Giving an anchor also makes it count, for a node that would ignore it. `ignoreAnchor` is
    // read afterwards and can still turn that back.
    if (const auto anchor = from.point("anchor")) {
        node.setAnchor(*anchor);
        node.setIgnoresAnchor(false);
    }
    set(node, &Node::setIgnoresAnchor, from.flag("ignoreAnchor"));
    set(node, &Node::setPosition, from.point("at"));
    if (const auto scale = from.point("scale")) {
        node.setScaleX(scale->x);
        node.setScaleY(scale->y);
    }
    // Read only after `size` and the more specific kinds have been applied, since a picture or a
    // text may have determined it.
    const Size size = node.contentSize();
    // The smaller ratio keeps the whole node inside the box: 200 by 100 in a box of 100 by 100
    // gives min(0.5, 1), so a scale of 0.5. `cover` takes the larger one, 1, and fills the box.
    // Either replaces an earlier `scale`, and `cover` replaces `fit`. A node without an area is
    // left unscaled, which avoids a division by zero.
    if (const auto box = from.size("fit"); box && size.width > 0 && size.height > 0) {
        node.setScale(std::min(box->width / size.width, box->height / size.height));
    }
    if (const auto box = from.size("cover"); box && size.width > 0 && size.height > 0) {
        node.setScale(std::max(box->width / size.width, box->height / size.height));
    }
    set(node, &Node::setRotation, from.number("rotation"));
    set(node, &Node::setVisible, from.flag("visible"));
    set(node, &Node::setZOrder, from.integer("z"));
    set(node, &Node::setTag, from.integer("tag"));
}

template <class Kind>
void applyIfKind(Node& node, Properties& from, void (*apply)(Kind&, Properties&)) {
    // The cast also matches derived classes, so a game's own view gets the attributes of the
    // standard kind it extends.
    if (auto* kind = dynamic_cast<Kind*>(&node)) {
        apply(*kind, from);
    }
}

}  // namespace

void applyStandardProperties(Node& node, Properties& properties) {
    // The fold runs from left to right and the first taker removes an attribute, so the order
    // matters. `applyNode` must stay behind the kinds that give `size` a meaning of their own,
    // such as text, nine-slices and scroll views; ahead of them it would take `size` as the
    // content size and leave them nothing. A new kind belongs before the ones it shares names
    // with.
    [&](auto... apply) {
        (applyIfKind(node, properties, apply), ...);
    }(applySprite, applyNineSlice, applyText, applyButton, applyControl, applyMenuItem, applyScrollView, applyGradient,
      applyLayer, applyParticles, applyTint, applyNode);
}

}  // namespace engine
