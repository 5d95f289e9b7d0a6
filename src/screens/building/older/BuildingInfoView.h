/*
 * Presents one building's texts, prices, upgrade time, picture and the buildings unlocked next,
 * through widgets whose pointers start out null. Data comes in through setters such as addPrice
 * and setBuildingPicture, and leaves through the close callback and through getters that hand out
 * the buttons and labels themselves. Timer ticks reach the view by way of a small listener object,
 * because the view does not implement TimerListenerInterface. The strip of unlocked buildings
 * keeps its cells in a vector and serves them to a table view, for which it is both data source
 * and delegate.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common.pb.h"

#include "engine/base/Invocation.h"
#include "engine/control/TableView.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/core/Timer.h"
#include "logic/model/tutorial/TutorialNodeFilter.h"

// This header needs these classes just as pointers, references or Ref arguments, so their names
// are enough. A source file that calls into one of them has to include its header itself.
// BuildingInfoView is named here because the listener below points to it before it is defined.
class AnimationLayer;
class BuildingInfoView;
class CheckBox;
class MultiColumnTableView;
class WindowHelpView;

namespace engine {
class Button;
class Label;
class NineSlice;
class Sprite;
class SystemLabel;
}  // namespace engine

/// Forwards the speed-up countdown of a building info view to it.
class BuildingInfoViewProtocol : public TimerListenerInterface {
public:
    explicit BuildingInfoViewProtocol(BuildingInfoView* view) : view_(view) {}
    // Has to be defined out of line: BuildingInfoView is still an incomplete type at this point,
    // so an inline body could not call it.
    void onTimeChange(float time) override;

private:
    // A plain pointer, because the view holds this listener in a Ref and a counted reference back
    // would keep both alive forever. It is therefore valid no longer than the view is.
    BuildingInfoView* view_;
};

/// One building that the next level unlocks: its picture and a count.
class BuildingInfoNextBuildCell : public engine::TableCell, public engine::LayoutOwner {
public:
    static BuildingInfoNextBuildCell* create(AnimationLayer* picture, const std::string& label, bool flag,
                                             const std::string& text1, const std::string& text2);

    void setPicture(AnimationLayer* picture);
    void setPictureAnimated(bool animated);
    void setLabel(const std::string& text);
    int64_t getBuildingTypeId() const { return buildingTypeId_; }
    void setBuildingTypeId(int64_t id) { buildingTypeId_ = id; }

private:
    void bind(engine::Binder& layout) override;

    // These three are plain pointers that start null and do not keep their widgets alive, so a
    // cell needs its layout bound before its setters can reach them.
    engine::Layer* layerPicture_ = nullptr;
    engine::SystemLabel* labelCount_ = nullptr;
    engine::NineSlice* background_ = nullptr;
    std::string text1_;
    std::string text2_;
    int64_t buildingTypeId_ = 0;
};

/// The buildings that the next level unlocks, side by side; a touch describes one.
class BuildingInfoNextBuildTable : public engine::Layer,
                                   public engine::LayoutOwner,
                                   public engine::TableDataSource,
                                   public engine::TableDelegate {
public:
    bool init() override { return true; }
    // The literal 2147483648 does not fit a 32-bit int, so the sum is worked out in a wider type
    // and then stored: -2147483648 + 90 = -2147483558, which fits again. Writing the number as an
    // int expression that goes below the minimum would not compile as a constant.
    static constexpr int kTouchPriority = -2147483648 + 90;

    void addBuild(AnimationLayer* picture, const std::string& label, bool flag, const std::string& text1,
                  const std::string& text2, int64_t buildingTypeId);
    /// Made once, with the first cells.
    void updateTable();
    void clearTable();
    void setAnimationBuildings(bool animated);
    // Returns the table's own vector, not a copy, so iterators and element references taken from
    // it may dangle once cells are added or cleared.
    const std::vector<engine::Ref<BuildingInfoNextBuildCell>>& getCells() const { return cells_; }
    MultiColumnTableView* getTableView() const;

    // The count comes straight from cells_, so the table view's indices run from 0 to
    // cells_.size() - 1. With no cells the answer is 0 and there is no valid index.
    size_t numberOfCellsInTableView(engine::TableView*) override { return cells_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableCell* cell) override;

private:
    // Holds a reference to each cell, so a cell lives on while the table view is not showing it.
    std::vector<engine::Ref<BuildingInfoNextBuildCell>> cells_;
    engine::Ref<MultiColumnTableView> table_;
};

/// The building info and upgrade panel of the older interface. It is passive: a controller fills it.
class BuildingInfoView : public engine::Layer, public engine::LayoutOwner {
public:
    bool init() override { return true; }
    static constexpr int kTimeBarTag = 10;

    static BuildingInfoView* Load();

    BuildingInfoView();
    ~BuildingInfoView() override;

    engine::Button* getActionButton() const { return actionButton_; }
    engine::Button* getUpgradeStorageButton() const { return upgradeStorageButton_; }
    engine::Sprite* getSpriteCrystal() const { return spriteCrystal_; }
    // Swaps the stored pointer and nothing else: the new sprite is not added to the view, nor is
    // the former one removed. The setters for the crystals label, next buildings, building name
    // and share box work the same way.
    void setSpriteCrystal(engine::Sprite* sprite) { spriteCrystal_ = sprite; }
    engine::Label* getLabelCrystalsValue() const { return labelCrystalsValue_; }
    void setLabelCrystalsValue(engine::Label* label) { labelCrystalsValue_ = label; }
    engine::Layer* getNextBuildings() const { return nextBuildings_; }
    void setNextBuildings(engine::Layer* layer) { nextBuildings_ = layer; }
    engine::Label* getBuildingName() const { return buildingName_; }
    void setBuildingName(engine::Label* label) { buildingName_ = label; }
    CheckBox* getShareCheckBox() const { return shareCheckBox_; }
    void setShareCheckBox(CheckBox* box) { shareCheckBox_ = box; }
    // Lends the timer without passing on ownership; the view's Ref keeps it alive. The result is
    // null while no timer is set, so check it before use.
    Timer* getTimer() const { return timer_; }
    bool getShowWindowHelp() const { return showWindowHelp_; }
    void setShowWindowHelp(bool show) { showWindowHelp_ = show; }
    BuildingInfoNextBuildTable* getNextBuildTable() const { return buildingInfoNextBuildTable_; }
    int getSpeedUpPrice() const { return speedUpPrice_; }

    void setLabelInfo(const std::string&) {}
    void setLabelLevel(const std::string& text);
    void setStatsLabel(const std::string& text);
    void setUpgradeCapacityLabel(const std::string& text);
    void setLocStrLevel(const std::string& text);
    void setFlagLayerVisible(bool visible);
    void setUpgradeTimeVisible(bool visible);
    void setUpgradeCapacityLabelVisible(bool visible);
    void setBuildingPictureAnimation(bool animated);
    engine::Layer* layerSkillArea() const { return layerSkillArea_; }
    engine::Button* actionButton() const { return actionButton_; }
    engine::Button* actionButtonFast() const { return actionButtonFast_; }
    engine::Button* speedUpButton() const { return speedUpButton_; }
    void removeTimeBar();
    void addTimeBar(engine::Node* bar);
    // Replaces the earlier callback, so there is one close handler at a time. The argument is
    // taken by value and moved in, which leaves the caller's copy usable.
    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }
    void onCloseButtonPress(engine::Object* sender, int event);
    void showWindowHelp();

    void addPrice(const std::string& picture, int64_t amount, bool notEnough);
    void addResourcePrice(cm::Resource resource, int64_t amount, bool notEnough);
    void setRealPrice(const std::string& text);
    void clearPrice();
    void setUpgradeTime(const std::string& title, int64_t seconds);
    void setUpgradeTimeText(const std::string& text);
    void speedUpC(int unused, float seconds);
    void updateView();
    void setBuildingPicture(int64_t typeId, int level, engine::Size footprint);
    void setBuildingPictureForAlt(const std::string& picture, bool alternative);

    // Not an override, despite the matching name: the timer knows the listener object, and that
    // object passes the time on to this method.
    void onTimeChange(float time);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onButtonHelpClosePress();
    void stopCountdown();
    void recentrePrice();
    void passNodeToTutorial(TutorialNodeFilter filter, engine::Ref<engine::Node>& node);

    // From here to layerFastHelp_ the fields are plain pointers that start null and own nothing. A
    // setter that touches one of these widgets needs a view whose layout has been loaded.
    engine::SystemLabel* labelInfo_ = nullptr;
    engine::Label* labelLevel_ = nullptr;
    engine::Label* statsLabel_ = nullptr;
    engine::Label* labelUpgradeTime_ = nullptr;
    engine::Label* upgradeCapacityLabel_ = nullptr;
    engine::Layer* layerSkillArea_ = nullptr;
    BuildingInfoNextBuildTable* buildingInfoNextBuildTable_ = nullptr;
    engine::Layer* layerPicture_ = nullptr;
    engine::Node* nodePictureCenter_ = nullptr;
    engine::Sprite* spriteSubstrate_ = nullptr;
    engine::Button* actionButton_ = nullptr;
    engine::Button* actionButtonFast_ = nullptr;
    engine::Button* speedUpButton_ = nullptr;
    engine::Node* priceNode_ = nullptr;
    engine::Layer* descriptionLayer_ = nullptr;
    engine::Layer* flagLayer_ = nullptr;
    engine::Layer* bottomControlsLayer_ = nullptr;
    engine::Label* locSrtLevel_ = nullptr;
    engine::Layer* altBuildingLayer_ = nullptr;
    engine::NineSlice* statsBackground_ = nullptr;
    engine::Layer* statsLayer_ = nullptr;
    engine::Label* statsHead_ = nullptr;
    engine::Label* buildingName_ = nullptr;
    engine::Label* newHead_ = nullptr;
    engine::Label* labelUpgradeTitle_ = nullptr;
    engine::Layer* upgradeTimeLayer_ = nullptr;
    engine::Layer* nextBuildings_ = nullptr;
    engine::Sprite* hourglassSprite_ = nullptr;
    engine::Button* upgradeStorageButton_ = nullptr;
    CheckBox* shareCheckBox_ = nullptr;
    engine::Sprite* spriteCrystal_ = nullptr;
    engine::Label* labelCrystalsValue_ = nullptr;
    WindowHelpView* layerFastHelp_ = nullptr;

    AnimationLayer* picture_ = nullptr;
    engine::Invocation closeCallback_;
    // The view keeps both the timer and its listener alive through these references. Since the
    // listener points back without owning, the countdown has to be cut off before the view goes
    // away.
    engine::Ref<Timer> timer_;
    engine::Ref<BuildingInfoViewProtocol> timerListener_;
    // Reads 0 until a price has been worked out, so getSpeedUpPrice cannot tell "not set yet" from
    // a price of zero.
    int speedUpPrice_ = 0;
    bool showWindowHelp_ = true;
};

/// Registers the older building info view and its next-building table.
void registerOlderBuildingInfo();
