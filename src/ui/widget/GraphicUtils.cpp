/*
 * Helpers for what screens show in passing or adjust by hand: floating messages, darkening layers,
 * button states, and texts and sprites that must fit a given room. Messages find each other
 * through a common tag on their parent, which is how a new one avoids those still in flight. A
 * disabled button carries a dark overlay, found again by its tag when the button is enabled. The
 * text helpers set the label first and then measure it, since the width is known only after that.
 */
#include "ui/widget/GraphicUtils.h"

#include <algorithm>
#include <iterator>

#include <utf8.h>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/control/Button.h"
#include "engine/input/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/rules/LocString.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"

namespace action = engine::action;

namespace GraphicUtils {
namespace {

constexpr int kMessageZOrder = 20;
constexpr float kMessageSeconds = 3;
constexpr float kMessageRise = 75;
/// A floating message stands on a dark rim of its own, so that it reads over grass and trees in any colour.
constexpr float kMessageRim = 1.5f;
constexpr uint8_t kMessageRimOpacity = 200;
/// Two messages that come together stand this far apart, so that their rims do not run into each other.
constexpr float kMessageGap = 6;
/// A message keeps most of its strength on the way up and fades away near the top.
constexpr float kMessageFadeRate = 3;
// An extreme value, unlikely to meet the tag of another child of the button.
constexpr int kOverlayTag = std::numeric_limits<int>::min();
constexpr engine::Color kTitleColor{208, 189, 134};

engine::Rect boxAround(engine::Point centre, engine::Size size) {
    return {centre - size.center(), size};
}

// Moves the point down past each earlier message that it would touch, in the order of the
// children, and each move counts for the next check.
engine::Point belowEarlierMessages(const engine::Node& parent, engine::Point point, engine::Size size) {
    const float gap = scaled(kMessageGap);
    for (const engine::Node* child : parent.children()) {
        const engine::Rect earlier = boxAround(child->position(), child->contentSize());
        // The earlier box reaches the gap further down, so that one just clear of it still moves.
        engine::Rect reach = earlier;
        reach.origin.y -= gap;
        reach.size.height += gap;
        const engine::Rect own = boxAround(point, size);
        if (child->tag() == kMessageTag && reach.intersects(own)) {
            // For equal heights this puts the new top one gap below the earlier bottom. Say the
            // earlier box starts at 100 and is 40 high, the new one starts at 90 and the gap is 6:
            // the point drops by 40 - 10 + 6 = 36, so the new box spans 54 to 94.
            point.y -= earlier.size.height - (earlier.minY() - own.minY()) + gap;
        }
    }
    return point;
}

engine::IntervalAction* fadeAway() {
    return action::easeIn(action::fadeTo(kMessageSeconds, 0), kMessageFadeRate);
}

}  // namespace

void showMessage(engine::Node* parent, engine::Point point, const std::string& text, engine::Color color,
                 const std::string& icon) {
    // Without text nothing appears, even if an icon is given.
    if (text.empty()) {
        return;
    }
    auto* holder = engine::create<engine::Node>();
    auto* label = engine::create<engine::Label>(text, fonts::kLargeShadow);
    label->setColor(color);
    label->setAnchor({0, 0.35f});
    // An icon whose frame is not found is left out, and the text then starts at the left edge.
    if (engine::SpriteFrame* frame = icon.empty() ? nullptr : ContentManager::current().spriteFrameInternal(icon)) {
        auto* sprite = engine::create<engine::Sprite>(frame);
        sprite->setAnchor({0, 0.5f});
        sprite->runAction(fadeAway());
        holder->addChild(sprite);
        label->setPositionX(sprite->contentSize().width);
    }
    const float rim = scaled(kMessageRim);
    // Four dark copies, shifted to the corners, form the rim. They take the label's anchor and
    // position, so they must come after the icon has moved it, and they are added before the label
    // so that it lies over them.
    for (const engine::Point offset : {engine::Point{-rim, -rim}, {rim, -rim}, {-rim, rim}, {rim, rim}}) {
        auto* copy = engine::create<engine::Label>(text, fonts::kLargeShadow);
        copy->setColor(engine::kBlack);
        copy->setOpacity(kMessageRimOpacity);
        copy->setAnchor(label->anchor());
        copy->setPosition(label->position() + offset);
        copy->setName("messageRim");
        copy->runAction(fadeAway());
        holder->addChild(copy);
    }
    label->runAction(fadeAway());
    holder->addChild(label);
    // The position must mean the centre, because `boxAround` reckons every message from its
    // centre.
    holder->setAnchor({0.5f, 0.5f});
    // The right edge of the label includes the icon: an icon 40 wide and a text 200 wide make 240.
    // The size must be set before the place is sought.
    holder->setContentSize({label->boundingBox().maxX(), label->contentSize().height});
    holder->setPosition(belowEarlierMessages(*parent, point, holder->contentSize()));
    // The rise lasts as long as the fades of the parts, so the holder is removed just when they
    // are gone.
    holder->runAction(
        action::sequence({action::moveBy(kMessageSeconds, {0, scaled(kMessageRise)}), action::removeSelf()}));
    // Added only once it is placed, so the message is not compared with itself. The tag is what
    // later messages look for.
    parent->addChild(holder, kMessageZOrder, kMessageTag);
}

engine::ColorLayer* createDarkenBackgroundLayer() {
    auto* layer =
        engine::create<engine::ColorLayer>(engine::Rgba{0, 0, 0, 170}, engine::Director::instance().visibleSize() * 2);
    // Lets the layer be placed by its anchor, like other nodes.
    layer->setIgnoresAnchor(false);
    return layer;
}

void initButton(engine::Button* button, TextId title, int touchPriority) {
    button->setTouchPriority(touchPriority);
    button->setTitleFont(fonts::kBody);
    button->setTitle(locString(title));
    button->setTitleColor(kTitleColor);
}

void setEnableButton(engine::Button* button, bool enabled) {
    // Keeps it to one overlay: disabling twice would otherwise add a second under the same tag.
    if (button->isEnabled() == enabled) {
        return;
    }
    if (enabled) {
        button->removeChildByTag(kOverlayTag);
    } else {
        const engine::Size size = button->contentSize();
        // Three units smaller and centred, which leaves a rim of 1.5 on each side: a button of 100
        // by 50 gets 97 by 47.
        auto* overlay = engine::create<engine::ColorLayer>(engine::Rgba{0, 0, 0, 180},
                                                           engine::Size{size.width - 3, size.height - 3});
        overlay->setIgnoresAnchor(false);
        overlay->setPosition(size.center());
        button->addChild(overlay, kTopZOrder, kOverlayTag);
    }
    button->setEnabled(enabled);
}

}  // namespace GraphicUtils

void setStringAndAlignTop(engine::Label* label, const std::string& text) {
    const float oldHeight = label->contentSize().height;
    label->setText(text);
    // Keeps the upper edge of a label anchored at half its height. At y 100 and height 30 the top
    // is at 115; with a new height of 90, y becomes 70 and the top is still at 115.
    label->setPositionY(label->position().y + (oldHeight - label->contentSize().height) / 2);
}

// An empty `text` means that the label's present text is to be shortened.
void alignStringOnMaxWidth(engine::Label* label, float maxWidth, const std::string& text) {
    constexpr std::string_view kEllipsis = "...";
    if (!text.empty()) {
        label->setText(text);
    }
    const std::string& full = label->text();
    const float width = label->contentSize().width;
    if (width <= maxWidth || full.empty()) {
        return;
    }
    // Estimates from the average width of a byte. With 20 bytes 200 wide and room for 100, a byte
    // takes 10, so 10 bytes fit; less 3 for the dots and 1 in reserve, 6 are kept.
    const float widthPerByte = width / static_cast<float>(full.size());
    int kept = static_cast<int>(maxWidth / widthPerByte - kEllipsis.size()) - 1;
    // No room even for the dots: the label keeps its full text.
    if (kept < 0) {
        engine::trace("Error when converting string");
        return;
    }
    const auto continuesCharacter = [](char byte) { return (byte & 0xC0) == 0x80; };
    // Steps back to the first byte of a UTF-8 character, so that the cut does not split one.
    while (kept > 0 && continuesCharacter(full[kept])) {
        --kept;
    }
    label->setText(full.substr(0, kept).append(kEllipsis));
}

void setTextCutToFit(engine::Label& label, const std::string& text, float maxWidth) {
    // Below this share of its size a shrunk text no longer reads on a phone.
    constexpr float kReadableShare = 0.9f;
    constexpr std::string_view kCutMark = "\u2026";
    // Taken before any text is set, as the size to which a shrunk layout is compared: for 20, the
    // text may shrink to 18. A `maxWidth` of 0 or less switches off the check of the width.
    const float wanted = label.fontSize();
    const auto fits = [&] {
        return (maxWidth <= 0 || label.contentSize().width <= maxWidth) &&
               (wanted <= 0 || label.layout().fontSize >= wanted * kReadableShare);
    };
    label.setText(text);
    if (fits()) {
        return;
    }
    std::string valid;
    // The conversion to UTF-32 throws on malformed input, so broken bytes are replaced first.
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    std::u32string characters;
    utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(characters));
    const auto cut = [&](size_t kept) {
        std::string part;
        utf8::utf32to8(characters.begin(), characters.begin() + static_cast<std::ptrdiff_t>(kept),
                       std::back_inserter(part));
        // No blanks remain in front of the cut mark; a part made of blanks alone becomes empty.
        part.erase(part.find_last_not_of(' ') + 1);
        return part + std::string(kCutMark);
    };
    size_t fitting = 0;
    size_t tooMany = characters.size();
    // Halves the range between a length taken to fit and one known to be too long. If 5 of 8
    // characters fit, it tries 4, 6 and 5, and stops with 5 and 6 as neighbours.
    while (tooMany - fitting > 1) {
        const size_t kept = (fitting + tooMany) / 2;
        label.setText(cut(kept));
        (fits() ? fitting : tooMany) = kept;
    }
    // The last length tried may have been too long, so the best one is set again. If none fitted,
    // only the cut mark remains.
    label.setText(cut(fitting));
}

void scaleSpriteBySize(engine::Node* sprite, engine::Size box) {
    const engine::Size size = sprite->contentSize();
    // Only shrinks: a sprite that fits keeps the scale it has. One of 200 by 100 in a box of 100
    // by 80 gets the smaller of 0.5 and 0.8.
    if (box.width < size.width || box.height < size.height) {
        sprite->setScale(std::min(box.width / size.width, box.height / size.height));
    }
}
