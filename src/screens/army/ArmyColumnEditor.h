#pragma once

#include <array>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "screens/army/ArmyDelegate.h"

namespace engine {
class Button;
class Layer;
}  // namespace engine

class ArmyViewColumnCell2;
class ArmyViewTable;
class PlusMinusBar;

/// What the attack and the garrison windows share in editing their four columns: the chosen column, the count slider
/// that takes the unit strip's place while a filled column is chosen, and the buttons that leave or empty it. The
/// windows bind the members from their layouts and hold the columns.
class ArmyColumnEditor : public ArmyDelegate {
public:
    static constexpr int kColumns = 4;

    ArmyViewColumnCell2* getSelectedColumn() const { return selectedColumn_; }
    void setCountForSelectedCell(int count) override;
    void unselectColumn(ArmyViewColumnCell2& column);

protected:
    ~ArmyColumnEditor() = default;

    virtual std::array<engine::Ref<ArmyViewColumnCell2>, kColumns>& editedColumns() = 0;
    int columnIndex(const ArmyViewColumnCell2& column);
    /// The first empty column after this one, round the four; the column itself when the others are full.
    ArmyViewColumnCell2& nextEmptyColumn(ArmyViewColumnCell2& column);
    void isShowSlider(bool show);
    void isShowUnits(bool accept) { acceptUnitPresses_ = accept; }
    void onButtonBackPress();
    void onButtonDeletePress();

    ArmyViewColumnCell2* selectedColumn_ = nullptr;
    engine::Ref<ArmyViewTable> tableLayer_;
    engine::Ref<PlusMinusBar> countSlider_;
    engine::Ref<engine::Layer> layerCounter_;
    engine::Ref<engine::Button> buttonDelete_;
    engine::Ref<engine::Button> buttonBack_;
    engine::Point sliderHome_;
    bool acceptUnitPresses_ = true;
};
