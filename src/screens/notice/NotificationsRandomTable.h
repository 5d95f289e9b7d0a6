/*
 * Declares a task list in two parts: a table that keeps plain task pointers and reports one row
 * for each, and a cell that shows one task and handles its buttons. The table is its own data
 * source and delegate. NotificationsView makes one and calls its loadDetails whenever the task tab
 * is opened or a task event arrives while that tab is showing.
 */
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"
#include "logic/model/quest/TaskCenter.h"
#include "ui/widget/Metrics.h"

class TimeLayer;

namespace engine {
class Button;
class Label;
class Layer;
class NineSlice;
class Sprite;
}  // namespace engine

/// One daily task of the older window: title with progress, description, prizes, a cool-down, and the buttons to take
/// its points, follow its link or drop it.
class NotificationStoryCellView : public engine::TableCell, public engine::LayoutOwner {
public:
    // Lies 21 steps from the table's kTouchPriority (79 against 100), so a row's buttons and the
    // table around them are not on the same level.
    static constexpr int kButtonPriority = kFirstTouchPriority + 79;
    static constexpr int kForgetTag = 10;

    static NotificationStoryCellView* Load();

    void setModel(TaskModel* task);
    TaskModel* getModel() const { return task_; }
    void loadDetails();

    void confirmButtonPress();
    void forgetButtonPress();
    void aboutButtonPress();
    void onInfoButtonPress();
    void alertHandler(int tag, engine::Object* sender);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void updatePicture();
    void layOutPrizes(engine::Node& line);

    engine::Ref<TaskModel> task_;

    engine::Ref<engine::Label> titleLabel_;
    engine::Ref<engine::Label> descriptionLabel_;
    engine::Ref<engine::Label> prizeLabel_;
    engine::Ref<engine::Label> prizeDoneLabel_;
    engine::Ref<engine::Button> confirmButton_;
    engine::Ref<engine::Button> aboutButton_;
    engine::Ref<engine::Button> forgetButton_;
    engine::Ref<engine::Layer> globalObjectLayer_;
    engine::Ref<engine::Node> objectPositionNode_;
    engine::Ref<engine::Layer> layerPicture_;
    engine::Ref<engine::Button> infoButton_;
    engine::Ref<engine::Sprite> infoIcon_;
    engine::Ref<engine::Label> objCountLabel_;
    engine::Ref<engine::Node> prizeNode_;
    engine::Ref<engine::Node> prizeDoneNode_;
    engine::Ref<engine::Layer> progressLayer_;
    engine::Ref<engine::Layer> doneLayer_;
    engine::Ref<engine::Layer> timerLayer_;
    engine::Ref<engine::Label> timerLabel_;
    engine::Ref<TimeLayer> timer_;
    engine::Ref<engine::Layer> flagLayer_;
    engine::Ref<engine::Layer> prizeLayer_;
    engine::Ref<engine::NineSlice> flagGreen_;
    engine::Ref<engine::NineSlice> flagYellow_;
};

/// The player's daily tasks, most points first, or a line that there are none.
class NotificationsRandomTable : public engine::Node, public engine::TableDataSource, public engine::TableDelegate {
public:
    static constexpr int kTouchPriority = kFirstTouchPriority + 100;

    static NotificationsRandomTable* create(engine::Size size);

    /// Takes the tasks afresh and redraws the rows.
    void loadDetails();
    // Refers to the table's own list, so a caller that needs the tasks beyond the next loadDetails
    // should copy them.
    const std::vector<TaskModel*>& getTasks() const { return tasks_; }

    // Row indexes are good only for the list counted here: whatever changes tasks_ must also
    // reload table_.
    size_t numberOfCellsInTableView(engine::TableView*) override { return tasks_.size(); }
    engine::Size cellSizeForTable(engine::TableView*) override;
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    void tableCellTouched(engine::TableView* table, engine::TableCell* cell) override;

private:
    // Plain pointers that own nothing, unlike the cell's task_, which is a Ref. They are as fresh
    // as the last loadDetails.
    std::vector<TaskModel*> tasks_;
    engine::Ref<engine::TableView> table_;
    engine::Ref<engine::Label> emptyLabel_;
};
