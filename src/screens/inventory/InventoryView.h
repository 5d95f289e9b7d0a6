#pragma once

#include <vector>

#include "engine/base/Invocation.h"
#include "engine/control/TableView.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/core/TextId.h"
#include "logic/model/inventory/Inventory.h"

class AdvancedWindow;
class MultiColumnTableView;

namespace engine {
class Label;
}

/// The item list of the older screens, for a tab of a framed window: newest items first, with badges on the window's
/// tabs for new items and complete sets of parts. A touched item opens its info window.
class InventoryView : public engine::Layer,
                      public engine::LayoutOwner,
                      public engine::TableDataSource,
                      public engine::TableDelegate,
                      public InventoryUpdateProtocol {
public:
    bool init() override { return true; }
    static constexpr int kTouchPriority = static_cast<int>(0x8000005a);
    static constexpr float kCellSide = 70;
    static constexpr TextId kEmptyText{1066257};       // "Nothing"
    static constexpr TextId kNotFoundTitle{42003356};  // "Recipe unavailable"
    static constexpr TextId kNotFoundText{42044472};   // "The item is not in your bag."
    static constexpr TextId kOkText{40175125};

    static InventoryView* Load();

    InventoryView();
    ~InventoryView() override;

    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }
    int getCurrentTab() const { return currentTab_; }
    void switchTab(int tab) { currentTab_ = tab; }
    int64_t getHighlightedItem() const { return highlightedItem_; }
    void setHighlightedItem(int64_t itemTypeId) { highlightedItem_ = itemTypeId; }
    int64_t getItemToOpenInfo() const { return itemToOpenInfo_; }
    void setItemToOpenInfo(int64_t itemTypeId) { itemToOpenInfo_ = itemTypeId; }
    AdvancedWindow* getWindow() const;
    /// The framed window whose tabs show the badges.
    void setWindow(AdvancedWindow* window);

    /// For the tabs of the framed window, whose sender is the boxed tab id.
    void onTabButtonPress(engine::Object* sender, int);
    void loadDetails();
    void clearTable();
    void updateTable(bool keepOffset);
    void updateIndicatorInventory();
    void doHighlightItem(int64_t itemTypeId);
    const std::vector<InventoryModel*>& getItems() const { return items_; }

    void onAddItem(InventoryModel* item) override;
    void onRemoveItem(InventoryModel* item) override;
    void onChangeItem(InventoryModel* item) override;

    size_t numberOfCellsInTableView(engine::TableView*) override { return items_.size(); }
    engine::Size cellSizeForTable(engine::TableView*) override;
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    void tableCellTouched(engine::TableView* table, engine::TableCell* cell) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    bool isListed(const InventoryModel* item) const;

    /// Not retained: the inventory holds them, and tells of removals.
    std::vector<InventoryModel*> items_;
    int currentTab_ = 0;
    int64_t highlightedItem_ = 0;
    int64_t itemToOpenInfo_ = 0;
    engine::Weak<AdvancedWindow> window_;
    engine::Invocation closeCallback_;
    engine::Ref<MultiColumnTableView> table_;
    engine::Ref<engine::Layer> tableLayer_;
    engine::Ref<engine::Label> labelEmpty_;
};
