#pragma once

#include <cstdint>
#include <vector>

#include "logic/core/ListenerSet.h"
#include "logic/model/army/ArmyCenterProtocol.h"

namespace mclient {

/// Passes the news of the player's armies on to delegates that it does not own.
class ArmyCenter final : public ArmyCenterProtocol {
public:
    void addDelegate(ArmyCenterProtocol* delegate) { delegates_.add(delegate); }
    void removeDelegate(ArmyCenterProtocol* delegate) { delegates_.remove(delegate); }

    void onArmyUpdate(Army* army) override;
    void onArmyAdd(Army* army) override;
    void onArmyRemove(Army* army) override;

    /// A request for the clan's help stands for all armies at once, so the last two ignore the id.
    void addArmyForHelp(int64_t armyId);
    void delArmyForHelp(int64_t armyId);
    bool isArmyWaitHelp(int64_t /*armyId*/) const { return !armiesWaitingHelp_.empty(); }

private:
    ListenerSet<ArmyCenterProtocol> delegates_;
    std::vector<int64_t> armiesWaitingHelp_;
};

}  // namespace mclient
