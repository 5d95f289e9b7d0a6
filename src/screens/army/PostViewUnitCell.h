#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Invocation.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

namespace pb::unit {
class Unit;
}
namespace go {
class Cannon;
}

class ArmyResultAnimationCannon;

/// A small tile of one unit stack of an army: the unit's picture, its level over a rank ground, its count and the
/// icon of the column that it stands in. It can cover the unit with a hidden-unit picture, and show the defence
/// buildings of its column beside the unit, which widens it.
class PostViewUnitCell : public engine::TableCell, public engine::LayoutOwner {
public:
    static constexpr float kWidth = 63;
    static constexpr float kHeight = 70;
    static constexpr float kCannonWidth = 91;
    static constexpr int kCannonSlots = 3;
    static constexpr int kButtonPriority = std::numeric_limits<int>::min() + 89;

    static PostViewUnitCell* Load();

    void setUnit(const pb::unit::Unit& unit);
    void setPicture(const std::string& name);
    /// Hidden below 0.
    void setLabelCount(long long count);
    void setLabelLevel(int level, int rank);
    /// With the rank of the unit type at that level.
    void setLabelLevel(int level);
    void setLabelCountVisible(bool visible);
    void setUnitLayerVisible(bool visible);
    /// 0 the reserve, 1 to 3 the columns from the top; any other shows none.
    void setPlace(int place);
    void setPlaceIcon(const std::string& name);
    void showWarFog(bool show);
    void showCannonLayer(bool show);
    /// The defence building on the slot of its position, 1 to 3; another position shows none but widens the tile.
    void setCannon(const go::Cannon& cannon);
    void setCannonIsDed(int slot, bool dead);
    ArmyResultAnimationCannon* getCannon(int slot) const;
    bool isCannonMode() const { return cannonMode_; }
    /// The tile's size in a table, whatever its own.
    engine::Size getContentSize() const;
    /// Gets the tile as its sender.
    void setCallback(engine::EventHandler handler);

    engine::Node* getUnitBox() const { return unitBox_; }
    engine::Button* getButton() const { return buttonFullSize_; }
    int64_t getCellId() const { return cellId_; }
    void setCellId(int64_t id) { cellId_ = id; }
    bool getisNeedToFog() const { return isNeedToFog_; }
    void setisNeedToFog(bool fog) { isNeedToFog_ = fog; }
    int getLevel() const { return level_; }
    void setLevel(int level) { level_ = level; }
    engine::Label* getLevelLabel() const { return levelLabel_; }
    engine::Label* getCountLabel() const { return labelCount_; }
    engine::Sprite* getRankBackground() const { return spriteBackLevel_; }
    engine::Node* getColumnLayer() const { return columnLayer_; }
    engine::Sprite* getUnitPicture() const { return unitPicture_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void placeLevelLabel();
    void onButtonPress();

    engine::Ref<engine::Node> pictureLayer_;
    engine::Ref<engine::Label> levelLabel_;
    engine::Ref<engine::Label> labelCount_;
    engine::Ref<engine::Node> unitLayer_;
    engine::Ref<engine::Node> unitBox_;
    engine::Ref<engine::Node> cannonLayer_;
    engine::Ref<engine::Sprite> bgSprite_;
    engine::Ref<engine::Node> columnLayer_;
    engine::Ref<engine::Button> buttonFullSize_;
    engine::Ref<engine::Sprite> spriteBackLevel_;
    engine::Ref<engine::Sprite> unitPicture_;
    engine::Ref<engine::Sprite> hiddenPicture_;
    /// Slots 1 to 3, at indices 0 to 2.
    engine::Ref<ArmyResultAnimationCannon> cannons_[kCannonSlots];
    engine::Point unitBoxHome_;
    int64_t cellId_ = -1;
    int64_t count_ = 0;
    bool cannonMode_ = false;
    bool isNeedToFog_ = false;
    int level_ = 0;
    engine::EventHandler callback_;
};
