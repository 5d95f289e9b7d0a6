#pragma once

#include <array>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "logic/model/army/ArmyCellInfo.h"
#include "screens/army/ArmyDelegate.h"

namespace engine {
class Binder;
class Button;
class Layer;
}  // namespace engine

class ArmyViewColumnCell2;
class ArmyViewTable;
class PlusMinusBar;

/// What the attack and the garrison windows share in editing their four columns: the chosen column, the count slider
/// that takes the unit strip's place while a filled column is chosen, and the buttons that leave or empty it. The
/// windows hold the columns and listen to the strip's models.
class ArmyColumnEditor : public ArmyDelegate, public ArmyCellInfoDelegate {
public:
    static constexpr int kColumns = 4;

    ArmyViewColumnCell2* getSelectedColumn() const { return selectedColumn_; }
    void setCountForSelectedCell(int count) override;
    void unselectColumn(ArmyViewColumnCell2& column);
    /// The strip gives way to the barracks' button once no troops are left to choose.
    void onCountAvailableChange(long count) override;

protected:
    ~ArmyColumnEditor() = default;

    /// The members below of the window's layout, by their own names.
    void bindEditor(engine::Binder& layout);
    virtual std::array<engine::Ref<ArmyViewColumnCell2>, kColumns>& editedColumns() = 0;
    /// Reads the slider into the chosen column from now on, until `unschelduleSlider`.
    virtual void followSlider() = 0;
    /// Marks the column chosen and the others not. A filled column gets the slider, over the count of its type that
    /// the other columns leave; an empty one, the strip.
    void chooseColumn(ArmyViewColumnCell2& column);
    int columnIndex(const ArmyViewColumnCell2& column);
    /// The first empty column after this one, round the four; the column itself when the others are full.
    ArmyViewColumnCell2& nextEmptyColumn(ArmyViewColumnCell2& column);
    void isShowSlider(bool show);
    void isShowUnits(bool accept) {
        acceptUnitPresses_ = accept;
        showWhetherUnitsTakeTaps();
    }
    /// Lets the strip show whether a tap on a troop would do anything now.
    virtual void showWhetherUnitsTakeTaps() {}
    void onButtonBackPress();
    void onButtonDeletePress();

    ArmyViewColumnCell2* selectedColumn_ = nullptr;
    engine::Ref<ArmyViewTable> tableLayer_;
    engine::Ref<PlusMinusBar> countSlider_;
    engine::Ref<engine::Layer> layerCounter_;
    engine::Ref<engine::Button> buttonDelete_;
    engine::Ref<engine::Button> buttonBack_;
    engine::Ref<engine::Layer> layerReserve_;
    engine::Ref<engine::Layer> layerBarrack_;
    engine::Point sliderHome_;
    bool acceptUnitPresses_ = true;
};
