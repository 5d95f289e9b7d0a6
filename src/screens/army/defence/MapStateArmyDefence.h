#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "logic/model/army/ArmyCenterProtocol.h"
#include "screens/map/MapState.h"

class ArmyDefenceView;

namespace mclient {
class Army;
}

/// The map while the garrison window is open over it. Say which army to edit with `init`,
/// then switch to the state; closing the window returns to the look state. It passes the news of the armies on to
/// the window, as the city does.
class MapStateArmyDefence : public MapState, public mclient::ArmyCenterProtocol {
public:
    using MapState::MapState;
    ~MapStateArmyDefence() override;

    /// Holds until the next call. A camp id of -1 edits the city's own garrison.
    void init(int x, int y, mclient::Army* army, int64_t campId);

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "MapStateArmyDefence"; }

    ArmyDefenceView* getDefenceView() const { return defenceView_; }

    void onArmyUpdate(mclient::Army* army) override;
    void onArmyAdd(mclient::Army*) override {}
    void onArmyRemove(mclient::Army*) override {}

private:
    void onClose(engine::Object*, int) { offInfo(); }
    void showBarrack(engine::Object*, int);

    engine::Ref<ArmyDefenceView> defenceView_;
    engine::Ref<mclient::Army> army_;
    int64_t campId_ = -1;
    int targetX_ = -1;
    int targetY_ = -1;
};
