/*
 * Shows one perk slot of a general as an icon and reports presses on it. setPerkData stores a copy
 * of the slot's data and derives the picture and the ground colour from it. A press then emits
 * that stored copy, so listeners get the data set last and need no lookup of their own.
 */
#include "screens/general/GeneralPerk.h"

#include "general.pb.h"

#include "engine/control/Button.h"
#include "engine/input/ColorLayer.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "logic/content/ContentManager.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr engine::Rgba kGroundStart{0, 0, 0, 255};
/// By slot type; any other kind takes the secondary slot's colour.
constexpr engine::Rgba kUniqueGround{83, 28, 28, 255};
constexpr engine::Rgba kPrimaryGround{29, 39, 59, 255};
constexpr engine::Rgba kSecondaryGround{27, 51, 25, 255};

engine::Rgba groundOf(int32_t slotType) {
    switch (slotType) {
    case pb::general::SLOT_TYPE_UNIQUE:
        return kUniqueGround;
    case pb::general::SLOT_TYPE_PRIMARY:
        return kPrimaryGround;
    default:
        return kSecondaryGround;
    }
}

}  // namespace

GeneralPerk* GeneralPerk::load() {
    return loadLayout<GeneralPerk>("GeneralPerk");
}

void GeneralPerk::bind(engine::Binder& layout) {
    layout.member("perkSprite", perkSprite_);
    layout.member("perkButton", perkButton_);
    layout.member("background", background_);
    layout.member("selectFrameSprite", selectFrameSprite_);
    layout.selector("onPerkButtonPress", &GeneralPerk::onPerkButtonPress);
}

void GeneralPerk::onLayoutLoaded() {
    perkButton_->setTouchPriority(kFirstTouchPriority);
}

void GeneralPerk::setPerkData(const GeneralPerkData& data) {
    data_ = data;
    // The icon name goes to the lookup whole, with no suffix added, and the frame is set together
    // with this layer's own size.
    setSpriteFrame(ContentManager::current().spriteFrameInternal(data.iconName), contentSize());
    background_->setStart(kGroundStart);
    background_->setEnd(groundOf(data.slotType));
    groundColor_ = groundOf(data.slotType).color();
}

void GeneralPerk::setVisibleSelectedFrame(bool visible) {
    selectFrameSprite_->setVisible(visible);
}

bool GeneralPerk::isSelectedFrameVisible() const {
    return selectFrameSprite_->isVisible();
}

// Before the first setPerkData call the stored copy is a default one, so a press would report
// slotId 0 and perkId 0.
void GeneralPerk::onPerkButtonPress() {
    perkPressedSignal(data_);
}
