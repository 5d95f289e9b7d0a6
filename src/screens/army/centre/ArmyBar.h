/*
 * Keeps one army's row in step with the server clock and passes the player's presses on to its
 * owner. The owner gives it the army, the target, the action and the leg's full and elapsed
 * seconds, then calls updateState, and from then on calcValue at each tick. Presses that concern
 * the owner leave through the stored invocations. The row plays two parts in tables: it is a cell
 * of the owner's table and the data source of its own loot table, which is fed from items_.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common.pb.h"

#include "engine/base/Color.h"
#include "engine/base/Invocation.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/model/army/Army.h"
#include "logic/model/tutorial/TutorialNodeFilter.h"

namespace engine {
class Button;
class Label;
class Layer;
}  // namespace engine

class BackgroundAlphaColorLayer;
class DropBoxOpenView;
class GeneralPortrait;
class PostViewLetterCellFightTable;

/// One row of the army centre: an army on its way to a target, on its way home or back with its loot. It shows the
/// leg's picture and countdown, the target, the general and the units, and at home the loot and the release button.
class ArmyBar : public engine::TableCell, public engine::LayoutOwner, public engine::TableDataSource {
public:
    // The numbers are set by hand and skip 4, so code that casts or loops over them must not take
    // them for an unbroken run.
    enum ArmyState { STATE_NONE = -1, STATE_MARCH = 1, STATE_FIGHT = 2, STATE_RETURN = 3, STATE_HOME = 5 };
    enum Actions { ACTION_ATTACK = 0, ACTION_RETURN = 8 };
    enum BarType { BAR_MARCH = 1 };

    static constexpr int kButtonPriority = std::numeric_limits<int>::min() + 85;
    // The tags tell releaseConfirm and collectConfirm which question was answered or asked;
    // onReleaseClick passes kReleaseTag.
    static constexpr int kReleaseTag = 5;
    static constexpr int kReturnTag = 10;

    static ArmyBar* createFromLayout(BarType type);
    ~ArmyBar() override;

    void setType(BarType type);
    BarType getType() const { return type_; }
    // army_ is an engine::Ref, so the row holds its own reference, while getArmy hands out a plain
    // pointer that may be null until an army is set.
    void setArmy(mclient::Army* army) { army_ = army; }
    mclient::Army* getArmy() const { return army_; }
    void setTargetData(const mclient::TargetData& target);
    void setTargetName(const std::string& name);
    void setAction(Actions action);
    // Both setters take whole seconds, while calcValue and updateState take server milliseconds.
    // ArmyCenterView divides before it calls: a path of 90500 ms arrives here as 90.
    void setMaxValue(long long seconds);
    void setValue(long long seconds);
    long long getValue() const { return value_; }
    long long getMaxValue() const { return maxValue_; }
    /// A server-time tick.
    void calcValue(long long nowMs);
    void updateState(long long nowMs);
    void setState(ArmyState state);
    ArmyState getState() const { return state_; }
    void showDrop(bool show);
    void showActionState(const std::string& picture, int64_t textId, engine::Color colour);
    void playFightAnimation(bool on);
    int64_t findValue(cm::ObjectType type, int64_t spec) const;

    void setEditArmyInvocation(engine::Invocation invocation) { editArmy_ = std::move(invocation); }
    // The handler casts its sender to ArmyBar to learn which army to call back, so this invocation
    // has to be called with the row as its sender.
    void setCancelArmyInvocation(engine::Invocation invocation) { cancelArmy_ = std::move(invocation); }
    void setShopInvocation(engine::Invocation invocation) { shop_ = std::move(invocation); }
    void setSpeedupOnCloseCallback(engine::Invocation invocation) { speedupClose_ = std::move(invocation); }
    const engine::Invocation& getCancelArmyInvocation() const { return cancelArmy_; }

    engine::Button* getSpeedUpButton() const { return buttonSpeed_; }
    engine::Button* getReleaseButton() const { return buttonRelease_; }
    const std::vector<cm::RobData>& getItems() const { return items_; }

    void onSpeedUpClick();
    void onCancelClick();
    void onReleaseClick() { releaseConfirm(kReleaseTag); }
    void releaseConfirm(int tag);
    void collectConfirm(int tag);
    void onButtonHelpPress();
    void onDropBoxOpen();
    /// The tutorial's request for the release button, answered at home only.
    void getReleaseButtonHud(TutorialNodeFilter filter, engine::Ref<engine::Node>& out);

    // The loot table asks here for its length, so after any change to items_ it must be reloaded,
    // or its cells and this count no longer agree.
    size_t numberOfCellsInTableView(engine::TableView* /*table*/) override { return items_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void refresh();
    void fillUnits();
    void release();
    /// Whether the army shown is still the city's.
    bool isArmyListed() const;

    engine::Ref<engine::Label> label_;
    engine::Ref<engine::Label> timeLabel_;
    engine::Ref<engine::Label> labelProgressCoordinates_;
    engine::Ref<engine::Button> buttonSpeed_;
    engine::Ref<engine::Button> buttonRelease_;
    engine::Ref<engine::Label> labelTargetName_;
    engine::Ref<engine::Node> layerArmyInProgress_;
    engine::Ref<PostViewLetterCellFightTable> armyLayer_;
    engine::Ref<engine::Label> labelNoLoot_;
    engine::Ref<DropBoxOpenView> dropBox_;
    engine::Ref<engine::Node> timeLayer_;
    engine::Ref<engine::Button> buttonHelp_;
    engine::Ref<engine::Node> layerHelpBonus_;
    engine::Ref<engine::Label> labelBonusHead_;
    engine::Ref<engine::Label> labelBonusValue_;
    engine::Ref<GeneralPortrait> generalPortrait_;
    engine::Ref<engine::Label> generalExpLabel_;
    engine::Ref<engine::Label> generalExpValueLabel_;
    engine::Ref<engine::Node> rewardLayer_;
    engine::Ref<engine::Node> rewardTableLayer_;
    engine::Ref<engine::Node> backgroundReward_;
    engine::Ref<engine::Node> spriteStateLayer_;
    engine::Ref<engine::Label> stateLabel_;
    engine::Ref<engine::TableView> lootTable_;

    ArmyState state_ = STATE_NONE;
    BarType type_ = BAR_MARCH;
    engine::Invocation editArmy_;
    engine::Invocation cancelArmy_;
    engine::Invocation shop_;
    engine::Invocation speedupClose_;
    long long value_ = 0;
    long long maxValue_ = 0;
    engine::Ref<mclient::Army> army_;
    size_t lootCount_ = 0;
    bool fightShown_ = false;
    int64_t legEnd_ = 0;
    // Backs the loot table's cells and is what getItems returns by reference; a caller must not
    // keep that reference past the row's life.
    std::vector<cm::RobData> items_;
    float cellWidth_ = 60;
};
