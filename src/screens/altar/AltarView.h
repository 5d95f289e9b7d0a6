#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "static.pb.h"

#include "engine/base/Invocation.h"
#include "engine/control/TableView.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/informer/CityChangeInterface.h"
#include "ui/widget/alert/AlertBox.h"

class AltarViewTableCell;
class Building;
class CampStructWrapper;
class MultiColumnTableView;
class TextureTabWindow;
class TimeLayer;

namespace engine {
class Label;
class NineSlice;
}  // namespace engine

/// The crafting window of one altar: its recipes by group in tabs, two to a row, with the running craft counting down.
/// The altar of the city and that of a captured camp share it; a camp's also shows how long it is held.
class AltarView : public CityChangeInterface,
                  public engine::Layer,
                  public engine::LayoutOwner,
                  public engine::TableDataSource,
                  public engine::TableDelegate {
public:
    bool init() override { return true; }
    using AltarTab = int;
    using CraftHandler = engine::Delegate<const go::CraftReceipt&, int>;
    using CellHandler = engine::Delegate<AltarViewTableCell*>;

    static constexpr int kTableTouchPriority = -2147483648 + 69;

    static AltarView* Load();
    /// A camp's altar that handles its own presses and closes itself.
    static AltarView* openWindow(Building* building, CampStructWrapper* camp, int64_t towerId, int64_t receiptId);

    AltarView();
    ~AltarView() override;

    /// What the recipes' presses run; an empty handler does nothing.
    void setHandlers(CraftHandler craft, CellHandler speedUp, CellHandler collect);
    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }
    /// The city whose id the window's own commands carry; 0 for the current one.
    void setCityId(int cityId) { cityId_ = cityId; }

    void setAltar(Building* altar);
    Building* getAltar() const { return altar_; }
    void initTabs();
    void selectTab(AltarTab tab);
    void hideTabWindow();
    void switchTab(unsigned group);
    /// A recipe id other than 0 shows that recipe's tab and scrolls to it.
    void loadDetails(int64_t receiptId);
    void updateTable(bool plainReload);
    void setTableOffset(int64_t receiptId);
    void setHeaderForTower(int64_t towerId);
    /// Lays the receipts' well over `box`, in the panel's own units, for a frame that shows the panel without its own
    /// window and header: the list takes the well's size, and a few receipts grow to fill it, spread over it.
    void fitWellTo(const engine::Rect& box);

    void onCloseButtonPress();
    void clickClose() { onCloseButtonPress(); }
    void onCloseWindow();

    void onCraft(const go::CraftReceipt& receipt, int count);
    void onSpeedUp(AltarViewTableCell* cell);
    void onCollect(AltarViewTableCell* cell);
    /// An alert that the window asks, about one of its recipes, goes with the window: its answer has nothing left to
    /// act on.
    void keepAlert(AlertBox* alert);
    void onExit() override;

    void onChangeProcesses(Building* building) override;
    void updateByServerTime(int64_t nowMs) override;

    bool getInitialScrollToActive() const { return initialScrollToActive_; }
    void setInitialScrollToActive(bool scroll) { initialScrollToActive_ = scroll; }

    int getCurrentTab() const { return currentTab_; }
    const std::vector<go::CraftReceipt>& getReceipts() const { return receipts_; }
    AltarViewTableCell* getActiveCell() const { return activeCell_; }
    MultiColumnTableView* getTableView() const;
    /// What holds the receipts' list, which is made with the first receipts.
    engine::Layer* getTableLayer() const { return tableLayer_; }
    TextureTabWindow* getTabWindow() const { return textureTabWindow_; }
    int64_t getMaxCraftTime() const { return maxCraftTimeSec_; }

    size_t numberOfCellsInTableView(engine::TableView*) override { return receipts_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableCell*) override {}

    /// What a camp under attack asks before a collect: tag 3 strikes back, tag 4 (for resources) collects anyway.
    static AlertBox* askAboutVampire(const go::CraftReceipt& receipt, AlertHandler handler);
    static constexpr int kToVampireTag = 3;
    static constexpr int kCollectAnywayTag = 4;
    /// Goes to the city of the camp's attacker on the map.
    static void goToVampire(const CampStructWrapper& camp);

    static bool sortReciepts(const go::CraftReceipt& a, const go::CraftReceipt& b) { return a.sorter() < b.sorter(); }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onSpeedUpButtonPress();
    void onCollectButtonPress();
    void releaseActiveCell();
    int commandCityId() const;

    // The window's own handlers, for a camp's altar opened by `openWindow`.
    void onCraftPress(const go::CraftReceipt& receipt, int count);
    void onSpeedUpPress(AltarViewTableCell* cell);
    void onCollectPress(AltarViewTableCell* cell);
    void collect();
    void alertHandler(int tag);
    void closeAlerts();

    TextureTabWindow* textureTabWindow_ = nullptr;
    /// The sunken panel that the receipts' list stands in; `fitWellTo` lays it over another frame's content.
    engine::NineSlice* well_ = nullptr;
    engine::Layer* tableLayer_ = nullptr;
    engine::Layer* layerHeader_ = nullptr;
    engine::Label* labelHeader_ = nullptr;
    TimeLayer* timeLayerHeader_ = nullptr;
    engine::Ref<MultiColumnTableView> table_;
    engine::Invocation closeCallback_;
    // No tab is selected at first, and a fill may come before one is.
    int currentTab_ = -1;
    int lastTab_ = -1;
    engine::Ref<Building> altar_;
    CraftHandler craftHandler_;
    CellHandler speedUpHandler_;
    CellHandler collectHandler_;
    int64_t activeFinishMs_ = 0;
    int64_t activeStartMs_ = 0;
    engine::Ref<AltarViewTableCell> activeCell_;
    int activeState_ = 0;
    std::vector<go::CraftReceipt> receipts_;
    int64_t activeReceiptId_ = 0;
    std::string ftId_;
    int cityId_ = 0;
    engine::Ref<CampStructWrapper> camp_;
    engine::Ref<AltarViewTableCell> collectCell_;
    bool initialScrollToActive_ = true;
    bool spreadsOverWell_ = false;
    int64_t guideReceiptId_ = 0;
    int64_t maxCraftTimeSec_ = 0;
    std::vector<engine::Weak<AlertBox>> alerts_;
};
