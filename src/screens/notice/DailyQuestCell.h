/*
 * Declares the row of a daily task as two halves: a manager that holds what to show and what the
 * buttons do, and a cell that holds the widgets. The manager reads the task in refresh() and
 * exposes the results through getters; the cell reads them when the manager is assigned to it. The
 * manager must be owned by a shared_ptr, because its button callbacks are made from
 * shared_from_this().
 */
#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/model/quest/TaskCenter.h"
#include "ui/window/ManageableView.h"
#include "ui/window/button/SkinnableButton.h"

class IconButton;
class LabelButton;
class LabelButtonManager;
class Model;
class RewardPanel;
class RewardPanelManager;
class TimePanel;
class TimePanelManager;

namespace engine {
class Label;
class Layer;
class Sprite;
}  // namespace engine

/// One daily task: cooling down, in progress with a help button, or complete with a button that takes its points;
/// and a delete button that asks first.
class DailyQuestCellManager : public ViewManager, public std::enable_shared_from_this<DailyQuestCellManager> {
public:
    // ACTIVE covers both unfinished and complete tasks; they differ in the title and in the button
    // that refresh() builds.
    enum State { ACTIVE = 0, COOLDOWN = 1 };

    static constexpr char kMainSprite[] = "icon_quest_main.png";

    DailyQuestCellManager(std::shared_ptr<Model> model, TaskModel* task);

    // Must run before the getters are of use, and again after the task changes, as the texts are
    // copies.
    void refresh() override;

    void handleDeleteButtonPress();
    void handleRewardButtonPress();
    void handleHelpButtonPress();
    // Runs from the "yes" button of the dialog that handleDeleteButtonPress() opens.
    void confirmDeleting();

    TaskModel* getTask() const { return task_; }
    State getState() const { return state_; }
    const std::string& getMainDefaultSpriteName() const { return mainSpriteName_; }
    const std::string& getTitleString() const { return title_; }
    const std::string& getDescriptionString() const { return description_; }
    const std::string& getTimeString() const { return time_; }
    const std::shared_ptr<RewardPanelManager>& getRewardPanelManager() const { return rewardPanelManager_; }
    const std::shared_ptr<LabelButtonManager>& getDoButtonManager() const { return doButtonManager_; }
    const std::shared_ptr<TimePanelManager>& getTimePanelManager() const { return timePanelManager_; }

private:
    std::shared_ptr<Model> model_;
    // Holds a reference to the task, so a late button press still finds it.
    engine::Ref<TaskModel> task_;
    State state_ = ACTIVE;
    std::string mainSpriteName_ = kMainSprite;
    std::string title_;
    std::string description_;
    std::string time_;
    // Null until refresh() builds them: the reward panel and the button for ACTIVE, the time panel
    // for COOLDOWN.
    std::shared_ptr<RewardPanelManager> rewardPanelManager_;
    std::shared_ptr<LabelButtonManager> doButtonManager_;
    std::shared_ptr<TimePanelManager> timePanelManager_;
};

/// The row of one daily task in the notification window.
class DailyQuestCell : public engine::TableCell,
                       public engine::LayoutOwner,
                       public ManageableView<DailyQuestCellManager>,
                       public SkinnableButtonObserver {
public:
    static constexpr char kLayout[] = "DailyQuestCell";
    static constexpr float kDescriptionWidth = 420;

    ~DailyQuestCell() override;

    // Serves the delete button, the only one this cell observes; the main button has callbacks in
    // its own manager.
    void handleClick(SkinnableButton* button) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void processManagerAssignment() override;
    void processManagerDeassignment() override;

    // After an assignment exactly one of these two layers is visible.
    engine::Ref<engine::Layer> activeStateLayer_;
    engine::Ref<engine::Layer> inCooldownStateLayer_;
    engine::Ref<engine::Sprite> mainSprite_;
    engine::Ref<engine::Label> titleLabel_;
    engine::Ref<engine::Label> descriptionLabel_;
    engine::Ref<RewardPanel> rewardPanel_;
    engine::Ref<LabelButton> doButton_;
    engine::Ref<IconButton> deleteButton_;
    engine::Ref<engine::Label> timeLabel_;
    engine::Ref<TimePanel> timePanel_;
};
