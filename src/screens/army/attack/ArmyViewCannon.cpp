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

/// What the view draws, in its own space: the pictures inside it, or without any, its size.
engine::Rect drawnBox(const engine::Node& view) {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (const engine::Node* child : view.children()) {
        const engine::Rect box = child->boundingBox();
        if (!child->isVisible() || box.size.width <= 0 || box.size.height <= 0) {
            continue;
        }
        minX = any ? std::min(minX, box.minX()) : box.minX();
        minY = any ? std::min(minY, box.minY()) : box.minY();
        maxX = any ? std::max(maxX, box.maxX()) : box.maxX();
        maxY = any ? std::max(maxY, box.maxY()) : box.maxY();
        any = true;
    }
    if (!any) {
        return {{0, 0}, view.contentSize()};
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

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
    fullHealthSize_ = layerHealthValue_->contentSize();
}

void ArmyViewCannon::setBuilding(const go::Building& building) {
    clear();
    CityBuildingView* view = CityBuildingView::create(building, true);
    if (!view) {
        return;
    }
    // The city's picture is far larger than the icon: fit it in, standing on the icon's ground.
    const engine::Size box = layerImage_->contentSize();
    const engine::Rect drawn = drawnBox(*view);
    float scale = 1;
    if (drawn.size.width > 0 && drawn.size.height > 0) {
        scale = std::min(box.width / drawn.size.width, box.height / drawn.size.height);
    }
    view->setScale(scale);
    // Centre what is drawn in the holder, whatever the view's own anchor.
    const engine::Point drawnCentre{(drawn.center().x - view->contentSize().width * view->anchor().x) * scale,
                                    (drawn.center().y - view->contentSize().height * view->anchor().y) * scale};
    view->setPosition({box.width / 2 - drawnCentre.x, box.height / 2 - drawnCentre.y});
    layerImage_->addChild(view, view->zOrder());
}

void ArmyViewCannon::clear() {
    layerHealthValue_->setContentSize(fullHealthSize_);
    layerHealthBar_->setVisible(false);
    spriteDeath_->setVisible(false);
    layerImage_->removeAllChildren();
}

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
            BuildingDescriptionView::Load()->setBuilding(Building::create(shown.getLevel(), shown.getTypeID()), false);
            return;
        }
    }
}
