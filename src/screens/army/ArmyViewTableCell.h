#pragma once

#include <cstdint>
#include <string>

#include "common.pb.h"

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/model/army/ArmyCellInfo.h"
#include "screens/army/ArmyMarks.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

/// One unit type in the strip of an army editor: its picture, how many are still free, its level, a mark against
/// the enemy of the chosen column, and info, help and add buttons. It follows the model that it is bound to.
class ArmyViewTableCell : public engine::TableCell, public engine::LayoutOwner, public ArmyCellInfoDelegate {
public:
    static constexpr int kButtonPriority = std::numeric_limits<int>::min() + 89;

    static ArmyViewTableCell* Load();
    ~ArmyViewTableCell() override;

    /// Leaves the model it showed before.
    void initWithArmyInfo(ArmyCellInfo& model);
    /// -1 for none.
    void setEnemyType(int64_t enemyTypeId);
    void setLevelLabel(int level);
    void flagIsVisible(bool visible);
    bool isRock() const;
    /// The model's count, which is also the free count while none was set.
    void setLabelCount(long long count);
    void setCountInLabel(long long count);
    void setGray(bool gray);
    bool isGray() const { return gray_; }
    void setPicture(const std::string& name);
    /// Whether a tap on the troop is taken at all; its info and help stay live.
    void setAddEnabled(bool enabled);
    void setPrice(cm::Resource resource, long long price);

    ArmyCellInfo* getArmyInfo() const { return model_; }
    int64_t getCellId() const { return cellId_; }
    void setCellId(long long id) { cellId_ = id; }
    int64_t getCountAvailable() const { return countAvailable_; }
    int getLevel() const { return level_; }
    engine::Sprite* getPicture() const { return picture_; }
    /// Which of the four marks shows, by name, or empty.
    std::string shownMark() const;

    void onCountAvailableChange(long count) override { setCountInLabel(count); }
    void onDelete(ArmyCellInfo* model) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void placeLevelLabel();
    void addButtonPress();
    void onInfoButtonPress();
    void onButtonHelpPress();

    engine::Ref<engine::Node> pictureLayer_;
    engine::Ref<engine::Label> labelCount_;
    engine::Ref<engine::Button> addButton_;
    engine::Ref<engine::Label> levelLabel_;
    engine::Ref<engine::Button> infoButton_;
    engine::Ref<engine::Sprite> spriteBackLevel_;
    engine::Ref<engine::Node> layerHelp_;
    ArmyMarks::Sprites marks_;
    engine::Ref<engine::Button> buttonHelp_;

    ArmyCellInfo* model_ = nullptr;
    int64_t cellId_ = 0;
    int64_t totalCount_ = 0;
    int64_t price_ = 10;
    cm::Resource priceResource_ = cm::GOLD;
    int64_t countAvailable_ = -1;
    int level_ = 0;
    engine::Ref<engine::Sprite> picture_;
    bool gray_ = false;
};
