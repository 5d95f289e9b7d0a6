/*
 * Switches the window between two looks, the unit strip and the count slider, according to the
 * column that is chosen. chooseColumn makes the choice and picks the look, isShowSlider swaps the
 * layers, and unselectColumn drops the choice and brings the strip back without letting it take
 * taps. The choice is a bare pointer to a column that the window owns, so it must be dropped
 * before that column goes away.
 */
#include "screens/army/ArmyColumnEditor.h"

#include <algorithm>

#include "engine/control/Button.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/control/PlusMinusBar.h"

namespace {

/// A hidden slider moves out of reach, so that no touch finds it.
constexpr float kHiddenSliderLift = 2000;

}  // namespace

void ArmyColumnEditor::bindEditor(engine::Binder& layout) {
    layout.member("tableLayer", tableLayer_);
    layout.member("countSlider", countSlider_);
    layout.member("layerCounter", layerCounter_);
    layout.member("buttonDelete", buttonDelete_);
    layout.member("buttonBack", buttonBack_);
    layout.member("layerReserve", layerReserve_);
    layout.member("layerBarrack", layerBarrack_);
}

void ArmyColumnEditor::setCountForSelectedCell(int count) {
    if (selectedColumn_) {
        countSlider_->setValue(count, true);
    }
}

void ArmyColumnEditor::unselectColumn(ArmyViewColumnCell2& column) {
    if (&column != selectedColumn_) {
        return;
    }
    selectedColumn_ = nullptr;
    column.doUnselect();
    isShowSlider(false);
    isShowUnits(false);
}

// The argument is not read: the answer comes from all rows of the strip, which lets isShowSlider
// call this with 0 just to refresh the two layers.
void ArmyColumnEditor::onCountAvailableChange(long) {
    const auto& rows = tableLayer_->getCellsInfos();
    const bool any =
        std::any_of(rows.begin(), rows.end(), [](const ArmyCellInfo& row) { return row.getCountAvailable() != 0; });
    layerReserve_->setVisible(any);
    // The way to the barracks shares its place with the count slider: it waits while a column is edited.
    layerBarrack_->setVisible(!any && !layerCounter_->isVisible());
}

void ArmyColumnEditor::chooseColumn(ArmyViewColumnCell2& column) {
    for (auto& each : editedColumns()) {
        if (each.get() != &column) {
            each->doUnselect();
        }
    }
    column.doSelect();
    selectedColumn_ = &column;
    if (!column.getArmyCellInfo()) {
        isShowSlider(false);
        isShowUnits(true);
        return;
    }
    const ArmyCellInfo& row = *column.getArmyCellInfo();
    // Units of this type that sit in the other columns are not free for this one. With 100 in the
    // row and 30 in another column the slider runs from 0 to 70.
    int others = 0;
    for (const auto& each : editedColumns()) {
        if (each.get() != &column && each->getArmyCellInfo() && each->getUnitTypeID() == column.getUnitTypeID()) {
            others += each->getCount();
        }
    }
    countSlider_->setValues(0, static_cast<float>(row.getCount() - others));
    countSlider_->setValue(column.getCount(), true);
    slideValueChanged(0);
    followSlider();
    isShowSlider(true);
    isShowUnits(false);
}

int ArmyColumnEditor::columnIndex(const ArmyViewColumnCell2& column) {
    const auto& columns = editedColumns();
    for (int index = 0; index < kColumns; ++index) {
        if (columns[static_cast<size_t>(index)].get() == &column) {
            return index;
        }
    }
    return 0;
}

ArmyViewColumnCell2& ArmyColumnEditor::nextEmptyColumn(ArmyViewColumnCell2& column) {
    const int index = columnIndex(column);
    for (int step = 1; step < kColumns; ++step) {
        // The index wraps round: from column 2 the search tries 3, 0 and 1, and never the column
        // itself.
        ArmyViewColumnCell2& candidate = *editedColumns()[static_cast<size_t>((index + step) % kColumns)];
        if (candidate.isEmpty()) {
            return candidate;
        }
    }
    return column;
}

void ArmyColumnEditor::isShowSlider(bool show) {
    layerCounter_->setVisible(show);
    GraphicUtils::setEnableButton(buttonDelete_, show);
    GraphicUtils::setEnableButton(buttonBack_, show);
    countSlider_->setTouchEnabled(show);
    // Both places are reckoned from sliderHome_ and not from where the slider stands, so repeated
    // calls do not add up the lift.
    countSlider_->setPosition(show ? sliderHome_ : engine::Point{sliderHome_.x, sliderHome_.y + kHiddenSliderLift});
    tableLayer_->setVisible(!show);
    // Comes last because it reads whether layerCounter_ is visible, which was set above.
    onCountAvailableChange(0);
}

void ArmyColumnEditor::onButtonBackPress() {
    if (!selectedColumn_) {
        return;
    }
    // The reference is taken first, as unselectColumn clears selectedColumn_. A column left at a
    // count of 0 is handed to selectColumn again.
    ArmyViewColumnCell2& column = *selectedColumn_;
    unselectColumn(column);
    if (column.getCount() <= 0) {
        selectColumn(column);
    }
}

void ArmyColumnEditor::onButtonDeletePress() {
    if (selectedColumn_) {
        ArmyViewColumnCell2& column = *selectedColumn_;
        column.empty();
        onColumnPriceChanged();
        selectColumn(column);
    }
}
