/*
 * Lists the player's items in a multi-column table and counts new items and complete sets for the
 * tabs of the window around it. A tab press sets currentTab_, and loadDetails rebuilds items_ from
 * the inventory; the table then reads items_ through the data source calls. Inventory notices for
 * listed items end in updateTable, which reloads the table at its scroll position, so the list and
 * the table must change together.
 */
#include "screens/inventory/InventoryView.h"

#include <algorithm>
#include <map>

#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/rules/LocString.h"
#include "screens/inventory/InventoryCell.h"
#include "screens/inventory/InventoryInfoView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/window/AdvancedWindow.h"

InventoryView* InventoryView::Load() {
    return loadLayout<InventoryView>("InventoryView");
}

InventoryView::InventoryView() {
    Client::sharedInstance()->getInventory()->addListener(this);
}

// Clearing the list takes the new mark off the items that were on show. The table then has to
// forget this view, because another holder may keep it alive and it would call a destroyed object.
InventoryView::~InventoryView() {
    clearTable();
    if (table_) {
        table_->setDataSource(nullptr);
        table_->setDelegate(nullptr);
    }
    Client::sharedInstance()->getInventory()->removeListener(this);
}

AdvancedWindow* InventoryView::getWindow() const {
    return window_.get();
}

void InventoryView::setWindow(AdvancedWindow* window) {
    window_ = window;
}

void InventoryView::bind(engine::Binder& layout) {
    layout.member("tableLayer", tableLayer_);
    layout.member("labelEmpty", labelEmpty_);
}

void InventoryView::onLayoutLoaded() {
    labelEmpty_->setVisible(false);
    labelEmpty_->setText(locString(kEmptyText));
}

void InventoryView::onTabButtonPress(engine::Object* sender, int) {
    // The open tab is the fallback value, so a sender without a number just reloads the same tab.
    switchTab(engine::unbox<int>(sender, currentTab_));
    loadDetails();
}

void InventoryView::loadDetails() {
    // Has to run before the refill: it takes the new mark off the items listed so far, so an item
    // counts as new until the list that shows it is rebuilt.
    clearTable();
    for (const auto& [id, item] : Client::sharedInstance()->getInventory()->getItems()) {
        // Tab 0 takes the items of all tabs.
        if (item->isShowInventary() && (currentTab_ == 0 || item->getTabId() == currentTab_)) {
            items_.push_back(item);
        }
    }
    std::ranges::sort(items_, std::ranges::greater{}, &InventoryModel::getCreateTime);
    updateTable(false);
}

void InventoryView::clearTable() {
    for (InventoryModel* item : items_) {
        item->setIsNew(false);
    }
    items_.clear();
    Client::sharedInstance()->getInventory()->itemsChanged();
}

void InventoryView::updateTable(bool keepOffset) {
    updateIndicatorInventory();
    labelEmpty_->setVisible(items_.empty());
    // The table is first made for a list that has items; until then an empty bag shows just the
    // label. Once it exists, an emptied list still needs the reload so that the old cells go.
    if (table_) {
        keepOffset ? table_->reloadDataKeepingOffset() : table_->reloadData();
    } else if (!items_.empty()) {
        table_ = MultiColumnTableView::create(this, tableLayer_->contentSize());
        table_->setFillOrder(engine::FillOrder::TopDown);
        table_->setPosition({});
        table_->setAnchor({});
        table_->setDelegate(this);
        table_->setTouchPriority(kTouchPriority);
        tableLayer_->addChild(table_);
    }
}

void InventoryView::updateIndicatorInventory() {
    AdvancedWindow* window = window_.get();
    if (!window) {
        return;
    }
    std::map<int64_t, int> fresh;
    std::map<int64_t, int> complete;
    const auto count = [&](const InventoryModel& item) {
        if (item.getIsNew()) {
            ++fresh[item.getTabId()];
        }
        if (item.isPartsEnought()) {
            ++complete[item.getTabId()];
        }
    };
    for (const auto& [id, item] : Client::sharedInstance()->getInventory()->getItems()) {
        if (item->isShowInventary()) {
            count(*item);
        }
    }
    // The open tab is counted from items_ instead of the whole bag. Without the reset its items
    // would count twice, 3 new ones giving 6. The zero entry also makes sure that this tab's badge
    // is written when nothing in it is new or complete.
    if (currentTab_ != 0) {
        fresh[currentTab_] = 0;
        complete[currentTab_] = 0;
        for (const InventoryModel* item : items_) {
            count(*item);
        }
    }
    for (const auto& [tab, number] : fresh) {
        window->setCountFotTab(static_cast<int>(tab), number);
    }
    for (const auto& [tab, number] : complete) {
        window->setCountOrangeFotTab(static_cast<int>(tab), number);
    }
}

void InventoryView::doHighlightItem(int64_t itemTypeId) {
    const auto found = std::ranges::find(items_, itemTypeId, &InventoryModel::getTypeId);
    if (found == items_.end() || !table_) {
        AlertBoxView::showAlert(AlertBox::PIC_ALERT_01, locString(kNotFoundTitle), locString(kNotFoundText), {},
                                {AlertBox::button(locString(kOkText), AlertBox::GREEN, 0)});
        return;
    }
    // The division is in floating point: index 20 gives 20 / 5 - 2 = 2, so the offset moves two
    // cell sides from the minimum, and index 12 gives 0.4. The first items give a negative row,
    // which the clamped setter has to handle.
    const double row = static_cast<double>(found - items_.begin()) / 5 - 2;
    const engine::Point start = table_->minContentOffset();
    table_->setBounces(false);
    table_->setContentOffsetClamped({start.x, start.y + static_cast<float>(scaled(kCellSide) * row)});
    table_->setBounces(true);
}

engine::Size InventoryView::cellSizeForTable(engine::TableView*) {
    return {scaled(kCellSide), scaled(kCellSide)};
}

engine::TableCell* InventoryView::tableCellAtIndex(engine::TableView* table, size_t index) {
    auto* cell = table->dequeueCell<InventoryCell>();
    if (!cell) {
        cell = InventoryCell::Load();
    }
    if (index >= items_.size()) {
        return cell;
    }
    InventoryModel* item = items_[index];
    cell->setModel(item, item->getTypeId() == highlightedItem_);
    if (item->getTypeId() == itemToOpenInfo_) {
        // Reset before the info window opens, so that later reloads of this cell do not open it
        // again.
        itemToOpenInfo_ = 0;
        tableCellTouched(table, cell);
    }
    return cell;
}

void InventoryView::tableCellTouched(engine::TableView*, engine::TableCell* cell) {
    auto* itemCell = dynamic_cast<InventoryCell*>(cell);
    // A cell can be without an item, as tableCellAtIndex returns one unfilled for an index past
    // the list.
    if (!itemCell || !itemCell->getModel()) {
        return;
    }
    if (InventoryInfoView* info = InventoryInfoView::Load()) {
        info->setModel(itemCell->getModel());
    }
}

bool InventoryView::isListed(const InventoryModel* item) const {
    return std::ranges::find(items_, item) != items_.end();
}

void InventoryView::onAddItem(InventoryModel* item) {
    if (currentTab_ == 0 || item->getTabId() == currentTab_) {
        items_.push_back(item);
        updateTable(true);
    }
}

void InventoryView::onRemoveItem(InventoryModel* item) {
    // Searches by pointer and whatever the tab, since items_ must not keep a pointer to an item
    // that the inventory lets go.
    if (const auto found = std::ranges::find(items_, item); found != items_.end()) {
        items_.erase(found);
        updateTable(true);
    }
}

void InventoryView::onChangeItem(InventoryModel* item) {
    // A change to an item outside the list causes no reload.
    if (isListed(item)) {
        updateTable(true);
    }
}
