/*
 * Lays a dark curtain with holes in it over a window to point out parts of it. The holes are the
 * stencil of a clipping node that holds the curtain, and each has a frame around it.
 * onLayoutLoaded builds this once, placeHoles fits holes and frames to given screen boxes, and
 * setVisible stretches the curtain over the screen and veils the texts that meet a frame. autoshow
 * schedules the help if the client data doesn't list its type yet, and closing the help adds the
 * type there.
 */
#include "ui/widget/window/WindowHelpView.h"

#include <algorithm>

#include "engine/control/Button.h"
#include "engine/input/ColorLayer.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/NineSlice.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/ports/TutorialHooks.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr float kAutoshowDelay = 0.1f;
constexpr float kFrameMargin = 7;
/// The curtain's darkness, and how far a veil reaches beyond its text.
constexpr engine::Rgba kVeil{0, 0, 0, 180};
constexpr float kVeilMargin = 8;

/// The screen's lower left corner, in the space that `node` is placed in.
engine::Point screenOriginFor(const engine::Node& node) {
    return node.parent()->toLocal({});
}

}  // namespace

void WindowHelpView::bind(engine::Binder& layout) {
    layout.member("layerCurtain", layerCurtain_);
    layout.member("layerHoles", layerHoles_);
    layout.member("layerFrames", layerFrames_);
    layout.member("buttonHelpClose", buttonHelpClose_);
    layout.selector("onButtonHelpClosePress", &WindowHelpView::onButtonHelpClosePress);
}

void WindowHelpView::onLayoutLoaded() {
    Layer::setVisible(false);
    layerHoles_->setVisible(true);
    layerCurtain_->setVisible(true);

    curtainHolder_ = layerCurtain_->parent();
    // The holder comes first, because the curtain's place is worked out in the holder's space.
    for (Node* node : std::initializer_list<Node*>{curtainHolder_, layerCurtain_}) {
        node->setAnchor({0, 0});
        node->setPosition(screenOriginFor(*node));
        node->setContentSize(engine::Director::instance().visibleSize());
    }
    clipper_ = engine::create<engine::ClippingNode>();
    // Inverted, the clipper draws the curtain everywhere except in the holes.
    clipper_->setInverted(true);
    clipper_->setStencil(layerHoles_);
    layerCurtain_->removeFromParent();
    clipper_->addChild(layerCurtain_);
    curtainHolder_->addChild(clipper_);

    for (Node* child : layerHoles_->children()) {
        if (auto* hole = dynamic_cast<engine::ColorLayer*>(child)) {
            hole->setOpacity(0);
            holes_.emplace_back(hole, addFrame(*hole));
        }
    }
    buttonHelpClose_->setTouchPriority(kAlertTouchPriority);
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kFirstTouchPriority);
    setTouchEnabled(true);
}

void WindowHelpView::registerForTouches() {
    engine::TouchDispatcher::instance().addTargeted(this, touchPriority(), false);
}

engine::NineSlice* WindowHelpView::addFrame(engine::ColorLayer& hole) {
    const float margin = scaled(kFrameMargin);
    // Taken in the space of layerHoles_ and used unchanged in layerFrames_, so the layout has to
    // place both layers alike. Half the margin falls on each side.
    const engine::Rect box = hole.boundingBox();
    auto* frame = engine::create<engine::NineSlice>(ContentManager::current().spriteFrame("select.png"));
    frame->setPosition(box.center());
    frame->setPreferredSize({box.size.width + margin, box.size.height + margin});
    layerFrames_->addChild(frame);
    return frame;
}

void WindowHelpView::placeHoles(std::span<const engine::Rect> boxes) {
    // The stencil is drawn as if the clipping node held it, not where its own parent puts it.
    const engine::Transform toStencil = (clipper_->worldTransform() * layerHoles_->transform()).inverted();
    const engine::Transform toFrames = layerFrames_->worldTransform().inverted();
    const float margin = scaled(kFrameMargin);
    // Boxes beyond the number of holes are ignored, and holes without a box keep their place.
    for (size_t index = 0; index < std::min(boxes.size(), holes_.size()); ++index) {
        const auto& [hole, frame] = holes_[index];
        const engine::Rect cut = toStencil.apply(boxes[index]);
        hole->setContentSize(cut.size);
        // The position may not be the hole's corner, so the hole moves by the offset between the
        // wanted corner and the present one. The size is set first, since it can shift the
        // bounding box.
        hole->setPosition(hole->position() + (cut.origin - hole->boundingBox().origin));
        const engine::Rect framed = toFrames.apply(boxes[index]);
        frame->setPosition(framed.center());
        frame->setPreferredSize({framed.size.width + margin, framed.size.height + margin});
    }
    // A hidden view gets its veils from setVisible instead.
    if (isVisible()) {
        veilTextsOverHoles();
    }
}

void WindowHelpView::setVisible(bool visible) {
    if (visible && curtainHolder_) {
        curtainHolder_->setPosition(screenOriginFor(*curtainHolder_));
        // The holes cut the curtain from its corner, which has just moved away from them.
        if (!std::exchange(holesPlaced_, true)) {
            // Done on the first showing only, because the shift builds on the present position and
            // would add up. With the layer at (10, 0) and the screen's corner at (-30, -20) in its
            // parent's space, it goes to (50, 20).
            layerHoles_->setPosition(layerHoles_->position() * 2 - screenOriginFor(*layerHoles_));
        }
        // Over a window made smaller for a short screen too, the curtain covers the whole screen.
        const engine::Size screen = engine::Director::instance().visibleSize();
        if (const engine::Rect box = layerCurtain_->worldBoundingBox(); box.size.width > 0) {
            // Multiplies the present scale: a curtain that shows 768 wide on a screen of 1024
            // grows by a third, and once it fits, the factor is 1.
            layerCurtain_->setScale(layerCurtain_->scale() * screen.width / box.size.width);
        }
        const engine::Point at = layerCurtain_->parent()->toWorld(layerCurtain_->position());
        // Uses the box after scaling; subtracting its origin brings the curtain's lower left
        // corner to the screen's.
        layerCurtain_->setPosition(layerCurtain_->parent()->toLocal(at - layerCurtain_->worldBoundingBox().origin));
    }
    Layer::setVisible(visible);
    if (visible && layerFrames_) {
        veilTextsOverHoles();
    }
}

void WindowHelpView::veilTextsOverHoles() {
    // Former veils would otherwise pile up with each call.
    for (const auto& veil : std::exchange(veils_, {})) {
        veil->removeFromParent();
    }
    std::vector<engine::Rect> holes;
    for (const Node* frame : layerFrames_->children()) {
        // The frame's box includes the margin, so a text that only touches the margin counts too.
        holes.push_back(frame->worldBoundingBox());
    }
    // Labels are gathered before any veil is added, as adding children during the walk would
    // change the lists being iterated.
    std::vector<engine::Label*> labels;
    const auto collect = [&](const Node& node, const auto& self) -> void {
        for (Node* child : node.children()) {
            if (child == buttonHelpClose_.get() || child == layerHoles_.get() || child == layerFrames_.get()) {
                continue;
            }
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                labels.push_back(label);
            }
            self(*child, self);
        }
    };
    collect(*this, collect);
    const float margin = scaled(kVeilMargin);
    for (engine::Label* label : labels) {
        const engine::Rect text = label->worldBoundingBox();
        if (!label->isVisible() || label->text().empty() ||
            std::none_of(holes.begin(), holes.end(), [&](const engine::Rect& hole) { return hole.intersects(text); })) {
            continue;
        }
        // The veil becomes a sibling of the label, so it is measured in their parent's space,
        // unlike the screen box tested above. A text of 100 by 20 with a margin of 8 gets a veil
        // of 116 by 36, one z step below it.
        const engine::Rect box = label->boundingBox();
        auto veil = engine::makeRef<engine::ColorLayer>(
            kVeil, engine::Size{box.size.width + 2 * margin, box.size.height + 2 * margin});
        veil->setName("helpVeil");
        veil->setPosition(box.origin - engine::Point{margin, margin});
        label->parent()->addChild(veil, label->zOrder() - 1);
        veils_.push_back(veil);
    }
}

void WindowHelpView::autoshow(WindowType type, engine::Invocation show) {
    if (!TutorialHooks::get().isEnded()) {
        return;
    }
    // Has to be set before isUnseen, which reads it.
    type_ = type;
    if (isUnseen()) {
        pending_ = std::move(show);
        scheduleOnce(&WindowHelpView::autoshowCallback, kAutoshowDelay);
    }
}

void WindowHelpView::onButtonHelpClosePress() {
    // False for a type already listed and for no type at all, so nothing is stored twice and type_
    // has a value when it is read.
    if (isUnseen()) {
        Client::sharedInstance()->getClientData().add_helpshaveshown(*type_);
        Client::sharedInstance()->saveClientData();
    }
    setVisible(false);
}

bool WindowHelpView::isUnseen() const {
    const auto& seen = Client::sharedInstance()->getClientData().helpshaveshown();
    return type_ && std::find(seen.begin(), seen.end(), *type_) == seen.end();
}
