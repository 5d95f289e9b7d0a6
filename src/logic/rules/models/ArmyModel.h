#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "army.pb.h"

#include "engine/base/Signal.h"

/// Remembers the armies that the server has reported for invaders, and knows which generals lead the city's own.
class ArmyModel {
public:
    engine::Signal<int64_t, std::shared_ptr<pb::army::Army>> invaderArmyUpdatedSignal;
    engine::Signal<int64_t> invaderArmyDeletedSignal;

    void updateInvaderArmy(int64_t invaderId, const pb::army::Army& army);
    /// Null when none is known.
    std::shared_ptr<pb::army::Army> getArmyForInvader(int64_t invaderId) const;
    void deleteArmyForInvader(int64_t invaderId);

    bool isGeneralInArmyAttack(int64_t generalId) const;
    bool isGeneralInArmyDefence(int64_t generalId) const;

private:
    std::unordered_map<int64_t, std::shared_ptr<pb::army::Army>> invaderArmies_;
};
