#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "static.pb.h"

#include "engine/base/Ref.h"
#include "screens/city/CityWindowState.h"

class ArmyDefenceView;
class City;

namespace mclient {
class Army;
}

/// Keeps the garrison window open over the city, with the city's ore and its walls. Say which army to edit with
/// `init`, then switch to the state.
class CityStateArmyDefence : public CityWindowState {
public:
    using CityWindowState::CityWindowState;

    /// Holds until the next call. A camp id of -1 edits the city's own garrison.
    void init(int x, int y, mclient::Army* army, int64_t campId);

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "CityStateArmyDefence"; }

    void onResAmountChange(cm::Resource resource, int64_t amount) override;
    void onResMaxAmountChange(cm::Resource resource, int64_t maximum) override;
    void onArmyUpdate(mclient::Army* army) override;

    /// The wall records, in their fixed order; a wall type that the city lacks stands at level 1.
    static std::vector<go::Building> collectWalls(const City& city);
    ArmyDefenceView* getWindow() const { return window_; }

private:
    void keepHudInSight(engine::Node& window);
    void onClose(engine::Object*, int);
    void showBarrack(engine::Object*, int);
    void onStorageUpgrade(engine::Object*, int);
    void onShopRes(engine::Object* sender, int);

    engine::Ref<ArmyDefenceView> window_;
    engine::Ref<mclient::Army> army_;
    int64_t campId_ = -1;
    int targetX_ = -1;
    int targetY_ = -1;
};
