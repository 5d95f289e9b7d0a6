/*
 * Fills the altar window and follows the craft that runs in it. A chosen tab or recipe leads to
 * loadDetails, which finds the running craft, gathers and sorts the recipes of the group and
 * reloads the table; the table then asks tableCellAtIndex for its cells. The active recipe's id,
 * state, finish time and cell are shared: loadDetails sets them up, the cell callback applies
 * them, and updateByServerTime counts down and marks the craft finished. Presses come back from
 * the cells through the handlers, which the owner sets with setHandlers, or which openWindow
 * points at the view's own command senders.
 */
#include "screens/altar/AltarView.h"

#include <algorithm>
#include <set>

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/text/Label.h"
#include "logic/command/CityCommands.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/CampStructWrapper.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/model/stat/StatModifier.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/Modifier.h"
#include "screens/altar/AltarViewTableCell.h"
#include "screens/speedup/SpeedupView.h"
#include "screens/startup/LoadingView.h"
#include "screens/tutorial/GuideController.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/progress/TimeLayer.h"
#include "ui/widget/text/TextColors.h"
#include "ui/widget/window/TextureTabWindow.h"
#include "ui/widget/window/TextureWindow.h"
#include "ui/window/root/WindowController.h"

namespace {

using pb::process::PRODUCING;
using pb::process::TO_CRAFT;

// cellSizeForTable gives the table this size and setTableOffset multiplies by its height, so
// scrolling to a recipe depends on both using the same value.
constexpr engine::Size kCellSize{360, 235};
/// How far the receipts' list stands inside its well.
constexpr float kWellRim = 6;
// The factor 0.5 in setTableOffset stands for these two columns, so the two have to change
// together.
constexpr int kColumns = 2;
constexpr int kSpeedupPriority = kFirstTouchPriority + 89;
constexpr int kMinCraftSpeedUpPriceKey = 74;
constexpr TextId kHeldText{40147403};
constexpr TextId kVampireTitle{40152572};
constexpr TextId kVampireResourceText{40152575};
constexpr TextId kVampireOtherText{40327834};
constexpr TextId kToVampireText{40147970};  // "Free"
constexpr TextId kCollectText{11030};
constexpr TextId kCancelText{11010};
constexpr const char* kHeaderFont = "Tahoma36Bold.fnt";
// No branch of alertHandler tests this tag, so the cancel button leaves the craft uncollected.
constexpr int kCloseTag = 100;

struct GroupTab {
    int group;
    const char* icon;
    int64_t title;
};
// A group that is not listed here gets no tab from initTabs, though loadDetails can still list its
// recipes.
constexpr GroupTab kGroupTabs[] = {
    {1, "icon_tab_creatures.png", 20006246}, {2, "icon_tab_buildings.png", 20006249},
    {3, "icon_tab_draconit.png", 1594472},   {4, "icon_tab_gold.png", 1594465},
    {5, "icon_tab_wood.png", 1594469},       {6, "icon_tab_gift.png", 40312747},
    {7, "icon_tab_sund.png", 40327801},      {8, "", 0},
    {11, "icon_tab_sund.png", 42111675},     {12, "icon_tab_sund.png", 42111678},
    {13, "icon_tab_sund.png", 42111681},
};

// Null for a group without an entry, which callers must check.
const GroupTab* tabOf(int group) {
    for (const GroupTab& tab : kGroupTabs) {
        if (tab.group == group) {
            return &tab;
        }
    }
    return nullptr;
}

// Both conditions count: the producing bit must be set and the output must be a craft. loadDetails
// uses this test twice, to choose the tab to open and to find the active recipe.
bool isCraft(const pb::process::Process& process) {
    return (process.buildingstate() & PRODUCING) != 0 && process.processoutput() == TO_CRAFT;
}

// An id of 0 stands for no text and gives an empty string without a lookup.
std::string titleOf(int64_t id) {
    return id == 0 ? std::string() : locString(TextId{id});
}

}  // namespace

AltarView* AltarView::Load() {
    return loadLayout<AltarView>("AltarView");
}

// The view listens to the city and blocks touches to the windows for as long as it exists. The
// destructor undoes both, so the two have to stay paired.
AltarView::AltarView() {
    Client::sharedInstance()->addCityListner(this);
    Game::getWindowController()->touchDisableWindows();
}

// The alerts go first, because their answers call back into this view. Removing the listener keeps
// Client from holding a pointer to a destroyed view.
AltarView::~AltarView() {
    closeAlerts();
    Client::sharedInstance()->removeCityListner(this);
    Game::getWindowController()->touchEnableTopWindow();
}

void AltarView::bind(engine::Binder& layout) {
    layout.member("textureTabWindow", textureTabWindow_);
    layout.member("well", well_);
    layout.member("tableLayer", tableLayer_);
    layout.member("layerHeader", layerHeader_);
    layout.member("labelHeader", labelHeader_);
    layout.member("timeLayerHeader", timeLayerHeader_);
    layout.selector("onSpeedUpButtonPress", &AltarView::onSpeedUpButtonPress);
    layout.selector("onCollectButtonPress", &AltarView::onCollectButtonPress);
}

void AltarView::onLayoutLoaded() {
    // The header stays hidden unless setHeaderForTower finds a camp for its id.
    layerHeader_->setVisible(false);
    labelHeader_->setText("");
    textureTabWindow_->tabSelected.connect(this, &AltarView::switchTab);
    textureTabWindow_->getCloseSignal().connect(this, &AltarView::clickClose);
}

void AltarView::setHandlers(CraftHandler craft, CellHandler speedUp, CellHandler collect) {
    craftHandler_ = std::move(craft);
    speedUpHandler_ = std::move(speedUp);
    collectHandler_ = std::move(collect);
}

MultiColumnTableView* AltarView::getTableView() const {
    return table_;
}

// An id of 0 or less falls back to the city that is current when the command is sent, not when the
// window was opened.
int AltarView::commandCityId() const {
    return cityId_ > 0 ? cityId_ : Client::sharedInstance()->getCurCityID();
}

// Setting the altar that is already held changes nothing, so the chosen tab and the scroll
// position stay. Null only clears the altar, after which loadDetails returns at once.
void AltarView::setAltar(Building* altar) {
    if (altar == altar_.get()) {
        return;
    }
    altar_ = altar;
    if (!altar) {
        return;
    }
    initTabs();
    const auto* type = StaticData::find(StaticData::current().getBuildingTypes(), altar->getTypeID());
    textureTabWindow_->getTextureWindow()->setTextHeader(type ? titleOf(type->titleid()) : std::string());
}

// Gathers the groups of the altar's recipes that are not hidden and adds a tab for each that
// kGroupTabs knows. The set drops repeats and sorts: recipes in groups 5, 2 and 5 give tabs 2 and
// 5, in that order, and group 2 is selected.
void AltarView::initTabs() {
    std::set<int> groups;
    for (const auto& [id, receipt] : StaticData::current().getCraftReceiptMap()) {
        if (receipt.altartypeid() == altar_->getTypeID() && !receipt.hidden()) {
            groups.insert(static_cast<int>(receipt.groupid()));
        }
    }
    for (const int group : groups) {
        const GroupTab* tab = tabOf(group);
        bool present = false;
        // The loop ends at the first index without a tab. A group that already has one gets no
        // second tab when this runs again.
        for (uint16_t index = 0; textureTabWindow_->getTab(index); ++index) {
            present = present || TextureTabWindow::getTabId(textureTabWindow_->getTab(index)) == group;
        }
        if (tab && !present) {
            textureTabWindow_->addTab(static_cast<uint16_t>(group), TextId{tab->title}, tab->icon,
                                      TextureTabWindow::STYLE_SHOP);
        }
    }
    if (!groups.empty()) {
        selectTab(*groups.begin());
    }
}

void AltarView::selectTab(AltarTab tab) {
    // currentTab_ is -1 until a tab is chosen, and the cast would turn -1 into 65535.
    if (tab >= 0) {
        textureTabWindow_->selectTab(static_cast<uint16_t>(tab));
    }
}

void AltarView::hideTabWindow() {
    textureTabWindow_->setVisible(false);
}

// Connected to the tab window's tabSelected signal. Passing 0 to loadDetails names no recipe, so
// the pressed group is shown, except on the first load, which may move to the tab of the running
// craft.
void AltarView::switchTab(unsigned group) {
    currentTab_ = static_cast<int>(group);
    releaseActiveCell();
    loadDetails(0);
}

void AltarView::releaseActiveCell() {
    activeCell_ = nullptr;
}

// Rebuilds everything the table shows: first the tab, then the state of the running craft, then
// the recipe list and the time limit, and last the table itself. The reload must come last because
// tableCellAtIndex reads all of these members.
void AltarView::loadDetails(int64_t receiptId) {
    if (!altar_) {
        return;
    }
    const int64_t altarType = altar_->getTypeID();
    const auto& recipes = StaticData::current().getCraftReceiptMap();
    activeReceiptId_ = 0;
    ftId_.clear();
    guideReceiptId_ = receiptId;
    int64_t target = receiptId;
    if (receiptId == 0 && initialScrollToActive_) {
        // Only the first load without a recipe id jumps to the running craft; later tab presses
        // stay on the pressed group. The flag is cleared before selectTab is called, as that can
        // lead back here through switchTab.
        initialScrollToActive_ = false;
        if (altar_->getState() & PRODUCING) {
            for (const auto& [key, process] : altar_->getProcesses()) {
                if (isCraft(process)) {
                    target = process.spec();
                }
            }
        }
    }
    if (target != 0) {
        // A recipe that is unknown or belongs to another altar type does not change the tab.
        if (const auto* recipe = StaticData::find(recipes, target); recipe && recipe->altartypeid() == altarType) {
            currentTab_ = static_cast<int>(recipe->groupid());
            if (textureTabWindow_->getSelectTabId() != currentTab_) {
                selectTab(currentTab_);
            }
            // A group without a tab is shown all the same.
            currentTab_ = static_cast<int>(recipe->groupid());
        }
    }

    // The finish time stays 0 unless a craft is still running, and 0 tells updateByServerTime that
    // there is nothing to count.
    activeFinishMs_ = 0;
    activeState_ = AltarViewTableCell::READY;
    // The old cell goes back to READY and is let go before the reload, since the craft may have
    // ended or moved to another recipe. tableCellAtIndex picks the active cell anew.
    if (activeCell_) {
        activeCell_->swithTo(AltarViewTableCell::READY);
        releaseActiveCell();
    }
    if (altar_->getState() & PRODUCING) {
        const pb::process::Process* craft = nullptr;
        for (const auto& [key, process] : altar_->getProcesses()) {
            if (isCraft(process)) {
                craft = &process;
                ftId_ = process.ftid();
            }
        }
        if (craft && craft->spec() != 0) {
            activeReceiptId_ = craft->spec();
            // At least one millisecond must be left: with a finish time of 10000, a clock at 9999
            // gives 1 and the craft is still running, while a clock at 10000 gives 0 and it can be
            // collected.
            if (saturatedDifference(craft->finishtimems(), ProcessCenter::now()) >= 1) {
                activeFinishMs_ = craft->finishtimems();
                activeStartMs_ = craft->starttimems();
                activeState_ = AltarViewTableCell::CRAFTING;
            } else {
                activeState_ = AltarViewTableCell::FINISHED;
            }
        }
    }

    receipts_.clear();
    for (const auto& [id, recipe] : recipes) {
        // A hidden recipe is still listed while it is the active one; without its cell the craft
        // could be neither speeded up nor collected.
        if (recipe.groupid() == currentTab_ && recipe.altartypeid() == altarType &&
            (!recipe.hidden() || recipe.id() == activeReceiptId_)) {
            receipts_.push_back(recipe);
        }
    }
    // Recipes with equal sorters keep the order of the recipe map, so they don't swap places
    // between reloads.
    std::stable_sort(receipts_.begin(), receipts_.end(), sortReciepts);

    if (const StatModifier* modifier = altar_->getLevelModifier()) {
        if (const pb::statvalue::LevelStep* step = modifier->getLevelStep()) {
            for (const auto& stat : step->stats()) {
                if (stat.statname() == pb::statvalue::MAX_CRAFT_TIME_SEC) {
                    maxCraftTimeSec_ = static_cast<int64_t>(StatsHelper::calculateStat(stat));
                }
            }
        }
    }
    // A change of tab reloads plainly; the same tab, for example after a process changed, keeps
    // its scroll position.
    updateTable(currentTab_ != lastTab_);
    if (target != 0) {
        setTableOffset(target);
    }
    lastTab_ = currentTab_;
    // Only cells made during this load may get the guide arrow. Clearing the id keeps later
    // scrolling from adding more.
    guideReceiptId_ = 0;
}

// Makes the table when there are first recipes to show and reloads it after that. The table takes
// the size that tableLayer_ has at creation, so code that resizes the layer drops the table and
// calls this again, as setHeaderForTower and fitWellTo do.
void AltarView::updateTable(bool plainReload) {
    if (!table_) {
        if (receipts_.empty()) {
            return;
        }
        table_ = MultiColumnTableView::create(this, tableLayer_->contentSize());
        table_->setSpreadsOverView(spreadsOverWell_);
        table_->setColCount(kColumns);
        table_->setDirection(engine::ScrollDirection::Vertical);
        table_->setFillOrder(engine::FillOrder::TopDown);
        table_->setAnchor({0.5f, 0.5f});
        table_->setIgnoresAnchor(false);
        table_->setPosition(tableLayer_->contentSize().center());
        table_->setDelegate(this);
        table_->setTouchEnabled(false);
        table_->setTouchPriority(kTableTouchPriority);
        table_->setTouchEnabled(true);
        tableLayer_->addChild(table_);
        return;
    }
    if (plainReload) {
        table_->reloadData();
        return;
    }
    table_->reloadDataKeepingOffset();
}

// Makes or reuses a cell, draws the recipe in it and then lays the state of the running craft over
// it. The order matters: setReceipt puts the cell into READY with a batch of 1, so the active
// state has to come after it.
engine::TableCell* AltarView::tableCellAtIndex(engine::TableView* table, size_t index) {
    if (index >= receipts_.size()) {
        return nullptr;
    }
    // When there is no cell to reuse the cast gives null and a new one is loaded.
    auto* cell = dynamic_cast<AltarViewTableCell*>(table->dequeueCell());
    if (!cell) {
        cell = AltarViewTableCell::Load();
    }
    const go::CraftReceipt& recipe = receipts_[index];
    // A reused cell may have shown the active recipe: its countdown and collect button must not follow it.
    if (cell == activeCell_.get() && recipe.id() != activeReceiptId_) {
        releaseActiveCell();
    }
    cell->setAltarDelegate(this);
    // The limit comes before the redraw, which enables the plus button by it.
    cell->setMaxCraftTime(maxCraftTimeSec_);
    cell->setReceipt(recipe);
    cell->updateView();
    cell->showCounterLayer();
    if (activeReceiptId_ != 0) {
        if (recipe.id() == activeReceiptId_) {
            activeCell_ = cell;
            cell->swithTo(activeState_);
            cell->setFtId(ftId_);
            if (activeState_ == AltarViewTableCell::CRAFTING && activeFinishMs_ != 0) {
                // swithTo has just written a 0 as the time, so the real rest is set now and not
                // only at the next server tick.
                cell->setTime(saturatedDifference(activeFinishMs_, ProcessCenter::now()));
            }
        } else {
            // The altar holds one craft at a time, and a finished one counts until it is
            // collected, so the other recipes can't be started meanwhile.
            cell->showCraftButton(false);
            cell->setFtId("");
        }
    }
    // The arrow points at the speed-up button when the wanted recipe is being crafted, and
    // otherwise at its craft button, if that one can be pressed.
    if (guideReceiptId_ != 0) {
        if (guideReceiptId_ == activeReceiptId_ && activeCell_ &&
            activeCell_->getState() == AltarViewTableCell::CRAFTING) {
            GuideController::sharedInstance()->addArrow(180, activeCell_->getSpeedupButton(), engine::Point{}, true);
        } else if (recipe.id() == guideReceiptId_ && cell->getState() == AltarViewTableCell::READY &&
                   cell->getCraftButton()->isEnabled()) {
            GuideController::sharedInstance()->addArrow(180, cell->getCraftButton(), engine::Point{}, true);
        }
    }
    return cell;
}

engine::Size AltarView::cellSizeForTable(engine::TableView*) {
    return kCellSize;
}

// Scrolls by half a cell height for each recipe before the wanted one, as two share a row: index 4
// moves 4 * 235 * 0.5 = 470, which is two rows. The clamp keeps the list from running past its
// end. Without a table or the recipe nothing moves.
void AltarView::setTableOffset(int64_t receiptId) {
    if (!table_) {
        return;
    }
    const auto found = std::find_if(receipts_.begin(), receipts_.end(),
                                    [&](const go::CraftReceipt& recipe) { return recipe.id() == receiptId; });
    if (found == receipts_.end()) {
        return;
    }
    const auto before = static_cast<float>(found - receipts_.begin());
    const engine::Point offset = table_->contentOffset();
    table_->setContentOffsetClamped({offset.x, offset.y + before * kCellSize.height * 0.5f});
}

// Shows how long the camp is held and makes room for that line above the list. An unknown tower id
// leaves the header hidden and the list as it is. Meant to run once for a view, since each call
// takes the header's height off the list's layer.
void AltarView::setHeaderForTower(int64_t towerId) {
    const auto& camps = Client::sharedInstance()->getCurCity()->getCampList();
    const auto found = camps.find(towerId);
    if (found == camps.end()) {
        return;
    }
    auto camp = engine::makeRef<CampStructWrapper>();
    camp->initWithTower(found->second);
    layerHeader_->setVisible(true);
    timeLayerHeader_->setLabel(locString(kHeldText));
    timeLayerHeader_->setTime(found->second.releaseatms(), TimeLayer::TimeType::Deadline);
    timeLayerHeader_->setFontColor(kBrownText);
    timeLayerHeader_->setFntFile(kHeaderFont);
    const engine::Size size = tableLayer_->contentSize();
    tableLayer_->setContentSize({size.width, size.height - layerHeader_->contentSize().height});
    // The table was made for the old height, so it is dropped and updateTable makes one that fits.
    if (table_) {
        table_->removeFromParent();
        table_ = nullptr;
    }
    updateTable(false);
}

// The list's layer is the box less the rim on each side: a box of 300 by 200 gives a list of 288
// by 188, moved in by 6. The spread flag must be set before updateTable, which hands it to the
// table only on creation.
void AltarView::fitWellTo(const engine::Rect& box) {
    spreadsOverWell_ = true;
    well_->setPreferredSize(box.size);
    well_->setPosition(box.origin);
    tableLayer_->setContentSize({box.size.width - 2 * kWellRim, box.size.height - 2 * kWellRim});
    tableLayer_->setPosition({box.origin.x + kWellRim, box.origin.y + kWellRim});
    if (table_) {
        table_->removeFromParent();
        table_ = nullptr;
    }
    updateTable(false);
}

void AltarView::onCloseButtonPress() {
    closeCallback_.invoke(this);
}

void AltarView::onCloseWindow() {
    removeFromParent();
}

void AltarView::onCraft(const go::CraftReceipt& receipt, int count) {
    craftHandler_(receipt, count);
}

void AltarView::keepAlert(AlertBox* alert) {
    // Entries whose alerts have closed are removed here, so the list doesn't grow with each
    // question. A null alert does only this.
    std::erase_if(alerts_, [](const engine::Weak<AlertBox>& kept) { return kept.get() == nullptr; });
    if (alert) {
        alerts_.emplace_back(alert);
    }
}

// Leaving the scene can come before destruction while a reference is still held, so the alerts are
// closed here as well as in the destructor. The second call finds an empty list.
void AltarView::onExit() {
    closeAlerts();
    Layer::onExit();
}

void AltarView::closeAlerts() {
    // The list is emptied before the walk, so a callback that reaches keepAlert or closeAlerts
    // while an alert is removed can't disturb the loop.
    for (const engine::Weak<AlertBox>& kept : std::exchange(alerts_, {})) {
        if (AlertBox* alert = kept.get()) {
            alert->removeAlert();
        }
    }
}

void AltarView::onSpeedUp(AltarViewTableCell* cell) {
    if (cell) {
        speedUpHandler_(cell);
    }
}

void AltarView::onCollect(AltarViewTableCell* cell) {
    if (cell) {
        collectHandler_(cell);
    }
}

// With no active cell the null is stopped in onSpeedUp; onCollect does the same for the collect
// button.
void AltarView::onSpeedUpButtonPress() {
    onSpeedUp(activeCell_);
}

void AltarView::onCollectButtonPress() {
    onCollect(activeCell_);
}

void AltarView::onChangeProcesses(Building* building) {
    // Buildings are compared by id, so a different object for the same building also refreshes the
    // window.
    if (building && altar_ && building->getID() == altar_->getID()) {
        loadDetails(0);
    }
}

// Moves the countdown on with the server's clock. With no active cell nothing changes here:
// activeState_ stays CRAFTING, and the first tick after the recipe's cell is drawn turns it to
// FINISHED.
void AltarView::updateByServerTime(int64_t nowMs) {
    if (activeFinishMs_ == 0) {
        return;
    }
    const int64_t remaining = saturatedDifference(activeFinishMs_, nowMs);
    if (remaining <= 0 && activeCell_) {
        activeState_ = AltarViewTableCell::FINISHED;
        activeCell_->swithTo(AltarViewTableCell::FINISHED);
    } else if (activeCell_) {
        activeCell_->setTime(remaining);
    }
}

// Builds a camp's window that needs no owner. The header is set before the window is shown, so the
// list already has its shorter height, and loadDetails comes last to scroll to the recipe in the
// finished layout. The tower's id also serves as the city id of the commands.
AltarView* AltarView::openWindow(Building* building, CampStructWrapper* camp, int64_t towerId, int64_t receiptId) {
    AltarView* view = Load();
    view->setAltar(building);
    view->setHeaderForTower(towerId);
    view->camp_ = camp;
    view->cityId_ = static_cast<int>(towerId);
    view->setHandlers({view, &AltarView::onCraftPress}, {view, &AltarView::onSpeedUpPress},
                      {view, &AltarView::onCollectPress});
    view->setCloseCallback(engine::Invocation(view, &AltarView::onCloseWindow));
    view->setIgnoresAnchor(false);
    WindowManagerOld::current().showWindowCenterScreen(view);
    view->loadDetails(receiptId);
    return view;
}

void AltarView::onCraftPress(const go::CraftReceipt& receipt, int count) {
    gameCommand::CraftRun::create(commandCityId(), altar_->getID(), receipt.id(), count, 0)->execute(false);
}

// The start and finish times are those loadDetails read from the running craft, so this suits only
// the active cell.
void AltarView::onSpeedUpPress(AltarViewTableCell* cell) {
    SpeedupView::Load(kSpeedupPriority)
        ->setProgressSettings(titleOf(cell->getReceipt().titleid()), altar_->getID(), cm::OT_RECEIT, activeStartMs_,
                              activeFinishMs_, 0,
                              static_cast<int>(StaticData::current().getGlobalIntByKey(kMinCraftSpeedUpPriceKey)));
}

// Only resources get the button that collects anyway; for other products the second button
// cancels, and the craft stays in the altar.
AlertBox* AltarView::askAboutVampire(const go::CraftReceipt& receipt, AlertHandler handler) {
    const bool resource = receipt.type() == cm::OT_RESOURCE;
    return AlertBoxView::showAlert(
        AlertBox::PIC_ALERT_02, locString(kVampireTitle),
        locString(resource ? kVampireResourceText : kVampireOtherText), std::move(handler),
        {AlertBox::button(locString(kToVampireText), AlertBox::GREEN, kToVampireTag),
         resource ? AlertBox::button(locString(kCollectText), AlertBox::BLUE, kCollectAnywayTag)
                  : AlertBox::button(locString(kCancelText), AlertBox::BLUE, kCloseTag)});
}

void AltarView::goToVampire(const CampStructWrapper& camp) {
    LoadingView::showMapAt(camp.getVampireX(), camp.getVampireY());
}

void AltarView::onCollectPress(AltarViewTableCell* cell) {
    // The cell is kept because the alert is answered later, when collect has to know what was
    // pressed.
    collectCell_ = cell;
    if (camp_ && camp_->hasVampire()) {
        keepAlert(askAboutVampire(cell->getReceipt(), {this, &AltarView::alertHandler}));
    } else {
        collect();
    }
}

// Tags other than these two, such as the cancel button's, do nothing.
void AltarView::alertHandler(int tag) {
    if (tag == kToVampireTag && camp_) {
        goToVampire(*camp_);
    } else if (tag == kCollectAnywayTag) {
        collect();
    }
}

void AltarView::collect() {
    // The cell is cleared after the command, so a repeated answer finds null and sends nothing.
    if (!collectCell_) {
        return;
    }
    ftId_ = collectCell_->getFtId();
    gameCommand::CraftCollect::create(commandCityId(), altar_->getID(), ftId_, -1, -1, 0)->execute(false);
    collectCell_ = nullptr;
}
