/*
 * Fills a building's info window from the view data of its manager. Binding supplies the widgets,
 * loading the layout creates the renderer, and assigning the manager then pushes texts, picture
 * and stats into them, so the three steps have to come in that order. The stats go into a newly
 * made table whose cells each take one name and value.
 */
#include "screens/building/upgrade/BuildingInfoWindow.h"

#include "ui/window/ManageableTable.h"
#include "ui/window/TouchPriorities.h"

namespace {

constexpr float kDescriptionWidth = 276;

}  // namespace

void BuildingStatCell::bind(engine::Binder& layout) {
    // The string is what ties a widget in the layout to the field, so a renamed widget needs its
    // string changed here too.
    layout.member("nameLabel", nameLabel_);
    layout.member("valueLabel", valueLabel_);
}

void BuildingStatCell::processManagerAssignment() {
    nameLabel_->setText(manager_->name);
    valueLabel_->setText(manager_->value);
}

void BuildingInfoWindow::bind(engine::Binder& layout) {
    layout.member("basisLayer", basisLayer_);
    layout.member("buildingSpriteLayer", buildingSpriteLayer_);
    layout.member("buildingCenterNode", buildingCenterNode_);
    layout.member("buildingLayer", buildingLayer_);
    layout.member("levelLayer", levelLayer_);
    layout.member("levelTitleLabel", levelTitleLabel_);
    layout.member("levelLabel", levelLabel_);
    layout.member("descriptionTitleLabel", descriptionTitleLabel_);
    layout.member("descriptionLabel", descriptionLabel_);
    layout.member("statTitleLabel", statTitleLabel_);
    layout.member("statTableLayer", statTableLayer_);
}

void BuildingInfoWindow::onLayoutLoaded() {
    descriptionLabel_->setWrapWidth(kDescriptionWidth);
    // The renderer keeps a plain pointer to the sprite layer, so it cannot be made before that
    // layer is bound.
    renderer_ = std::make_unique<BuildingAnimationRenderer>(buildingSpriteLayer_,
                                                            GraphicsManager::getGraphicsManagerSharedInstance());
}

void BuildingInfoWindow::processManagerAssignment() {
    // The view data is dereferenced without a check, so the manager must have it ready when it is
    // assigned.
    const BuildingUpgradeWindowGraphicsData& data = *manager_->getViewData();
    basisLayer_->setManager(manager_->getBasisManager());
    levelTitleLabel_->setText(data.levelTitle);
    levelLabel_->setText(data.levelText);
    levelLayer_->setVisible(!data.levelText.empty());
    descriptionTitleLabel_->setText(data.descriptionTitle);
    descriptionLabel_->setText(data.description);
    statTitleLabel_->setText(data.statTitle);
    // An animated picture goes into buildingSpriteLayer_, which the renderer was given earlier;
    // the two nodes passed here serve a still icon.
    renderer_->renderBuildingPicture(data.picture, *buildingLayer_, *buildingCenterNode_);
    renderStats();
}

void BuildingInfoWindow::renderStats() {
    auto* table = ManageableTable<BuildingStatCell, BuildingStatGraphicsData>::create(statTableLayer_->contentSize());
    table->setTouchPriority(kWindowContentTouchPriority);
    table->setFillOrder(engine::FillOrder::TopDown);
    table->setCellManagers(manager_->getCurrentStats());
    table->reloadData();
    table->setBounces(false);
    // Clears the layer first, so assigning a manager again replaces the table instead of stacking
    // a second one on it.
    statTableLayer_->removeAllChildren();
    statTableLayer_->addChild(table);
}
