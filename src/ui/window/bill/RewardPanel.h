#pragma once

#include "engine/input/ColorLayer.h"
#include "engine/text/Label.h"
#include "ui/window/ManageableTable.h"
#include "ui/window/ManageableView.h"
#include "ui/window/bill/BillToGraphicsDataConverter.h"

class RewardPanelCellManager : public ViewManager {
public:
    explicit RewardPanelCellManager(std::shared_ptr<RewardPanelCellData> data) : data_(std::move(data)) {}

    const std::shared_ptr<RewardPanelCellData>& getData() const { return data_; }

private:
    std::shared_ptr<RewardPanelCellData> data_;
};

/// The entries of a reward. A panel shows a change when the manager is bound to it again.
class RewardPanelManager : public ViewManager {
public:
    RewardPanelManager() = default;
    explicit RewardPanelManager(const std::shared_ptr<RewardPanelData>& data) { setData(data); }

    void setData(const std::shared_ptr<RewardPanelData>& data);
    void setData(const std::shared_ptr<Bill>& bill) { setData(BillToGraphicsDataConverter().convertToReward(bill)); }

    const std::vector<std::shared_ptr<RewardPanelCellManager>>& getCellManagerVector() const { return cells_; }
    TextId getEmptyTextId() const { return kEmptyText; }

private:
    static constexpr TextId kEmptyText{43849655};  // "No reward"

    std::vector<std::shared_ptr<RewardPanelCellManager>> cells_;
};

class RewardPanelCell : public engine::TableCell,
                        public engine::LayoutOwner,
                        public ManageableView<RewardPanelCellManager> {
public:
    static constexpr char kLayout[] = "RewardPanelCell";

    void bind(engine::Binder& layout) override;

private:
    void processManagerAssignment() override;

    engine::Ref<engine::Sprite> iconSprite_;
    engine::Ref<engine::Label> countLabel_;
    engine::Ref<engine::Node> iconRectNode_;
};

/// A strip of rewards that grows up to the size of its layout and then scrolls. It resizes its parent with itself, so
/// give it a node of its own.
class RewardPanel : public engine::Layer, public engine::LayoutOwner, public ManageableView<RewardPanelManager> {
public:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

private:
    using Table = ManageableTable<RewardPanelCell, RewardPanelCellManager>;

    void processManagerAssignment() override;
    void processManagerDeassignment() override { clearPanel(); }
    void clearPanel();
    void renderEmptyState();
    void renderFilledState();
    engine::Size calculateContentSize() const;
    void resizePanel(engine::Size size);

    engine::Ref<Table> table_;
    engine::Ref<engine::Layer> tableLayer_;
    engine::Ref<engine::ColorLayer> blackoutLayer_;
    engine::Ref<engine::Label> emptyLabel_;
    engine::Size maxSize_;
};
