/*
 * Connects the opener of the storage window with the table inside it. The opener hands in its
 * callbacks through the setters, and a press of the refresh button passes this view itself to the
 * refresh callback. The view also listens for server time and to the router. Its state is the
 * chosen tab, the callbacks and plain pointers to the nodes of its layout.
 */
#pragma once

#include "engine/base/Invocation.h"
#include "logic/model/ProcessCenter.h"
#include "logic/net/Router.h"
#include "screens/warehouse/WarehouseViewTable.h"

namespace engine {
class SystemLabel;
}

/// The buildings that the player has put into storage, and the storage actions left today. Its opener frames it, and
/// answers its callbacks.
class WarehouseView : public Router::RouterListener,
                      public engine::LayoutOwner,
                      public ProcessCenter::ServerTimeListener {
public:
    bool init() override { return true; }
    // Numbering starts at 1, so 0 is not a tab.
    enum Tab { kStoredTab = 1, kSecondTab = 2 };

    static WarehouseView* Load();

    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }
    /// Also runs in place of the cell handler when today's actions are used up.
    void setRefreshCallback(engine::Invocation callback) { refreshCallback_ = std::move(callback); }
    void setCellHandler(WarehouseViewTable::CellHandler handler) { cellHandler_ = std::move(handler); }

    // Only records the number, without checking it against `Tab` or touching what is on display.
    void switchTab(int tab) { tab_ = tab; }
    void loadDetails();
    void onCloseButtonPress();

    void onServerTime(int64_t nowMs) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void fillTable();
    void updateTotalCount();
    void onRefreshButtonPress() { refreshCallback_.invoke(this); }
    void onTabButtonPress(engine::Node* sender);
    void onCellPressed(WarehouseViewTableCell* cell);
    // The reset itself brings no numbers along, so the totals are worked out again.
    void onResetDailyWarehouseActions() { updateTotalCount(); }

    // These nodes start out null, so nothing may use them before the layout is bound.
    engine::Layer* midLayer_ = nullptr;
    engine::Layer* emptyLayer_ = nullptr;
    engine::Label* emptyLabel_ = nullptr;
    engine::Label* capacityLabel_ = nullptr;
    WarehouseViewTable* tableLayer_ = nullptr;
    engine::SystemLabel* labelTotal_ = nullptr;
    engine::SystemLabel* labelTotal2_ = nullptr;
    engine::Label* labelTotalTime_ = nullptr;
    engine::Button* refreshButton_ = nullptr;

    int tab_ = kStoredTab;
    engine::Invocation closeCallback_;
    engine::Invocation refreshCallback_;
    WarehouseViewTable::CellHandler cellHandler_;
};
