#pragma once

#include <cstdint>
#include <vector>

#include "chat.pb.h"

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"

class ChatViewTableCell;

/// The message list of the chat window: the rows of the current tab, newest at the bottom. The rows live in one
/// process-wide array, so a reopened window finds the rows that it built before.
class ChatViewTable : public engine::Layer,
                      public engine::LayoutOwner,
                      public engine::TableDataSource,
                      public engine::TableDelegate {
public:
    bool init() override { return true; }
    using Cells = std::vector<engine::Ref<ChatViewTableCell>>;

    static constexpr int kTouchPriority = std::numeric_limits<int>::min() + 90;
    static constexpr size_t kKeptRows = 40;
    static constexpr size_t kKeptPrivateRows = 10;

    ~ChatViewTable() override;

    /// Whether a message of that recipient type shows on the table's current tab.
    bool messageFilter(const cd::ChatMessage& message) const;

    int getCurrentTab() const { return currentTab_; }
    void setCurrentTab(int tab) { currentTab_ = tab; }

    /// Newest first.
    static Cells& getCellArray();
    /// Drops the rows, which outlive the chat window, when they were made before the chat model last forgot an account.
    static void keepRowsOfAccount(int accountsForgotten);
    void addCell(ChatViewTableCell* cell);
    ChatViewTableCell* getCellById(int64_t id) const;
    ChatViewTableCell* getCellByReqNum(int requestNumber) const;
    void removeCell(ChatViewTableCell* cell);
    void removeCellByReqNum(int requestNumber);
    void clearTable();
    /// Makes the table view on first use, and shows the newest rows.
    void updateTable();
    /// Lays the rows out again after one of them changed, keeping the rows in view where they stand.
    void reloadRows();
    /// The rows fill that much of the list from its bottom; the next `updateTable` lays them out again.
    void setViewSize(engine::Size size);
    engine::TableView* getTableView() const { return tableView_; }

    size_t numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override { return tableCellSizeForIndex(table, 0); }
    void tableCellTouched(engine::TableView*, engine::TableCell*) override {}

private:
    void bind(engine::Binder&) override {}
    std::vector<ChatViewTableCell*> shownCells() const;
    void reloadKeepingView(float heightBefore, float offsetBefore, bool added);

    engine::Ref<engine::TableView> tableView_;
    int currentTab_ = 1;
};
