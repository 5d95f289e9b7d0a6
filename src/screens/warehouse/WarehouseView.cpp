/*
 * Shows the buildings stored in the current city's warehouse, the actions left and the time until
 * they renew. `Load` builds the layout and then has `loadDetails` fill it for the current tab,
 * reading the counts from the city and the limits from its hall. Taps on cells come to the view
 * first, which either passes them to its owner's handler or, when the actions are used up, treats
 * them as a press on the refresh button. The countdown is rewritten from the server's time.
 */
#include "screens/warehouse/WarehouseView.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"

namespace stat = pb::statvalue;

namespace {

constexpr TextId kEmptyText{10058264};
constexpr TextId kRefreshText{1587421};
constexpr TextId kRenewalText{1594456};
constexpr TextId kActionsText{10058252};
constexpr TextId kCapacityText{10058261};
constexpr int kRefreshButtonPriority = kFirstTouchPriority + 89;
// Stands both for a type of which no building can be created and for a building without the count
// stat.
constexpr int kNoLimit = -1;

City& currentCity() {
    return *Client::sharedInstance()->getCurCity();
}

// The warehouse's limits are stats of the city's hall, so they are asked for at each use rather
// than kept. The city must have a hall.
int hallStat(stat::StatName name) {
    return truncatedTo<int>(currentCity().getHall()->getStat(name));
}

// The limit is a stat of a building, so a temporary one is created just to be asked. It is
// previewed under the current city before the stat is read.
int limitOf(int64_t typeId) {
    Building* probe = Building::create(1, typeId);
    if (!probe) {
        return kNoLimit;
    }
    probe->previewUnder(&currentCity());
    return truncatedTo<int>(probe->getStat(stat::BTCOUNT, kNoLimit));
}

}  // namespace

WarehouseView* WarehouseView::Load() {
    auto* view = loadLayout<WarehouseView>("WarehouseView");
    // Runs once the nodes are bound, but before the caller can set its callbacks, so nothing in
    // the filling may invoke them.
    view->loadDetails();
    return view;
}

void WarehouseView::bind(engine::Binder& layout) {
    layout.member("midLayer", midLayer_);
    layout.member("emptyLayer", emptyLayer_);
    layout.member("emptyLabel", emptyLabel_);
    layout.member("capacityLabel", capacityLabel_);
    layout.member("tableLayer", tableLayer_);
    layout.member("labelTotal", labelTotal_);
    layout.member("labelTotal2", labelTotal2_);
    layout.member("labelTotalTime", labelTotalTime_);
    layout.member("refreshButton", refreshButton_);
    layout.selector("onCloseButtonPress", &WarehouseView::onCloseButtonPress);
    layout.selector("onRefreshButtonPress", &WarehouseView::onRefreshButtonPress);
    layout.selector("swithTab", &WarehouseView::onTabButtonPress);
}

void WarehouseView::onLayoutLoaded() {
    tableLayer_->setCellHandler({this, &WarehouseView::onCellPressed});
    emptyLabel_->setText(locString(kEmptyText));
    refreshButton_->setTitleFont(fonts::kLargeShadow);
    refreshButton_->setTitle(locString(kRefreshText));
    refreshButton_->setTouchPriority(kRefreshButtonPriority);
    labelTotal2_->setText(locString(kRenewalText));
    // Must follow the setting of the text, whose width depends on the language. With the label at
    // x 100 and 60 wide, the time is put at 130.
    labelTotalTime_->setPositionX(labelTotal2_->position().x + labelTotal2_->contentSize().width / 2);

    Client::sharedInstance()->getProcessCenter()->addListner(this, ProcessCenter::EVERY_UPDATE);
    setMessageFilter(true);
    Router::sharedInstance()->addListener(this);
    setSelector(proto::ResetDailyWarehouseActions, &WarehouseView::onResetDailyWarehouseActions);
}

// On the second tab everything toggled here is hidden, and an unknown tab changes nothing. The
// empty notice needs both the stored tab and a warehouse without buildings.
void WarehouseView::loadDetails() {
    if (tab_ != kStoredTab && tab_ != kSecondTab) {
        return;
    }
    const bool stored = tab_ == kStoredTab;
    midLayer_->setVisible(stored);
    tableLayer_->setVisible(stored);
    capacityLabel_->setVisible(stored);
    emptyLayer_->setVisible(stored && currentCity().getWarehouse().buildings().empty());
    if (stored) {
        updateTotalCount();
        fillTable();
    }
}

void WarehouseView::fillTable() {
    // Cells are created only while the table has none; a return to the tab keeps them and just
    // updates the table.
    if (tableLayer_->getCellArray().empty()) {
        for (const go::Building& building : currentCity().getWarehouse().buildings()) {
            WarehouseViewTableCell* cell = WarehouseViewTableCell::LOAD(WarehouseViewTable::kTouchPriority);
            cell->setBuilding(building);
            cell->setItemTypeCount(currentCity().getChildCount(cm::OT_BUILDING, building.buildingtypeid()),
                                   limitOf(building.buildingtypeid()));
            tableLayer_->addCell(cell);
        }
    }
    tableLayer_->updateTable();
}

// The model counts the actions used, while the label shows those left: with a limit of 5 and 2
// used it gets 3 and 5.
void WarehouseView::updateTotalCount() {
    const go::Warehouse& warehouse = currentCity().getWarehouse();
    const int limit = hallStat(stat::MAX_WAREHOUSE_ACTIONS);
    labelTotal_->setText(formatText(locString(kActionsText), limit - warehouse.actions(), limit));
    // With every action left a renewal would be paid for nothing.
    GraphicUtils::setEnableButton(refreshButton_, warehouse.actions() > 0);
    capacityLabel_->setText(
        formatText(locString(kCapacityText), warehouse.buildings_size(), hallStat(stat::WAREHOUSE_CAPACITY)));
}

void WarehouseView::onCloseButtonPress() {
    // The callback may close the window, and the view has to outlive the button press that is
    // still running.
    keepUntilFrameEnd();
    closeCallback_.invoke(this);
}

void WarehouseView::onTabButtonPress(engine::Node* sender) {
    // The button's tag names its tab. The switch comes first because `loadDetails` goes by `tab_`.
    switchTab(sender->tag());
    loadDetails();
}

// Once the used actions equal the hall's limit, say 5 of 5, a tap leads to the renewal and the
// owner's handler is not called.
void WarehouseView::onCellPressed(WarehouseViewTableCell* cell) {
    if (currentCity().getWarehouse().actions() == hallStat(stat::MAX_WAREHOUSE_ACTIONS)) {
        onRefreshButtonPress();
    } else {
        cellHandler_(cell);
    }
}

void WarehouseView::onServerTime(int64_t nowMs) {
    const int64_t renewal = currentCity().getWarehouse().refreshedat();
    // A negative renewal time, or one already reached, leaves the label as it is. With the renewal
    // at 90000 and now at 30000, the text is made from 60000 ms.
    if (renewal >= 0 && renewal > nowMs) {
        labelTotalTime_->setText(
            GraphicUtils::makeTimeFormatString(saturatedDifference(renewal, nowMs), true, 2, false));
    }
}
