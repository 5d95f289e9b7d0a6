#pragma once

#include <cstdint>

class ArmyViewColumnCell;
class ArmyViewColumnCell2;

/// What the column tiles of an army editor ask of the window that owns them. The states that open an editor keep its
/// resource figures current: gold for an attack, ore for a garrison.
class ArmyDelegate {
public:
    /// A guest city's tile after it was filled.
    virtual void selectColumn(ArmyViewColumnCell* /*cell*/) {}
    /// An attack tile whose select button was pressed.
    virtual void selectColumn(ArmyViewColumnCell2& /*cell*/) {}
    virtual int64_t getCurrentResAmount() const { return currentResAmount_; }
    virtual void setCurrentResAmount(long long amount) { currentResAmount_ = amount; }
    virtual int64_t getMaxResAmount() const { return maxResAmount_; }
    virtual void setMaxResAmount(long long amount) { maxResAmount_ = amount; }
    /// The hours for which the army is ordered.
    virtual int getTime() { return 1; }
    /// A tile's count changed, or it was emptied.
    virtual void onColumnPriceChanged() {}
    virtual void slideValueChanged(float /*value*/) {}
    /// A tile is about to be emptied.
    virtual void unschelduleSlider() {}
    virtual bool isDefence() { return false; }
    virtual int64_t getDiscount() { return 0; }
    /// The number typed into a tile's box.
    virtual void setCountForSelectedCell(int /*count*/) {}

protected:
    ~ArmyDelegate() = default;

private:
    int64_t currentResAmount_ = 0;
    int64_t maxResAmount_ = 0;
};
