/*
 * Gives the map's places their tap test, their selection bounce and their attack button. Taps and
 * sizes are measured on the back node alone, so until one is set taps miss and the size is zero.
 * The pointer to the attack button doubles as the flag that it is shown.
 */
#include "screens/map/location/MapLocationView.h"

#include "engine/action/Actions.h"
#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "logic/content/ContentManager.h"

namespace {

constexpr float kSelectGrowth = 1.1f;
constexpr float kSelectSeconds = 0.05f;
constexpr char kAttackPicture[] = "ico_mail_attack.png";

}  // namespace

MapLocationTouchView::MapLocationTouchView() {
    setAnchor({0, 0});
}

bool MapLocationTouchView::isTouchInside(engine::Point world) const {
    if (!backNode_) {
        return false;
    }
    // In the back node's own space the rectangle starts at (0, 0), wherever the node stands in the
    // world.
    const engine::Point local = backNode_->toLocal(world);
    const engine::Size size = backNode_->contentSize();
    return local.x >= 0 && local.x <= size.width && local.y >= 0 && local.y <= size.height;
}

void MapLocationTouchView::playSelectAnimation() {
    // The factors 1.1 and 1 / 1.1 multiply to 1, so a starting scale of 2 goes to 2.2 and back
    // within 0.1 s.
    runAction(engine::action::sequence({engine::action::scaleBy(kSelectSeconds, kSelectGrowth),
                                        engine::action::scaleBy(kSelectSeconds, 1 / kSelectGrowth)}));
}

engine::Size MapLocationTouchView::getBackSize() const {
    return backNode_ ? backNode_->contentSize() : engine::Size{};
}

engine::Sprite* MapLocationTouchView::pictureIfAny(const std::string& name) {
    engine::SpriteFrame* frame = name.empty() ? nullptr : ContentManager::current().spriteFrameInternal(name);
    return frame ? engine::create<engine::Sprite>(frame) : nullptr;
}

void MapLocationView::toggleAttackButton(bool show, const engine::Invocation& callback, float above, int zOrder) {
    if (!show) {
        if (attackButton_) {
            attackButton_->removeFromParent();
            attackButton_ = nullptr;
        }
        return;
    }
    // A second showing call ends here, so its callback, height and z-order are ignored; hide the
    // button first to change them.
    if (attackButton_) {
        return;
    }
    engine::SpriteFrame* frame = ContentManager::current().spriteFrame(kAttackPicture);
    const engine::Size size = frame ? frame->originalSize() : engine::Size{};
    attackButton_ = engine::create<engine::Button>();
    attackButton_->setBackgroundFrame(frame);
    attackButton_->setPreferredSize(size);
    // Only the vertical anchor moves, to the button's lower edge, so `above` is the gap beneath
    // the button.
    attackButton_->setAnchor({attackButton_->anchor().x, 0});
    if (callback) {
        attackButton_->addHandler(callback.handler(), callback.event());
    }
    if (engine::Node* back = getBackNode()) {
        attackButton_->setPosition({0, back->position().y + above});
    }
    addChild(attackButton_.get(), zOrder);
}
