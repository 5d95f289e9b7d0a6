#pragma once

#include <string>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

class ArmyViewUnit;

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace mclient {
class Unit;
}

/// One army column of another player, as a visitor or a battle report sees it: the unit's slot, or a question mark
/// while the column is hidden, a padlock, a caption for an empty column, and the count as a single number or a range.
class GuestArmyColumnCell : public engine::Layer, public engine::LayoutOwner {
public:
    static GuestArmyColumnCell* load();

    bool init() override { return true; }

    /// Shows the unit's picture, count and level.
    void setUnit(const mclient::Unit* unit, bool defence);
    void hideUnique();
    void showQuestion(bool shown);
    void showFog(bool shown);
    void hideLevel();
    /// One count when both are equal; otherwise the two bounds, each on its own labelled line.
    void setDeltaCount(int low, int high);
    void showLocker(bool shown);
    /// The caption of a column without a unit; an empty text hides it.
    void setPlace(const std::string& text);
    void showCannonLayer(bool shown);

    ArmyViewUnit* getUnitSlot() const { return unitSlot_; }
    bool isQuestionShown() const;
    std::string getPlace() const;
    /// What the count lines read, joined by a space.
    std::string getCountText() const;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Ref<ArmyViewUnit> unitSlot_;
    engine::Ref<engine::Sprite> spriteQuestion_;
    engine::Ref<engine::Sprite> spriteLocker_;
    engine::Ref<engine::Label> labelPlace_;
    engine::Ref<engine::Layer> layerDelta_;
    engine::Ref<engine::Label> labelDeltaLow_;
    engine::Ref<engine::Label> labelDeltaHigh_;
    engine::Ref<engine::Layer> layerCannon_;
};
