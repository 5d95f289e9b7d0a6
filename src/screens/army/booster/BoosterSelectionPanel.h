#pragma once

#include <cstdint>

#include "engine/base/Signal.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Label;
}

namespace go {
class TowerType;
}

namespace mclient {
class Army;
}

class BoostAddToArmy;

/// The two booster slots of an army window, which keep each other from holding items of one conflict group.
class BoosterSelectionPanel : public engine::Layer, public engine::LayoutOwner {
public:
    static BoosterSelectionPanel* load();

    ~BoosterSelectionPanel() override;

    bool init() override { return true; }

    void setDefaultBoostGroupId(int64_t groupId);
    int64_t getDefaultBoostGroupId() const { return defaultBoostGroupId_; }
    /// The groups that the target allows replace all others; without a target nothing is allowed.
    void setAllowedBoosters(const go::TowerType* towerType);
    /// The army's first booster goes to the first slot, the later ones to the second.
    void loadFromArmy(const mclient::Army& army);

    BoostAddToArmy* getFirstBoost() const { return firstBoost_; }
    BoostAddToArmy* getSecondBoost() const { return secondBoost_; }
    void updateFirstBoostConflictGroupId(int64_t groupId);
    void updateSecondBoostConflictGroupId(int64_t groupId);

    /// After every choice in either slot.
    engine::Signal<> boostersChangedSignal;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onBoostChanged() { boostersChangedSignal.emit(); }

    int64_t defaultBoostGroupId_ = 0;
    engine::Ref<engine::Label> boosterLabel_;
    engine::Ref<BoostAddToArmy> firstBoost_;
    engine::Ref<BoostAddToArmy> secondBoost_;
};
