#pragma once

#include <limits>

#include "engine/base/Geometry.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace go {
class Building;
}
namespace engine {
class Button;
class ColorLayer;
class Sprite;
}  // namespace engine

class LevelLayer;

/// One enemy defence building in an attack column: its picture, a health bar, a death overlay and an info button
/// that describes the building.
class ArmyViewCannon : public engine::Layer, public engine::LayoutOwner {
public:
    static constexpr int kInfoPriority = std::numeric_limits<int>::min() + 74;

    static ArmyViewCannon* load();

    bool init() override { return true; }

    void setBuilding(const go::Building& building);
    void clear();
    /// Clamped to 0..1; the bar's filled part hides at 0.01 and below.
    void setHealth(float health);
    void setHealthBarVisible(bool visible);
    bool isHealthBarVisible() const;
    /// Dead, it shows nothing but the overlay.
    void setDeathVisible(bool dead);
    bool isDeathVisible() const;
    /// Whether a building is shown.
    bool hasBuilding() const;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onButtonEnemyCannonPress();

    engine::Ref<engine::Layer> layerHolder_;
    engine::Ref<LevelLayer> levelLayer_;
    engine::Ref<engine::Layer> layerImage_;
    engine::Ref<engine::Sprite> spriteDeath_;
    engine::Ref<engine::Button> buttonInfo_;
    engine::Ref<engine::Layer> layerHealthBar_;
    engine::Ref<engine::ColorLayer> layerHealthValue_;
    engine::Size fullHealthSize_;
};
