/*
 * Runs the window of one cave: its rooms in rows of three, a help page, the daily count and the
 * way into a room. setLocation finds the cave type, and loadDetails builds the rows and shows the
 * current page. A pressed cell comes to onCellPress, which offers a refresh, names a missing buff,
 * or gets the room's army from the country's cache or the server; openRoomCallback_ runs once
 * caveArmy_ is set. Server time drives the countdown and the daily reset. close and the destructor
 * end the subscriptions made in onLayoutLoaded.
 */
#include "screens/cave/CaveView.h"

#include <algorithm>
#include <set>
#include <vector>

#include "army_command.pb.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/command/MapCommands.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/map/MapJar.h"
#include "logic/model/stat/Bufs.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/cave/CaveRoomCell.h"
#include "screens/cave/CaveViewTable.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/description/BaseDescriptionTable.h"

namespace {

constexpr TextId kRefreshText{1587421};
constexpr TextId kResetLabel{1594456};
constexpr TextId kLeftFormat{1594453};
constexpr TextId kBuffTitle{1694298};
constexpr TextId kOkText{40175125};
// One before the first cell's priority, so the refresh button is asked for a touch before the
// rooms.
constexpr int kRefreshPriority = kFirstTouchPriority + 79;
constexpr int kFirstCellIndex = 80;
constexpr size_t kRoomsPerRow = 3;
constexpr int64_t kDayMs = 86'400'000;
// Five minutes; used on every server type but production.
constexpr int64_t kTestDayMs = 300'000;

struct HelpRow {
    TextId header;
    TextId message;
    const char* icon;
};

constexpr HelpRow kHelpRows[] = {
    {TextId{40196656}, TextId{40196660}, "icon_cave_esens.png"},
    {TextId{40196650}, TextId{40196653}, "icon_cave_mobs.png"},
    {TextId{40196644}, TextId{40196647}, "icon_cave_map.png"},
};

// Either room can be entered only while the buff is active; otherwise a press shows the text.
struct BuffRoom {
    int64_t firstRoom;
    int64_t secondRoom;
    int64_t buff;
    TextId text;
};

constexpr BuffRoom kBuffRooms[] = {
    {40555901, 40555902, 40555893, TextId{40555913}},
    {42066538, 42066539, 42066528, TextId{42066545}},
};

int maxDailyCaves() {
    const Building* hall = Client::sharedInstance()->getCurCity()->getHall();
    return hall ? static_cast<int>(hall->getStat(pb::statvalue::MAX_DAILY_CAVES)) : 0;
}

const go::DailyCaves& dailyCaves() {
    return Client::sharedInstance()->getCountry()->getDailyCaves();
}

bool buffActive(int64_t buffId) {
    const auto buffs = Client::sharedInstance()->getBufs()->getActiveBufs();
    return std::ranges::any_of(buffs, [buffId](const auto& buff) { return buff && buff->getId() == buffId; });
}

}  // namespace

CaveView* CaveView::LOAD() {
    return loadLayout<CaveView>("CaveView");
}

CaveView::~CaveView() {
    // Without this both would go on calling a destroyed view when close has not run.
    Client::sharedInstance()->getProcessCenter()->removeListner(this);
    Router::sharedInstance()->removeListener(this);
}

void CaveView::bind(engine::Binder& layout) {
    layout.member("midLayer", midLayer_);
    layout.member("labelTotal", labelTotal_);
    layout.member("labelTotal2", labelTotal2_);
    layout.member("labelTotalTime", labelTotalTime_);
    layout.member("refreshButton", refreshButton_);
    layout.member("tableLayer", tableLayer_);
    layout.member("descriptionTable", descriptionTable_);
    layout.selector("onCloseButtonPress", &CaveView::onCloseButtonPress);
    layout.selector("onRefreshButtonPress", &CaveView::onRefreshButtonPress);
    layout.selector("swithTab", &CaveView::onTabButtonPress);
}

void CaveView::onLayoutLoaded() {
    refreshButton_->setTouchPriority(kRefreshPriority);
    refreshButton_->setTitle(locString(kRefreshText));
    refreshButton_->setTitleFont(fonts::kLargeShadow);
    descriptionTable_->setVisible(false);
    labelTotal2_->setText(locString(kResetLabel));
    // The width is that of the text just set, so this must follow setText.
    labelTotalTime_->setPositionX(labelTotal2_->position().x + labelTotal2_->contentSize().width / 2);

    Client::sharedInstance()->getProcessCenter()->addListner(this, ProcessCenter::EVERY_UPDATE);
    setMessageFilter(true);
    Router::sharedInstance()->addListener(this);
    setSelector(proto::ResetDailyCaves, &CaveView::onResetDailyCaves);
    setSelector(proto::GetCaveArmy, &CaveView::onGetCaveArmy);

    for (const HelpRow& row : kHelpRows) {
        descriptionTable_->addCellModel(locString(row.header), locString(row.message), row.icon);
    }
    descriptionTable_->updateTable();
    switchTab(kRooms);
}

void CaveView::setLocation(int64_t locationId) {
    locationId_ = locationId;
    const StaticData& data = StaticData::current();
    const auto& locations = Client::sharedInstance()->getMapJar()->getLocations();
    // The chain goes from location to camp type to cave type. A missing link leaves the later
    // values as they were, and the details are loaded all the same.
    if (const auto found = locations.find(locationId); found != locations.end()) {
        if (const go::TowerType* camp = StaticData::find(data.getCampTypeMap(), found->second.citytypeid())) {
            towerType_ = *camp;
            if (const go::CaveType* cave = StaticData::find(data.getCaveTypeMap(), camp->cavetypeid())) {
                caveType_ = *cave;
            }
        }
    }
    loadDetails();
}

void CaveView::onTabButtonPress(engine::Object* sender) {
    switchTab(engine::unbox<int>(sender));
    loadDetails();
}

void CaveView::makeRows() {
    std::vector<const go::CaveRoom*> rooms;
    std::set<double> orders;
    for (const go::CaveRoom& room : caveType_.rooms()) {
        // Rooms that share an order number are shown once, the first in the list winning. The
        // hidden test comes first so that a hidden room does not take the number from a visible
        // one.
        if (!(room.has_hidden() && room.hidden()) && orders.insert(room.order()).second) {
            rooms.push_back(&room);
        }
    }
    std::ranges::stable_sort(rooms, {}, [](const go::CaveRoom* room) { return room->order(); });
    int made = 0;
    for (size_t first = 0; first < rooms.size(); first += kRoomsPerRow) {
        CaveViewTableCell* row = CaveViewTableCell::Load();
        engine::Layer* layer = row->getRoomLayer();
        const float width = layer->contentSize().width;
        // Centre of the first third: a layer 300 wide puts its cells at 50, 150 and 250.
        float x = width / 3 - width / 6;
        const size_t last = std::min(first + kRoomsPerRow, rooms.size());
        for (size_t index = first; index < last; ++index) {
            // The count runs on across the rows, so touch priorities follow the reading order
            // until CaveRoomCell::Load caps them at index 99, the twentieth cell.
            CaveRoomCell* cell = CaveRoomCell::Load(kFirstCellIndex + made++);
            cell->setCaveRoomType(*rooms[index]);
            // The handler holds a plain pointer to this view, so the view must live as long as its
            // cells can be pressed.
            cell->setPressHandler([this](CaveRoomCell* pressed) { onCellPress(pressed); });
            cell->setPosition({x - cell->contentSize().width / 2, 0});
            layer->addChild(cell);
            x += width / 3;
        }
        // A last row of two rooms narrows a layer of 300 to 200.
        layer->setContentSize({width / 3 * static_cast<float>(last - first), layer->contentSize().height});
        tableLayer_->addCell(row);
    }
}

void CaveView::loadDetails() {
    bool restore = false;
    const bool rooms = page_ == kRooms;
    midLayer_->setVisible(rooms);
    tableLayer_->setVisible(rooms);
    descriptionTable_->setVisible(!rooms);
    // Rows are built only while the table is empty, so a return from the help page reuses them,
    // and the saved offset is applied only after a build.
    if (rooms && tableLayer_->getCellArray().empty()) {
        makeRows();
        restore = needOffset_;
    }
    tableLayer_->updateTable();
    // The offset is clamped to the content, so it can be set only after updateTable has taken in
    // the rows.
    if (restore && tableLayer_->getTableView()) {
        tableLayer_->getTableView()->setContentOffsetClamped(startOffset_);
    }
    updateTotalCount();
}

void CaveView::updateTotalCount() {
    const int most = maxDailyCaves();
    labelTotal_->setText(formatText(locString(kLeftFormat), most - dailyCaves().caves(), most));
    // With every cave left a renewal would be paid for nothing.
    GraphicUtils::setEnableButton(refreshButton_, dailyCaves().caves() > 0);
}

engine::Point CaveView::getContentOffset() const {
    const engine::TableView* table = tableLayer_ ? tableLayer_->getTableView() : nullptr;
    return table ? table->contentOffset() : engine::Point{};
}

void CaveView::onServerTime(int64_t nowMs) {
    const go::DailyCaves& caves = dailyCaves();
    if (caves.refreshedat() < 0) {
        return;
    }
    if (caves.refreshedat() > nowMs) {
        labelTotalTime_->setText(
            GraphicUtils::makeTimeFormatString(saturatedDifference(caves.refreshedat(), nowMs), true, 2, false));
        updateTotalCount();
        return;
    }
    // The time has come, so the view resets the counters itself without waiting for a reply and
    // sets the next reset from now. At nowMs 1,000,000 on a test server that is 1,300,000.
    go::DailyCaves renewed;
    renewed.set_caves(0);
    renewed.set_resetcounter(0);
    const bool production = ApplicationMetrics::getServerTypeEnum() == ApplicationMetrics::ServerProduction;
    renewed.set_refreshedat(saturatedSum(nowMs, production ? kDayMs : kTestDayMs));
    Client::sharedInstance()->getCountry()->setDailyCaves(renewed);
    updateTotalCount();
    // From here on onCellPress passes over the cached armies, which may date from before the
    // reset, and asks the server.
    resetHere_ = true;
}

void CaveView::onCellPress(CaveRoomCell* cell) {
    if (!tableLayer_->isVisible()) {
        return;
    }
    if (maxDailyCaves() == dailyCaves().caves()) {
        refreshCallback_.invoke(this);
        return;
    }
    const go::CaveRoom& room = cell->getRoomType();
    for (const BuffRoom& needs : kBuffRooms) {
        if ((room.id() == needs.firstRoom || room.id() == needs.secondRoom) && !buffActive(needs.buff)) {
            AlertBoxView::showAlert(AlertBox::PIC_ALERT_06, locString(kBuffTitle), locString(needs.text), {},
                                    {AlertBox::button(locString(kOkText), AlertBox::GREEN, 0)});
            return;
        }
    }
    // Kept for onGetCaveArmy, which compares the reply with the cell pressed last.
    selectedCell_ = cell;
    if (!resetHere_) {
        for (const go::CaveArmyGenerated& cached : Client::sharedInstance()->getCountry()->getCaveArmyGeneratedMap()) {
            if (cached.cavetypeid() == caveType_.id() && cached.caveroomid() == room.id()) {
                caveArmy_ = cached.army();
                openRoomCallback_.invoke(this);
                return;
            }
        }
    }
    if (waiting_) {
        return;
    }
    // Set before sending, because onGetCaveArmy ignores a reply that comes while it is false. It
    // also keeps a second request from going out.
    waiting_ = true;
    gameCommand::GetCaveArmy::create(caveType_.id(), room.id())->execute(false);
}

void CaveView::onGetCaveArmy(const GameServer::rttiMsg& envelope) {
    if (!waiting_) {
        return;
    }
    // Cleared before the checks, so a failed reply does not block the next press.
    waiting_ = false;
    const auto* reply = envelope.as<proto::GetCaveArmy_out>();
    if (envelope.requestNumber < 1 || !reply || reply->code() != cm::OK || !selectedCell_) {
        return;
    }
    // Another room may have been pressed while the request was out; the reply for the earlier one
    // is dropped rather than opened under the wrong cell.
    if (reply->indata().cavetypeid() != caveType_.id() ||
        reply->indata().caveroomid() != selectedCell_->getRoomType().id()) {
        return;
    }
    caveArmy_ = reply->army();
    openRoomCallback_.invoke(this);
}

void CaveView::close() {
    for (const auto& row : tableLayer_->getCellArray()) {
        for (const auto& cell : row->getRoomLayer()->children()) {
            if (auto* room = dynamic_cast<CaveRoomCell*>(cell.get())) {
                room->setTouchEnabled(false);
            }
        }
    }
    // Replies and time updates that come after closing no longer reach the view.
    Router::sharedInstance()->removeListener(this);
    Client::sharedInstance()->getProcessCenter()->removeListner(this);
}
