#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "engine/base/Invocation.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "screens/army/ArmyMarks.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

namespace pb::fight {
class FightColumn;
}
namespace pb::unit {
class UnitType;
}

/// The square slot of one unit stack: its picture, count and level, a selection frame with pulsing arrows, and the
/// overlays of a fogged, unique or fallen unit. Its marks compare the unit with an enemy's.
class ArmyViewUnit : public engine::Layer, public engine::LayoutOwner {
public:
    static constexpr int kButtonsPriority = std::numeric_limits<int>::min() + 79;

    static ArmyViewUnit* load();

    bool init() override { return true; }

    void setButtonsTouchPriority(int priority);
    /// The handler gets the select button and the event.
    void setBtnSelectEvent(engine::EventHandler handler) { selectEvent_ = std::move(handler); }

    /// The record must outlive its use by the slot.
    void setUnit(const pb::unit::UnitType& type, int count, bool clear, int columnId, bool defence);
    /// A type that the static data lacks changes nothing.
    void setUnit(int64_t typeId, int count, int columnId, bool defence);
    /// The column's last pack that is no cannon stays shown.
    void setUnit(const pb::fight::FightColumn& column);
    void setImage(const std::string& name);
    virtual void setCount(int count);
    /// A range, which leaves the stored count as it was.
    void setCount(int low, int high);
    void setLevel(int level);
    /// What the count label reads, empty while it is hidden.
    std::string getCountText() const;
    void setCountVisible(bool visible);
    virtual void clear();
    virtual void doSelect();
    virtual void doUnselect();
    bool isEmpty() const;

    void setIsFog(bool fog);
    void hideUnique();
    void setDeathVisible(bool dead);
    void setEnemyUnit(int64_t enemyTypeId);

    void setInfoIconVisible(bool visible);
    bool isInfoIconVisible() const;
    void setHelpIconVisible(bool visible);
    bool isHelpIconVisible() const;
    bool isUnique() const;
    bool isDeathVisible() const;
    bool isFogVisible() const;

    bool getIsSelected() const { return selected_; }
    const pb::unit::UnitType* getUnitType() const { return unitType_; }
    int64_t getUnitTypeID() const;
    int getCount() const { return count_; }
    int getUnitLevel() const { return unitLevel_; }
    int getColumnId() const { return columnId_; }
    bool getIsDefence() const { return defence_; }

    /// Which of the four marks the enemy gives, by name, or empty while none shows.
    std::string shownMark() const;

protected:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Ref<engine::Layer> layerHolder_;
    engine::Ref<engine::Button> buttonSelect_;
    engine::Ref<engine::Layer> layerEmptySelected_;
    engine::Ref<engine::Layer> layerEmptySelectedEmpty_;
    engine::Ref<engine::Layer> layerEmptySelectedFull_;
    engine::Ref<engine::Layer> layerEmptyUnselected_;
    engine::Ref<engine::Layer> layerSelectArrows_;
    engine::Ref<engine::Sprite> spriteArrowSelectLeft_;
    engine::Ref<engine::Sprite> spriteArrowSelectRight_;
    engine::Ref<engine::Label> labelSelect_;
    engine::Ref<engine::Layer> layerFull_;
    engine::Ref<engine::Layer> layerUnit_;
    engine::Ref<engine::Sprite> spriteUnitInvisible_;
    engine::Ref<engine::Sprite> spriteUnitDeath_;
    engine::Ref<engine::Sprite> spriteUnitUniq_;
    engine::Ref<engine::Layer> layerCount_;
    engine::Ref<engine::Button> buttonInfo_;
    engine::Ref<engine::Label> labelCount_;
    engine::Ref<engine::Layer> layerHelp_;
    ArmyMarks::Sprites marks_;
    engine::Ref<engine::Button> buttonHelp_;
    engine::Ref<engine::Layer> layerLevel_;
    engine::Ref<engine::Sprite> spriteBackLevel_;
    engine::Ref<engine::Label> labelLevel_;

private:
    void startArrows();
    void onButtonSelect(engine::Node* sender, int event);
    void onButtonInfoPress();
    void onButtonHelpPress();
    void replaceUniqueSprite();

    bool selected_ = false;
    const pb::unit::UnitType* unitType_ = nullptr;
    int count_ = 0;
    int unitLevel_ = 0;
    int columnId_ = -1;
    bool defence_ = false;
    engine::EventHandler selectEvent_;
};
