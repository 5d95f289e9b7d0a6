#pragma once

#include "fight.pb.h"

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// The end of a replay: victory or defeat from the viewer's side, stars by the defenders' remaining strength, the
/// valor change, what was won or lost, the stolen resources by source for city fights, and the viewer's own losses.
class ArmyResultAnimationSummary : public engine::Layer, public engine::LayoutOwner {
public:
    static ArmyResultAnimationSummary* loadWithFightFData(const pb::fight::FightAnimationData& data,
                                                          float strengthPercent, bool isDefenderView);
    static ArmyResultAnimationSummary* loadLayout();

    bool init() override { return true; }

    void updateViewFData();
    void updateCityResourcesResult();
    void updateTotalResourcesResut();
    void updateBattleCasualties();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    pb::fight::FightAnimationData fightData_;
    bool isDefenderView_ = false;
    float strengthPercent_ = 0;

    engine::Ref<engine::Label> labelVictory_;
    engine::Ref<engine::Layer> defeatLayer_;
    engine::Ref<engine::Layer> victoryLayer_;
    engine::Ref<engine::Label> labelFResult_;
    engine::Ref<engine::Sprite> vstar1_;
    engine::Ref<engine::Sprite> vstar2_;
    engine::Ref<engine::Sprite> vstar3_;
    engine::Ref<engine::Label> labelValor_;
    engine::Ref<engine::Sprite> valorIcon_;
    engine::Ref<engine::Layer> totalResourceLayer_;
    engine::Ref<engine::Label> totalLabelHead_;
    engine::Ref<engine::Label> noTotalLabel_;
    engine::Ref<engine::Layer> cityResTable_;
    engine::Ref<engine::Label> cityLabelHead_;
    engine::Ref<engine::Label> resHeadLabel1_;
    engine::Ref<engine::Label> resHeadLabel2_;
    engine::Ref<engine::Label> resHeadLabel3_;
    engine::Ref<engine::Layer> cityResourceLayer_;
    engine::Ref<engine::Layer> layerCasualties_;
    engine::Ref<engine::Label> labelHeadCasualties_;
    engine::Ref<engine::Layer> layerCasualtiesList_;
};
