/*
 * Keeps titles, fonts, sizes, colours and backgrounds in one map per kind, keyed by control state,
 * and shows them through a single label and whichever background fits the current state. The
 * setters for these store their value and then call `layOut`, which also runs on a change of
 * state, so the label and the backgrounds are derived from the maps and from `requestedSize_`. The
 * press zoom is applied only while drawing and never enters the layout.
 */
#include "engine/control/Button.h"

#include <algorithm>
#include <utility>

#include "engine/render/NineSlice.h"
#include "engine/render/Renderer.h"
#include "engine/text/Label.h"

namespace engine {
namespace {

constexpr float kPressedZoom = 1.06f;
// Behind whatever else is put into the button.
constexpr int kBackgroundZ = -2;
constexpr int kTitleZ = 0;

// Looks up the state, then Normal, then gives an empty value: an empty string, a size of 0 or a
// null background. An entry that exists hides the normal one even if its value is empty.
template <class T>
T valueFor(const std::map<ControlState, T>& values, ControlState state) {
    auto found = values.find(state);
    if (found == values.end()) {
        found = values.find(ControlState::Normal);
    }
    return found == values.end() ? T{} : found->second;
}

}  // namespace

Button::Button() : label_(makeRef<Label>()) {
    setIgnoresAnchor(false);
    setTouchEnabled(true);
    addChild(label_, kTitleZ);
}

Button::Button(NineSlice* background) : Button() {
    setBackground(background);
}

// The font and size go straight into the maps, so that `setTitle` lays the button out once with
// all three in place.
Button::Button(std::string_view title, std::string_view font, float fontSize) : Button() {
    fonts_[ControlState::Normal] = font;
    fontSizes_[ControlState::Normal] = fontSize;
    setTitle(title);
}

std::string Button::title(ControlState state) const {
    return valueFor(titles_, state);
}

void Button::setTitle(std::string_view title, ControlState state) {
    titles_[state] = title;
    layOut();
}

void Button::setTitleFont(std::string_view font, ControlState state) {
    fonts_[state] = font;
    layOut();
}

void Button::setTitleFontSize(float size, ControlState state) {
    fontSizes_[state] = size;
    layOut();
}

Color Button::titleColor(ControlState state) const {
    return valueFor(titleColors_, state);
}

void Button::setTitleColor(Color color, ControlState state) {
    titleColors_[state] = color;
    layOut();
}

Point Button::titleAnchor() const {
    return label_->anchor();
}

void Button::setTitleAnchor(Point anchor) {
    label_->setAnchor(anchor);
}

void Button::setTitleRelativePosition(Point share) {
    titlePosition_ = share;
    layOut();
}

NineSlice* Button::background(ControlState state) const {
    return valueFor(backgrounds_, state);
}

// One background may serve several states. The replaced one leaves the button only when no entry
// shows it any longer, and `replaced` keeps it alive until that is decided.
void Button::setBackground(NineSlice* background, ControlState state) {
    const Ref<NineSlice> replaced = std::exchange(backgrounds_[state], background);
    // A null entry must not stay: it would hide the normal background in `valueFor`, and the loops
    // over `backgrounds_` use their entries without a null check.
    if (!background) {
        backgrounds_.erase(state);
    }
    const auto showsReplaced = [&](const auto& entry) { return entry.second.get() == replaced.get(); };
    if (replaced && std::none_of(backgrounds_.begin(), backgrounds_.end(), showsReplaced)) {
        replaced->removeFromParent();
    }
    if (background && background->parent() != this) {
        background->removeFromParent();
        background->setAnchor({0.5f, 0.5f});
        // Only lowers the opacity: under a button at 128, a background at 255 becomes 128, while
        // one at 100 stays as it is.
        if (opacity() < background->opacity()) {
            background->setOpacity(opacity());
        }
        addChild(background, kBackgroundZ);
    }
    layOut();
}

void Button::setBackgroundFrame(SpriteFrame* frame, ControlState state) {
    setBackground(frame ? create<NineSlice>(frame) : nullptr, state);
}

void Button::setPreferredSize(Size size) {
    requestedSize_ = size;
    layOut();
}

void Button::setMargins(float horizontal, float vertical) {
    margins_ = {horizontal, vertical};
    layOut();
}

void Button::setColor(Color color) {
    Control::setColor(color);
    for (const auto& [state, background] : backgrounds_) {
        background->setColor(color);
    }
}

void Button::setOpacity(uint8_t opacity) {
    Control::setOpacity(opacity);
    for (const auto& child : children()) {
        if (Tintable* tint = child->tintable()) {
            tint->setOpacity(opacity);
        }
    }
}

void Button::setShader(ShaderProgram* shader) {
    Control::setShader(shader);
    for (const auto& [state, background] : backgrounds_) {
        background->setShader(shader);
    }
}

// The font has to be set before the label is measured, since the natural size comes from the
// label's content.
void Button::layOut() {
    const ControlState now = state();
    label_->setFont(valueFor(fonts_, now), valueFor(fontSizes_, now));
    label_->setText(title(now));
    label_->setColor(titleColor(now));

    NineSlice* const shown = background(now);
    Size natural;
    if (!label_->text().empty()) {
        natural = {label_->contentSize().width + 2 * margins_.width,
                   label_->contentSize().height + 2 * margins_.height};
    } else if (shown) {
        natural = shown->preferredSize();
    }
    // Each side is chosen on its own. With the default margins, a 60 by 20 title gives 76 by 24; a
    // requested size of 100 by 0 then makes it 100 by 24.
    const Size size{requestedSize_.width > 0 ? requestedSize_.width : natural.width,
                    requestedSize_.height > 0 ? requestedSize_.height : natural.height};
    // Calls the base class by name, because the button's own override would store the size as a
    // request and come back here without end.
    Control::setContentSize(size);

    label_->setPosition({size.width * titlePosition_.x, size.height * titlePosition_.y});
    for (const auto& [state, background] : backgrounds_) {
        // Compared by pointer and not by state, so a background shared between states, or taken
        // from Normal, is still the visible one.
        background->setVisible(background.get() == shown);
        background->setContentSize(size);
        background->setPosition(size.center());
    }
}

void Button::visitContent(Renderer& renderer) {
    const float zoom = zoomsOnPress_ && state() == ControlState::Highlighted && !isSelected() ? kPressedZoom : 1;
    // Keeps the centre in place: at a width of 100 the shift is 50 * (1 - 1.06) = -3, so the
    // drawing spans -3 to 103.
    const Point shift = contentSize().center() * (1 - zoom);
    const Renderer::Space zoomed(renderer, {zoom, 0, 0, zoom, shift.x, shift.y});
    Control::visitContent(renderer);
}

}  // namespace engine
