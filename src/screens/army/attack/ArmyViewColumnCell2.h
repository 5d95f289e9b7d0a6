#pragma once

#include <array>
#include <limits>
#include <string>

#include "engine/control/EditBox.h"
#include "screens/army/ArmyViewUnit.h"

namespace go {
class Building;
}

class ArmyCellInfo;
class ArmyDelegate;
class ArmyViewCannon;
class stubEditBoxDelegate;

/// One column of an army in the attack and defence windows and in the battle replay: a unit slot with a count box, a
/// frame while it is chosen, a boost marker, bonus labels, three enemy cannons and floating damage. In an editor it
/// reports to its window through an `ArmyDelegate` and shows one unit type's model.
class ArmyViewColumnCell2 : public ArmyViewUnit, public engine::EditBoxDelegate {
public:
    static constexpr int kEditPriority = std::numeric_limits<int>::min() + 79;
    static constexpr int kCannons = 3;

    static ArmyViewColumnCell2* load();
    ~ArmyViewColumnCell2() override;

    ArmyDelegate* getArmyDelegate() const { return delegate_; }
    void setArmyDelegate(ArmyDelegate* delegate) { delegate_ = delegate; }
    /// Not owned; null while the column is empty.
    ArmyCellInfo* getArmyCellInfo() const { return model_; }

    /// Nothing when the model is shown already.
    void setUnit(ArmyCellInfo& model, int count, int columnId, bool defence);
    using ArmyViewUnit::setUnit;
    void setCount(int count) override;
    using ArmyViewUnit::setCount;
    void doSelect() override;
    void doUnselect() override;
    void clear() override;
    /// Clears the tile as a player empties it: nothing of the troops it held stays, neither level, mark nor count.
    void empty();

    void setCannonsVisible(bool visible);
    bool isCannonsVisible() const;
    void setBoostVisible(bool visible);
    bool isBoostVisible() const;
    void setBonusPlus(const std::string& text);
    void clearBonusPlus() { setBonusPlus({}); }
    void setBonusMulti(const std::string& text);
    void clearBonusMulti() { setBonusMulti({}); }
    void setFloatingDamage(const std::string& text);
    void setFloatingDamageBonus(const std::string& text);
    void clearFloatingDamage();

    /// An index outside 0..2, or one whose cannon the layout lacks, does nothing.
    void setCannon(int index, const go::Building& building, bool health);
    void setCannonHealth(int index, float health);
    void setCannonDeath(int index);
    ArmyViewCannon* getCannon(int index) const;

    /// Every descendant that has an opacity; the tile itself keeps its own.
    void setOpacity(unsigned char opacity);

    engine::EditBox* getEditBox() const { return editBox_; }

    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox*) override {}

protected:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

private:
    void onSelectPress();
    void startBoostAnimation();
    void createEditBox();
    void runFloatingNumbers();

    engine::Ref<engine::Layer> layerBoost_;
    engine::Ref<engine::Sprite> spriteBoost_;
    engine::Ref<engine::Layer> layerFullSelected_;
    engine::Ref<engine::Layer> layerEdit_;
    engine::Ref<engine::Layer> layerBonus_;
    engine::Ref<engine::Label> labelBonusPlus_;
    engine::Ref<engine::Label> labelBonusMulti_;
    engine::Ref<engine::Layer> layerCannons_;
    std::array<engine::Ref<ArmyViewCannon>, kCannons> cannons_;
    engine::Ref<engine::Layer> layerFloatingNumbersStart_;
    engine::Ref<engine::Layer> layerFloatingNumbersFinish_;
    engine::Ref<engine::Layer> layerFloatingNumbers_;
    engine::Ref<engine::Label> labelFloatingDamageBonus_;
    engine::Ref<engine::Label> labelFloatingDamage_;

    ArmyDelegate* delegate_ = nullptr;
    ArmyCellInfo* model_ = nullptr;
    engine::EditBox* editBox_ = nullptr;
    engine::Ref<stubEditBoxDelegate> editBoxProxy_;
};
