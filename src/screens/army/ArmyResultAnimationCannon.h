#pragma once

#include <cstdint>

#include "fight.pb.h"

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class ColorLayer;
class Label;
class Sprite;
}  // namespace engine

/// One defence building in the army views: its picture on a coloured ground, its level, a health bar that drains as
/// the battle replay hits it, and a dead mark.
class ArmyResultAnimationCannon : public engine::Layer, public engine::LayoutOwner {
public:
    static ArmyResultAnimationCannon* load();

    bool init() override { return true; }

    /// A fighting building at full health.
    void setFightPack(const pb::fight::FightPack& pack);
    void onHit(const pb::fight::HitPack& hit);
    /// The first picture stays for good.
    void setCannonPicture(int64_t buildingTypeId);
    void setLevelLabel(int level);
    void setHpbarVisible(bool visible);
    /// The dead mark follows the health alone.
    void setDead(bool) {}

    virtual pb::fight::FightPack getPack() const { return pack_; }
    virtual double getTotalHP() const { return totalHP_; }
    int getLevel() const { return level_; }
    /// The name of the building's picture.
    static const char* pictureOf(int64_t buildingTypeId);
    static const char* groundOf(int64_t buildingTypeId);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void showHealth();

    engine::Ref<engine::Layer> hpBar_;
    engine::Ref<engine::Layer> pictureLayer_;
    engine::Ref<engine::Label> labelLevel_;
    engine::Ref<engine::Sprite> deadImg_;

    pb::fight::FightPack pack_;
    double totalHP_ = 0;
    engine::Ref<engine::Sprite> icon_;
    engine::Ref<engine::ColorLayer> hpFill_;
    int level_ = 0;
};
