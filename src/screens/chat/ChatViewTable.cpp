#include "screens/chat/ChatViewTable.h"

#include <algorithm>
#include <utility>

#include "screens/chat/ChatView.h"
#include "screens/chat/ChatViewTableCell.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr engine::Size kDefaultRowSize{460, 11};

/// A list shorter than its view still fills it, with its rows at the bottom by the input. A touch lets a scroll view
/// spring back into its range, and the range of a shorter list would have it show its rows at the top.
class BottomAlignedTableView : public engine::TableView {
public:
    using TableView::TableView;

protected:
    void updateContentSize() override {
        TableView::updateContentSize();
        if (!isHorizontal() && contentSize().height < viewSize().height) {
            setContentSize({contentSize().width, viewSize().height});
        }
    }
};

}  // namespace

ChatViewTable::~ChatViewTable() {
    Cells& cells = getCellArray();
    while (cells.size() > kKeptRows) {
        cells.erase(cells.begin());
    }
    const auto isPrivate = [](const engine::Ref<ChatViewTableCell>& cell) {
        return cell->getMessage().recipienttype() == cd::PRIVATE;
    };
    auto privateRows = static_cast<size_t>(std::count_if(cells.begin(), cells.end(), isPrivate));
    for (auto cell = cells.begin(); cell != cells.end() && privateRows > kKeptPrivateRows;) {
        if (isPrivate(*cell)) {
            cell = cells.erase(cell);
            --privateRows;
        } else {
            ++cell;
        }
    }
}

ChatViewTable::Cells& ChatViewTable::getCellArray() {
    // Never destroyed: a chat window that closes as the process ends, after the statics made later than it have gone,
    // still walks the rows.
    static auto* cells = new Cells;
    return *cells;
}

void ChatViewTable::keepRowsOfAccount(int accountsForgotten) {
    static int rowsMadeAfter = 0;
    if (std::exchange(rowsMadeAfter, accountsForgotten) != accountsForgotten) {
        getCellArray().clear();
    }
}

bool ChatViewTable::messageFilter(const cd::ChatMessage& message) const {
    // Market, abuse and global lines belong to no tab, not even while no tab is chosen.
    const int tab = ChatView::tabOfRecipientType(message.recipienttype());
    return tab != ChatView::kNoTab && tab == currentTab_;
}

std::vector<ChatViewTableCell*> ChatViewTable::shownCells() const {
    std::vector<ChatViewTableCell*> shown;
    for (const auto& cell : getCellArray()) {
        if (messageFilter(cell->getMessage())) {
            shown.push_back(cell.get());
        }
    }
    return shown;
}

void ChatViewTable::addCell(ChatViewTableCell* cell) {
    Cells& cells = getCellArray();
    const int64_t time = cell->getMessage().posttimems();
    const auto at = std::find_if(cells.begin(), cells.end(), [&](const engine::Ref<ChatViewTableCell>& other) {
        return other->getMessage().posttimems() <= time;
    });
    cells.emplace(at, cell);
    if (tableView_) {
        reloadKeepingView(tableView_->container()->contentSize().height, tableView_->contentOffset().y, true);
    }
}

void ChatViewTable::reloadKeepingView(float heightBefore, float offsetBefore, bool added) {
    tableView_->reloadData();
    const float view = tableView_->viewSize().height;
    const float heightAfter = tableView_->container()->contentSize().height;
    const float rowHeight = cellSizeForTable(tableView_).height;
    if (!added) {
        tableView_->setContentOffset({0, offsetBefore + rowHeight});
    } else if (offsetBefore == 0 || (heightBefore < view && heightAfter > view)) {
        tableView_->setContentOffset({0, 0});
    } else if (!(heightBefore < view && heightAfter < view)) {
        tableView_->setContentOffset({0, offsetBefore - rowHeight});
    }
}

ChatViewTableCell* ChatViewTable::getCellById(int64_t id) const {
    for (const auto& cell : getCellArray()) {
        if (cell->getMessage().id() == id) {
            return cell.get();
        }
    }
    return nullptr;
}

ChatViewTableCell* ChatViewTable::getCellByReqNum(int requestNumber) const {
    for (const auto& cell : getCellArray()) {
        if (cell->getReqNum() == requestNumber) {
            return cell.get();
        }
    }
    return nullptr;
}

void ChatViewTable::removeCell(ChatViewTableCell* cell) {
    Cells& cells = getCellArray();
    const auto found = std::find(cells.begin(), cells.end(), cell);
    if (!tableView_ || found == cells.end()) {
        return;
    }
    const float offset = tableView_->contentOffset().y;
    cells.erase(found);
    reloadKeepingView(0, offset, false);
}

void ChatViewTable::removeCellByReqNum(int requestNumber) {
    if (ChatViewTableCell* cell = getCellByReqNum(requestNumber)) {
        removeCell(cell);
    }
}

void ChatViewTable::clearTable() {
    getCellArray().clear();
}

void ChatViewTable::updateTable() {
    if (!tableView_) {
        if (getCellArray().empty()) {
            return;
        }
        tableView_ = engine::create<BottomAlignedTableView>(contentSize());
        tableView_->setDataSource(this);
        tableView_->setDirection(engine::ScrollDirection::Vertical);
        tableView_->setPosition({0, 0});
        tableView_->setAnchor({0, 0});
        tableView_->setDelegate(this);
        addChild(tableView_);
        tableView_->setTouchEnabled(false);
        tableView_->setTouchMode(engine::TouchMode::OneByOne);
        tableView_->setTouchPriority(kTouchPriority);
        tableView_->setTouchEnabled(true);
    }
    tableView_->reloadData();
    // Row 0 lies at the bottom, so the largest offset would show the oldest; the newest shows at offset 0.
    tableView_->setContentOffset({0, 0});
}

void ChatViewTable::reloadRows() {
    if (!tableView_) {
        return;
    }
    // A plain reload would lift a short chat to the top of the list, away from the input.
    tableView_->reloadDataKeepingOffset();
}

void ChatViewTable::setViewSize(engine::Size size) {
    setContentSize(size);
    if (tableView_) {
        tableView_->setViewSize(size);
    }
}

size_t ChatViewTable::numberOfCellsInTableView(engine::TableView*) {
    return shownCells().size();
}

engine::TableCell* ChatViewTable::tableCellAtIndex(engine::TableView*, size_t index) {
    const std::vector<ChatViewTableCell*> shown = shownCells();
    return index < shown.size() ? shown[index] : nullptr;
}

engine::Size ChatViewTable::tableCellSizeForIndex(engine::TableView*, size_t index) {
    const std::vector<ChatViewTableCell*> shown = shownCells();
    if (index < shown.size()) {
        return shown[index]->getCellSize();
    }
    return {scaled(kDefaultRowSize.width), scaled(kDefaultRowSize.height)};
}
