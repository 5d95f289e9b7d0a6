#pragma once

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"

namespace engine {
class Label;
}

namespace pb::unit {
class Unit;
}

class PostViewLetterCellFightTable;

/// A row of the army centre's info tab: one unit type, and how many of it stand in reserve, in defence, in attack
/// armies and in hiring.
class ArmyInfo : public engine::TableCell, public engine::LayoutOwner {
public:
    static ArmyInfo* load();

    void setUnit(const pb::unit::Unit& unit);
    void setReserveCount(int count);
    void setDefenceCount(int count);
    void setAttackCount(int count);
    void setHireCount(int count);
    double getOrder() const { return order_; }

private:
    void bind(engine::Binder& layout) override;

    engine::Ref<PostViewLetterCellFightTable> layerUnit_;
    engine::Ref<engine::Label> labelReserve_;
    engine::Ref<engine::Label> labelDefence_;
    engine::Ref<engine::Label> labelAttack_;
    engine::Ref<engine::Label> labelHire_;
    double order_ = 0;
};
