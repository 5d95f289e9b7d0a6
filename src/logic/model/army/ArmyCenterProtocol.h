#pragma once

namespace mclient {

class Army;

/// Hears of the player's armies from the `ArmyCenter`.
class ArmyCenterProtocol {
public:
    virtual void onArmyUpdate(Army* army) = 0;
    virtual void onArmyAdd(Army* army) = 0;
    virtual void onArmyRemove(Army* army) = 0;
    /// The clan has been asked for help, or the request is over.
    virtual void onArmyHelpChange() {}

protected:
    ~ArmyCenterProtocol() = default;
};

}  // namespace mclient
