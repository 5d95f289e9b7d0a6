/*
 * Holds the picture of a building as a child of layerImage_ and treats that child as the only
 * record of what is shown. hasBuilding and the info button search for it, so once clear or a death
 * has removed it, the button does nothing. setBuilding starts from clear, which also hides the
 * health bar and the overlay; health, bar and death are therefore to be set after the building.
 */
#include "screens/army/attack/ArmyViewCannon.h"

#include <algorithm>

#include "static.pb.h"

#include "engine/control/Button.h"
#include "engine/input/ColorLayer.h"
#include "engine/render/Sprite.h"
#include "logic/model/city/Building.h"
#include "screens/building/description/BuildingDescriptionView.h"
#include "screens/city/building/CityBuildingView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/badge/LevelLayer.h"

namespace {

constexpr float kVisibleHealth = 0.01f;

}  // namespace

ArmyViewCannon* ArmyViewCannon::load() {
    return loadLayout<ArmyViewCannon>("ArmyVIewCannon");
}

void ArmyViewCannon::bind(engine::Binder& layout) {
    layout.member("layerHolder", layerHolder_);
    layout.member("levelLayer", levelLayer_);
    layout.member("layerImage", layerImage_);
    layout.member("spriteDeath", spriteDeath_);
    layout.member("buttonInfo", buttonInfo_);
    layout.member("layerHealthBar", layerHealthBar_);
    layout.member("layerHealthValue", layerHealthValue_);
    layout.selector("onButtonEnemyCannonPress", &ArmyViewCannon::onButtonEnemyCannonPress);
}

void ArmyViewCannon::onLayoutLoaded() {
    buttonInfo_->setTouchPriority(kInfoPriority);
    levelLayer_->setVisible(false);
    spriteDeath_->setVisible(false);
    layerHealthBar_->setVisible(false);
    // Taken once while the bar is still at its full size. setHealth and clear both work from it,
    // so the layout must be loaded before either is called.
    fullHealthSize_ = layerHealthValue_->contentSize();
}

// The old picture goes before the new one is made, so if no view can be created the cannon is left
// empty.
void ArmyViewCannon::setBuilding(const go::Building& building) {
    clear();
    CityBuildingView* view = CityBuildingView::create(building, true);
    if (!view) {
        return;
    }
    // The city's picture is far larger than the icon: fit it in, standing on the icon's ground.
    const engine::Size box = layerImage_->contentSize();
    const engine::Size own = view->contentSize();
    // A view without a size would divide by zero and keeps its own scale. Otherwise the smaller
    // ratio wins so that both sides fit: a 300 by 400 view in a 60 by 40 box is scaled by 0.1, not
    // 0.2.
    if (own.width > 0 && own.height > 0) {
        view->setScale(std::min(box.width / own.width, box.height / own.height));
    }
    view->setPosition({box.width / 2, 0});
    layerImage_->addChild(view, view->zOrder());
}

void ArmyViewCannon::clear() {
    layerHealthValue_->setContentSize(fullHealthSize_);
    layerHealthBar_->setVisible(false);
    spriteDeath_->setVisible(false);
    layerImage_->removeAllChildren();
}

// The width is worked out from the full size each time, so calls don't add up: with a full width
// of 80, health 0.25 gives 20 whatever came before. The bar as a whole stays hidden until
// setHealthBarVisible shows it.
void ArmyViewCannon::setHealth(float health) {
    if (health > 1) {
        health = 1;
        layerHealthValue_->setVisible(true);
    } else if (health < 0) {
        health = 0;
        layerHealthValue_->setVisible(false);
    } else {
        layerHealthValue_->setVisible(health > kVisibleHealth);
    }
    layerHealthValue_->setContentSize({health * fullHealthSize_.width, fullHealthSize_.height});
}

void ArmyViewCannon::setHealthBarVisible(bool visible) {
    layerHealthBar_->setVisible(visible);
}

bool ArmyViewCannon::isHealthBarVisible() const {
    return layerHealthBar_->isVisible();
}

// clear hides the overlay as well, so it has to run before the overlay is shown. Passing false
// only hides the overlay; the picture returns with the next setBuilding.
void ArmyViewCannon::setDeathVisible(bool dead) {
    if (dead) {
        clear();
    }
    spriteDeath_->setVisible(dead);
}

bool ArmyViewCannon::isDeathVisible() const {
    return spriteDeath_->isVisible();
}

bool ArmyViewCannon::hasBuilding() const {
    for (engine::Node* child : layerImage_->children()) {
        if (dynamic_cast<CityBuildingView*>(child)) {
            return true;
        }
    }
    return false;
}

void ArmyViewCannon::onButtonEnemyCannonPress() {
    for (engine::Node* child : layerImage_->children()) {
        if (auto* view = dynamic_cast<CityBuildingView*>(child); view && view->getModel()) {
            const Building& shown = *view->getModel();
            // The description gets a new building made from just the level and type of the one
            // shown, not the model that the picture uses.
            BuildingDescriptionView::Load()->setBuilding(Building::create(shown.getLevel(), shown.getTypeID()), false);
            return;
        }
    }
}
