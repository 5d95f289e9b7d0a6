#pragma once

#include <string>
#include <vector>

#include "engine/base/Invocation.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/model/ProcessCenter.h"
#include "logic/ports/Speedups.h"
#include "ui/widget/Metrics.h"

namespace engine {
class Button;
class Label;
class NineSlice;
}  // namespace engine

class AdvancedWindow;
class InventoryModel;
class SpeedupItemCell;
struct TutorialNodeFilter;

/// Shortens a running process, by items or for diamonds, and closes when its time is up.
///
/// A used item moves the finish on screen at once. The items go to the server together: with the diamonds, or when the
/// view is destroyed.
class SpeedupView : public engine::Layer,
                    public engine::LayoutOwner,
                    public ProcessCenter::ServerTimeListener,
                    private engine::TableDataSource {
public:
    static constexpr int kUsualTouchPriority = kFirstTouchPriority + 89;

    /// Shows the view in a window of its own. `setProgressSettings` must follow.
    static SpeedupView* Load(int touchPriority = kUsualTouchPriority);

    SpeedupView();
    ~SpeedupView() override;

    void setProgressSettings(const SpeedupModel& model);
    void setProgressSettings(std::string name, int64_t objectId, cm::ObjectType objectType, int64_t startTime,
                             int64_t finishTime, int64_t blockTime, int fixedPrice);
    void setCloseCallback(engine::Invocation callback) { onClose_ = std::move(callback); }

    engine::Button* getButtonSpeedup() const { return buttonSpeedup_; }
    /// The process that the view shortens.
    const SpeedupModel& getModel() const { return model_; }
    /// Whether what the view has sent ends the work: items that leave it no time, or diamonds.
    bool hasEndedTheWork() const { return endedTheWork_; }
    /// Null for a row that is not on screen.
    engine::TableCell* getTmpCellAtIndex(int index) const { return table_ ? table_->cellAtIndex(index) : nullptr; }

    void onServerTime(int64_t serverTimeMs) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void updateTable();
    /// Covers the window that it stands over where that one would show only as a rim around it.
    void coverWindowUnder();
    /// Makes the list and its well taller by `extra`, in the view's units.
    void growListBy(float extra);

    size_t numberOfCellsInTableView(engine::TableView*) override { return items_.size(); }
    engine::Size cellSizeForTable(engine::TableView*) override { return {scaled(300), scaled(80)}; }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;

    int getDiamondsPrice() const;
    int timesUsed(const InventoryModel& item) const;
    /// Tells the player when it is so.
    bool refusesPvpMarch() const;
    void onItemUse(SpeedupItemCell* row);
    void onButtonSpeedupPress();
    void onSpeedUpPress(int diamonds);
    void onCloseButtonPress();
    void passNodeToTutorial(TutorialNodeFilter filter, engine::Ref<engine::Node>& node);
    /// The listed item that a lesson offering `offeredTypeId` points at, or the end.
    std::vector<engine::Ref<InventoryModel>>::const_iterator lessonItem(int64_t offeredTypeId) const;
    /// Moves a lesson's arrow at one of the rows' Use buttons on to the row that `lessonItem` now gives.
    void followLessonItem();

    SpeedupModel model_;
    std::vector<engine::Ref<InventoryModel>> items_;
    /// One entry per press, until they are sent.
    std::vector<int> usedItemIds_;
    /// The item that a lesson offers, once it has asked for its button; 0 before.
    int64_t lessonOffer_ = 0;
    bool endedTheWork_ = false;
    engine::Weak<AdvancedWindow> window_;
    int windowPriority_ = 0;
    engine::Invocation onClose_;

    engine::Ref<engine::TableView> table_;
    engine::Ref<engine::Node> tableLayer_;
    engine::Ref<engine::NineSlice> wellItems_;
    engine::Ref<engine::Label> labelItemsHead_;
    engine::Ref<engine::Node> layerProgress_;
    engine::Ref<engine::NineSlice> scaleProgressFill_;
    engine::Ref<engine::Node> layerPrice_;
    engine::Ref<engine::Label> labelName_;
    engine::Ref<engine::Label> labelRemainTime_;
    engine::Ref<engine::Label> labelPrice_;
    engine::Ref<engine::Label> labelFree_;
    engine::Ref<engine::Label> labelNoScrolls_;
    engine::Ref<engine::Button> buttonSpeedup_;
};
