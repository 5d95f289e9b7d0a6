#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/control/TableView.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "screens/dailyevent/DailyEventWindowController.h"
#include "screens/dailyevent/DailyEventWindowManager.h"
#include "ui/window/AbstractWindowFactory.h"

class HorizontalLayer;
class LabelButton;
class PricePanel;
class RewardPanel;
class TextureWindow;

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

/// One slot of the daily event window: an event with its target, rarity, reward and march time, or a free slot with
/// the time until its event comes and, for the first one, the offer to buy it at once.
class DailyEventCell : public engine::TableCell,
                       public engine::LayoutOwner,
                       public BasicDataView<DailyEventWindowCellData>,
                       public BasicControllerView<DailyEventWindowController> {
public:
    static constexpr char kLayout[] = "DailyEventCell";

    ~DailyEventCell() override;

    /// 0 for a free slot.
    int64_t getEventId() const { return data_ ? data_->eventId : 0; }

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

private:
    void assignDataProcessing() override;
    void deassignDataProcessing() override;
    void assignControllerProcessing() override;
    void clearDailyEventCell();
    void updateTimeLabel();
    void handleStartButtonClick();
    void handlePayButtonClick();
    void deleteButtonTap();

    engine::Ref<engine::Node> normalStateGroup_;
    engine::Ref<engine::Sprite> eventIconSprite_;
    engine::Ref<HorizontalLayer> starLayer_;
    engine::Ref<engine::Label> titleLabel_;
    engine::Ref<RewardPanel> rewardPanel_;
    engine::Ref<HorizontalLayer> startTimeLayer_;
    engine::Ref<engine::Label> startTimeTitleLabel_;
    engine::Ref<engine::Label> startTimeLabel_;
    engine::Ref<LabelButton> startButton_;
    engine::Ref<engine::Button> deleteButton_;
    engine::Ref<engine::Node> emptyStateGroup_;
    engine::Ref<engine::Label> refreshTimeTitleLabel_;
    engine::Ref<HorizontalLayer> refreshTimeLayer_;
    engine::Ref<engine::Label> refreshTimeLabel_;
    engine::Ref<engine::Node> payLayer_;
    engine::Ref<engine::Label> payTitleLabel_;
    engine::Ref<PricePanel> pricePanel_;
    engine::Ref<LabelButton> payButton_;
};

/// Feeds the daily event window's table with a row per slot, top down.
class DailyEventTable : public engine::TableDataSource, public BasicControllerView<DailyEventWindowController> {
public:
    explicit DailyEventTable(engine::Node& layer);

    void initializeGraphicsManager(std::shared_ptr<GraphicsManager> graphics) { graphics_ = std::move(graphics); }
    /// Shows these rows, also when there are none.
    void renderTableView(std::vector<std::shared_ptr<DailyEventWindowCellData>> rows);

    engine::Size cellSizeForTable(engine::TableView*) override;
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    size_t numberOfCellsInTableView(engine::TableView*) override { return rows_.size(); }

private:
    void assignControllerProcessing() override;

    engine::Ref<engine::TableView> tableView_;
    std::shared_ptr<GraphicsManager> graphics_;
    std::vector<std::shared_ptr<DailyEventWindowCellData>> rows_;
    std::vector<engine::Ref<DailyEventCell>> createdRows_;
};

/// The daily event window: how many events the player holds of the most, the time to the next, the chances of the
/// three rarities, and the table of slots.
class DailyEventWindow : public engine::Layer,
                         public engine::LayoutOwner,
                         public BasicManagedView<DailyEventWindowGraphicsData, DailyEventWindowController> {
public:
    ~DailyEventWindow() override;

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

private:
    void assignDataProcessing() override;
    void assignControllerProcessing() override;
    void renderViewData();
    void renderTitle();
    void renderHeader();
    void renderTable();

    std::shared_ptr<DailyEventTable> table_;
    engine::Ref<TextureWindow> textureWindow_;
    engine::Ref<engine::Label> eventCountTitleLabel_;
    engine::Ref<engine::Label> eventCountLabel_;
    engine::Ref<engine::Node> deficitStateGroup_;
    engine::Ref<engine::Label> eventTimeTitleLabel_;
    engine::Ref<engine::Label> eventTimeLabel_;
    engine::Ref<engine::Label> commonRarityLabel_;
    engine::Ref<engine::Label> uncommonRarityLabel_;
    engine::Ref<engine::Label> rareRarityLabel_;
    engine::Ref<engine::Node> tableLayer_;
};

class DailyEventWindowFactory : public AbstractWindowFactory<DailyEventWindow> {
    std::string getLayoutFileName() override { return "DailyEventWindow"; }
    void registerNoWindowLoaders() override;
};
