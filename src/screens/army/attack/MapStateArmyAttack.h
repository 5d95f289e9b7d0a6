#pragma once

#include <cstdint>

#include "screens/army/attack/ArmyAttackView.h"
#include "screens/map/MapState.h"

/// The map while the attack window is open over it: the window learns the target that the player chose on the map,
/// its defenders and the player's gold, and its close leads back to the state from which the attack began.
class MapStateArmyAttack : public MapState {
public:
    using MapState::MapState;

    /// A camp or a player's place: the map's selected object.
    void initCamp(armyAttack::ArmyAttackType type, mclient::Army* opponent, int64_t locationId, bool flag);
    void initCave(mclient::Army* opponent, int64_t caveTypeId, int64_t roomId);
    void initMorwick(mclient::Army* opponent, int64_t morwickTypeId, int64_t roomId);
    void initExpedition(mclient::Army* opponent, int64_t mark);
    void initInvader(mclient::Army* opponent, int64_t invaderId);
    void init(armyAttack::ArmyAttackType type) { attackType_ = type; }

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "MapStateArmyAttack"; }

    void offInfo(engine::Object* sender, int event);
    void clickClose();
    /// Gold amounts for the window, while it is open against anything but a fortress.
    void onResAmountChange(cm::Resource resource, int64_t amount);
    void onMaxResAmountChange(cm::Resource resource, int64_t amount);

    ArmyAttackView* getAttackView() const { return attackView_; }
    armyAttack::ArmyAttackType getAttackType() const { return attackType_; }

private:
    void onShop(engine::Object* sender, int event);
    void targetCamp(const cm::Location& location, int x, int y);
    void targetCave(const cm::Location& location, int x, int y);
    void targetMorwick(const cm::Location& location, int x, int y);
    void targetExpedition(const cm::Location& location, int x, int y);
    void targetInvader();

    engine::Ref<ArmyAttackView> attackView_;
    armyAttack::ArmyAttackType attackType_ = armyAttack::attack;
    engine::Ref<mclient::Army> opponentArmy_;
    int64_t targetLocationId_ = ArmyAttackView::kNone;
    bool campFlag_ = false;
    int64_t caveTypeId_ = ArmyAttackView::kNone;
    int64_t caveRoomId_ = ArmyAttackView::kNone;
    int64_t morwickTypeId_ = ArmyAttackView::kNone;
    int64_t morwickRoomId_ = ArmyAttackView::kNone;
    int64_t expeditionMark_ = ArmyAttackView::kNone;
    int64_t invaderId_ = ArmyAttackView::kNone;
};
