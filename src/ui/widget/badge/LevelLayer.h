#pragma once

#include <cstdint>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// A unit's level, with a marker when the unit has a rock value at that level.
class LevelLayer : public engine::Layer, public engine::LayoutOwner {
public:
    static LevelLayer* load();

    bool init() override { return true; }

    int getLevel() const { return level_; }
    /// A level or a rock value below 1 is not shown.
    void setLevel(int level, int rock);
    void setLevelUnit(int level, int64_t unitTypeId);

private:
    void bind(engine::Binder& layout) override;

    int level_ = 0;
    engine::Layer* layerHolder_ = nullptr;
    engine::Sprite* spriteRock_ = nullptr;
    engine::Label* labelValue_ = nullptr;
};
