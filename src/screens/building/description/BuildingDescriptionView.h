#pragma once

#include <cstdint>
#include <string>

#include "statvalue.pb.h"

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

class AdvancedWindow;
class Building;

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// Describes one building type at one level, for any card or cell that shows a building.
class BuildingDescriptionView : public engine::Layer, public engine::LayoutOwner {
public:
    bool init() override { return true; }
    /// The view is already framed and on top of the running scene.
    static BuildingDescriptionView* Load();

    /// Once for each window; null leaves it empty. With `showBonuses`, the yield of a mine and the strength of a cannon
    /// also show what modifiers add to them.
    void setBuilding(Building* building, bool showBonuses);
    void onCloseButtonPress();

private:
    struct Row {
        engine::Sprite* icon = nullptr;
        std::string name;
        double value = 0;
        /// With every modifier.
        int64_t total = 0;
        bool isPercent = false;
        bool bonusAllowed = false;
        bool isTime = false;
    };

    static bool isShowDelta(const Building& building, const pb::statvalue::StatValue& stat);
    static Row modifierRow(const Building& building, const pb::statvalue::StatValue& stat);
    static Row statRow(const Building& building, const pb::statvalue::StatValue& stat);

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void setBuildingPicture(int64_t typeId, int level, engine::Size footprint);
    void addStats(const Building& building, bool showBonuses);
    void addStat(Row row);

    engine::Ref<engine::Label> buildingName_;
    engine::Ref<engine::Layer> flagLayer_;
    engine::Ref<engine::Label> levelCaption_;
    engine::Ref<engine::Label> labelLevel_;
    engine::Ref<engine::Layer> layerPicture_;
    engine::Ref<engine::Label> descriptionText_;
    engine::Ref<engine::Label> statsHead_;
    engine::Ref<engine::Layer> statsContainer_;
    engine::Ref<engine::Layer> statsLayer_;
    engine::Weak<AdvancedWindow> window_;
};

void registerBuildingDescription();
