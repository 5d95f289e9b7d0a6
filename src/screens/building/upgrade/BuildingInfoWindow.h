/*
 * Declares an info window and the cell for its stats table, both of which draw themselves from a
 * manager assigned through ManageableView. The overrides are private because they are called
 * through the base classes. The window's widgets are held by Ref, and its picture is left to a
 * renderer that the window owns.
 */
#pragma once

#include "engine/control/TableView.h"
#include "screens/building/upgrade/BuildingAnimationRenderer.h"
#include "screens/building/upgrade/BuildingUpgradeWindowManager.h"
#include "ui/window/frame/WindowBasisLayer.h"

class BuildingStatCell : public engine::TableCell,
                         public engine::LayoutOwner,
                         public ManageableView<BuildingStatGraphicsData> {
public:
    static constexpr char kLayout[] = "BuildingStatCell";

private:
    void bind(engine::Binder& layout) override;
    void processManagerAssignment() override;

    engine::Ref<engine::Label> nameLabel_;
    engine::Ref<engine::Label> valueLabel_;
};

/// A building's picture, level, description and stats.
class BuildingInfoWindow : public engine::Layer,
                           public engine::LayoutOwner,
                           public ManageableView<BuildingUpgradeWindowManager> {
private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void processManagerAssignment() override;
    void renderStats();

    engine::Ref<WindowBasisLayer> basisLayer_;
    engine::Ref<engine::Layer> buildingSpriteLayer_;
    engine::Ref<engine::Node> buildingCenterNode_;
    engine::Ref<engine::Layer> buildingLayer_;
    engine::Ref<engine::Layer> levelLayer_;
    engine::Ref<engine::Label> levelTitleLabel_;
    engine::Ref<engine::Label> levelLabel_;
    engine::Ref<engine::Label> descriptionTitleLabel_;
    engine::Ref<engine::Label> descriptionLabel_;
    engine::Ref<engine::Label> statTitleLabel_;
    engine::Ref<engine::Layer> statTableLayer_;
    // Declared last so that it is destroyed first: members go in reverse order, and the renderer
    // holds a plain pointer to buildingSpriteLayer_. Empty until onLayoutLoaded, so a manager must
    // not be assigned before that.
    std::unique_ptr<BuildingAnimationRenderer> renderer_;
};
