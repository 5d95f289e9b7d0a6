#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "statvalue.pb.h"

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine
namespace mclient {
class Unit;
}

class ArmyCellInfo;
class ArmyDelegate;
class ArmyResultAnimationCannon;
class ArmyViewTableCell;

/// One army column of another player, as a visitor of their city sees it: the unit's picture, a count or a range of
/// counts, its level or "?", a lock, a fog, a question mark while the column is hidden, a caption for an empty one and
/// the defence buildings in front of it. It can also be filled from an army editor's unit strip.
class ArmyViewColumnCell : public engine::Layer, public engine::LayoutOwner {
public:
    static constexpr int kInfoPriority = std::numeric_limits<int>::min() + 89;
    static constexpr int64_t kEmpty = -1;

    static ArmyViewColumnCell* load();

    bool init() override { return true; }

    void setUnit(const mclient::Unit* unit, bool locked);
    void setCount(long long count);
    /// One line for equal values, else the two on two lines.
    void setDeltaCount(long long first, long long second);
    void hideLevel();
    void hideUnique();
    void showFog(bool show);
    void showLocker(bool show);
    void showQuestion(bool show);
    void showCannonLayer(bool show);
    void setPlace(const std::string& text);
    /// Fits a picture into the frame; null changes nothing.
    void setPicture(engine::Sprite* picture);
    /// The defence building on tile 1, 2 or 3; other indices change nothing.
    void setCannon(int index, int64_t buildingTypeId, int level);
    ArmyResultAnimationCannon* getCannon(int index) const;

    bool isQuestionShown() const;
    /// The caption of an empty column.
    std::string getPlace() const;
    /// What the count reads, or nothing while it is hidden.
    std::string getCountText() const;

    void setArmyInfo(ArmyCellInfo* model) { model_ = model; }
    void delArmyInfo() { model_ = nullptr; }
    ArmyCellInfo* getArmyInfo() const { return model_; }
    int64_t getPrice() const;

    void removeCell();
    void setCell(ArmyCellInfo& model, bool useCount, long long count);
    void setCell(ArmyViewTableCell* cell, bool useCount, long long count, pb::statvalue::StatName cap);

    int64_t getCellId() const { return cellId_; }
    void setCellId(long long id) { cellId_ = id; }
    ArmyDelegate* getDelegate() const { return delegate_; }
    void setDelegate(ArmyDelegate* delegate) { delegate_ = delegate; }
    bool getIsLocked() const { return locked_; }
    void setIsLocked(bool locked) { locked_ = locked; }
    bool getIsMyCell() const { return myCell_; }
    void setIsMyCell(bool mine) { myCell_ = mine; }
    int getColumngId() const { return columnId_; }
    void setColumngId(int id) { columnId_ = id; }
    int64_t getOpponentDefencePrice() const { return opponentDefencePrice_; }
    void setOpponentDefencePrice(long long price) { opponentDefencePrice_ = price; }
    int64_t getCount() const { return count_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void placeLevelLabel();
    void onInfoButtonPress();
    int64_t countToPlace(const ArmyViewTableCell& cell, pb::statvalue::StatName cap) const;
    void placeFrom(ArmyViewTableCell& cell, bool useCount, long long count, pb::statvalue::StatName cap);

    engine::Ref<engine::Layer> pictureLayer_;
    engine::Ref<engine::Label> labelCount_;
    engine::Ref<engine::Label> levelLabel_;
    engine::Ref<engine::Layer> unitLayer_;
    engine::Ref<engine::Layer> unitBox_;
    engine::Ref<engine::Layer> cannonLayer_;
    engine::Ref<engine::Label> placeLabel_;
    engine::Ref<engine::Sprite> lockSprite_;
    engine::Ref<engine::Button> infoButton_;
    engine::Ref<engine::Sprite> spriteBackLevel_;
    engine::Ref<engine::Sprite> questionSprite_;
    static constexpr int kCannons = 3;
    /// Tiles 1 to 3, at indices 0 to 2.
    engine::Ref<ArmyResultAnimationCannon> cannons_[kCannons];

    engine::Ref<engine::Sprite> fogSprite_;
    ArmyCellInfo* model_ = nullptr;
    int64_t cellId_ = kEmpty;
    ArmyDelegate* delegate_ = nullptr;
    bool locked_ = false;
    bool myCell_ = false;
    int columnId_ = 0;
    int64_t opponentDefencePrice_ = 0;
    int infoLevel_ = 0;
    int64_t count_ = 0;
};
