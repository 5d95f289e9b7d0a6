/*
 * Builds the rows and chest texts of a two-tab window and draws the tab that is selected. Calls
 * from the notification and task centres make the manager rebuild its rows and then tell its
 * observers, and the view answers by clearing both tabs and rendering the selected one from the
 * manager's getters. The manager must therefore have its state ready before it notifies. Presses
 * go the other way, from the view's buttons to the manager, which closes the window by changing
 * the window model.
 */
#include "screens/notice/NotificationWindow.h"

#include <algorithm>

#include "engine/text/Label.h"
#include "logic/command/ProgressCommands.h"
#include "logic/core/StringUtils.h"
#include "logic/core/WeakFunction.h"
#include "logic/model/Client.h"
#include "logic/model/city/StoreRoom.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/LocaleModel.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "logic/rules/LocString.h"
#include "screens/city/HudClearance.h"
#include "screens/city/storage/StorageRoomAlert.h"
#include "screens/hud/HudManager.h"
#include "screens/notice/DailyQuestCell.h"
#include "screens/notice/NotificationCell.h"
#include "screens/shop/ShopInfoView.h"
#include "ui/widget/Metrics.h"
#include "ui/window/ManageableTable.h"
#include "ui/window/TouchPriorities.h"
#include "ui/window/button/IconButton.h"
#include "ui/window/frame/WindowBasisLayer.h"
#include "ui/window/frame/WindowBasisManager.h"
#include "ui/window/root/ViewModel.h"

namespace {

constexpr char kTabBackground[] = "bg_shop.png";
constexpr TextId kNoticesTab{40169499};       // "Notices"
constexpr TextId kDailyQuestsTab{41978201};   // "Daily tasks"
constexpr TextId kKeyTitle{41991006};         // "Keys:"
constexpr TextId kOpenedChestText{41991574};  // "The chest is open!"
constexpr TextId kChestInfoTitle{41991583};
constexpr TextId kChestInfoText{41991580};
constexpr int kInfoPriority = kFirstTouchPriority + 78;
constexpr int kTablePriority = kFirstTouchPriority + 89;

GameNotificationCenter& notices() {
    return *Client::sharedInstance()->getGameNotificationCenter();
}

TaskCenter& tasks() {
    return *Client::sharedInstance()->getTaskCenter();
}

}  // namespace

// The basis manager is made from model_, because the parameter has already been moved from by
// then.
NotificationWindowManager::NotificationWindowManager(std::shared_ptr<Model> model)
    : model_(std::move(model)),
      windowBasisManager_(std::make_shared<WindowBasisManager>(model_->getWindowModel(), WindowState::NOTIFICATION)) {
    // The tabs are added in the order of the Tab enum, whose values renderSelectedTable compares
    // with the selected index.
    WindowTabPanelManager& tabs = *windowBasisManager_->getTabPanelManager();
    tabs.addTab(kTabBackground, "ico_event.png", kNoticesTab);
    tabs.addTab(kTabBackground, "icon_tab_adventures.png", kDailyQuestsTab);
}

void NotificationWindowManager::refresh() {
    // The notices are not fetched here: the list starts empty and fills through onAdd once
    // activate has registered the listener.
    notices_.clear();
    refreshNotificationCellManagers();
    refreshDailyQuestCellManagers();
}

void NotificationWindowManager::activate() {
    // Listening starts before the marks are cleared, so that notices handed over on registration
    // still carry them.
    tasks().addListener(this);
    notices().addListener(this);
    // The rows keep their marks for this showing; only the centre forgets them.
    notices().clearNewMarks();
    if (const auto hud = Game::getViewModel()->getHudManager()) {
        hud->refreshNotificationButtonManager();
    }
}

void NotificationWindowManager::deactivate() {
    tasks().removeListener(this);
    notices().removeListner(this);
}

void NotificationWindowManager::onAdd(const GameNotification& notice) {
    // Such a notice never becomes a row; the tasks themselves arrive through the TaskListener
    // calls.
    if (notice.type == NT_RANDOM_TASK) {
        return;
    }
    // A notice added again replaces the held one with the same id, so the list never has two rows
    // for it.
    std::erase_if(notices_, [&](const GameNotification& held) { return held.id == notice.id; });
    notices_.push_back(notice);
    refreshNotificationCellManagers();
}

// An update is a removal followed by an addition, so the new sort key takes effect. The rows may
// be rebuilt and the observers told twice, the first time without the notice.
void NotificationWindowManager::onUpdate(const GameNotification& notice) {
    onDelete(notice.id);
    onAdd(notice);
}

void NotificationWindowManager::onDelete(int id) {
    std::erase_if(notices_, [&](const GameNotification& held) { return held.id == id; });
    refreshNotificationCellManagers();
}

// Makes all rows anew, highest sort key first: keys 10, 30, 20 become 30, 20, 10. A row that
// reports itself invisible takes its whole type with it, so of two notices of one type, one
// visible and one not, neither is shown. Their notices leave the list too and come back only
// through another onAdd.
void NotificationWindowManager::refreshNotificationCellManagers() {
    std::sort(notices_.begin(), notices_.end(), [](auto& a, auto& b) { return a.sorter > b.sorter; });
    notificationCellManagers_.clear();
    std::vector<NoticeType> hidden;
    for (const GameNotification& notice : notices_) {
        auto row = std::make_shared<NotificationCellManager>(model_, notice);
        if (row->isVisible()) {
            notificationCellManagers_.push_back(std::move(row));
        } else {
            hidden.push_back(notice.type);
        }
    }
    std::erase_if(notices_, [&](const GameNotification& held) {
        return std::find(hidden.begin(), hidden.end(), held.type) != hidden.end();
    });
    // A visible row may have been stored before a later one of its type turned out hidden, so the
    // finished rows are filtered as well.
    std::erase_if(notificationCellManagers_, [&](const auto& row) {
        return std::find(hidden.begin(), hidden.end(), row->getNotification().type) != hidden.end();
    });
    notifyObservers(&NotificationWindowManagerObserver::processNotificationCellManagersRefresh);
}

void NotificationWindowManager::refreshDailyQuestCellManagers() {
    // These pointers are borrowed from the task centre, which is why the task calls rebuild the
    // rows from its current tasks.
    std::vector<TaskModel*> random;
    for (const auto& [id, task] : tasks().getRandomTasks()) {
        random.push_back(task.get());
    }
    std::sort(random.begin(), random.end(), [](auto* a, auto* b) { return a->getPoints() > b->getPoints(); });
    dailyQuestCellManagers_.clear();
    for (TaskModel* task : random) {
        dailyQuestCellManagers_.push_back(std::make_shared<DailyQuestCellManager>(model_, task));
    }
    // The points may have changed with the tasks: a chest filled in the window can be taken at once.
    refreshChest();
    notifyObservers(&NotificationWindowManagerObserver::processDailyQuestCellManagersRefresh);
}

// The chest counts as open at ten points, or at any count while a drop id is set. With 7 points
// and no drop the text is "7/10"; with 3 points and a drop the chest is open. Only the texts of
// the present state are written, and renderChest reads only those.
void NotificationWindowManager::refreshChest() {
    const LocaleModel& locale = *model_->getLocaleModel();
    const int points = tasks().getPoints();
    chestOpened_ = points >= kChestKeys || tasks().getRandomDropId() != 0;
    if (chestOpened_) {
        openedChest_ = locale.getLocalizedString(kOpenedChestText);
    } else {
        keyTitle_ = locale.getLocalizedString(kKeyTitle);
        keyCount_ = stringFormat("%d/%d", points, kChestKeys);
    }
}

void NotificationWindowManager::handleInfoButtonPress() {
    ShopInfoView::Load(locString(kChestInfoTitle), locString(kChestInfoText), kInfoPriority);
}

void NotificationWindowManager::handleOpenedChestButtonPress() {
    // Mends the chest's gold lost to full stores with no word: as every other collect, it asks first.
    if (!StorageRoomAlert::ask(resourcesOfDrop(tasks().getRandomDropId()),
                               WeakFunction::create(shared_from_this(), &NotificationWindowManager::collectChest),
                               WeakFunction::create(shared_from_this(), &NotificationWindowManager::close))) {
        collectChest();
    }
}

void NotificationWindowManager::collectChest() {
    // The window closes as soon as the command has been issued; its result is not looked at.
    gameCommand::TaskRandomGetChest::create()->execute(false);
    close();
}

void NotificationWindowManager::close() {
    model_->getWindowModel()->removeState(WindowState::NOTIFICATION);
}

NotificationWindow::~NotificationWindow() {
    // The signals hold callbacks that capture this view, so they must be cut even when the view
    // goes while a manager is still assigned.
    disconnect();
}

void NotificationWindow::bind(engine::Binder& layout) {
    layout.member("basisLayer", basisLayer_);
    layout.member("notificationLayer", notificationLayer_);
    layout.member("notificationTableLayer", notificationTableLayer_);
    layout.member("dailyQuestLayer", dailyQuestLayer_);
    layout.member("dailyQuestTableLayer", dailyQuestTableLayer_);
    layout.member("keyLayer", keyLayer_);
    layout.member("keyTitleLabel", keyTitleLabel_);
    layout.member("keyCountLabel", keyCountLabel_);
    layout.member("infoButton", infoButton_);
    layout.member("openedChestButton", openedChestButton_);
    layout.member("closedChestLayer", closedChestLayer_);
    layout.member("openedChestLabel", openedChestLabel_);
}

void NotificationWindow::processManagerAssignment() {
    basisLayer_->setManager(manager_->getWindowBasisManager());
    // The first drawing is done by hand, because the observer calls report only later refreshes.
    renderSelectedTable();
    const auto tabPanel = manager_->getWindowBasisManager()->getTabPanelManager();
    tabPanel->tabChangeSignal.connect(this, [this] { renderSelectedTable(); });
    tabPanel_ = tabPanel;
    observeManager();
    infoButton_->clickSignal.connect(this, [this] { manager_->handleInfoButtonPress(); });
    openedChestButton_->clickSignal.connect(this, [this] { manager_->handleOpenedChestButtonPress(); });
}

// The callbacks that use manager_ are cut before the base class lets go of it. clearWindow can
// come last, as it touches only layers of the layout.
void NotificationWindow::processManagerDeassignment() {
    disconnect();
    ObservingView::processManagerDeassignment();
    clearWindow();
}

// May run twice, on deassignment and again on destruction: the exchange leaves tabPanel_ empty for
// the second time. The lock fails if the panel is already gone, and a null infoButton_ means the
// layout was never bound, so openedChestButton_ is not touched either.
void NotificationWindow::disconnect() {
    if (const auto tabPanel = std::exchange(tabPanel_, {}).lock()) {
        tabPanel->tabChangeSignal.disconnectAll(this);
    }
    if (infoButton_) {
        infoButton_->clickSignal.disconnectAll(this);
        openedChestButton_->clickSignal.disconnectAll(this);
    }
}

void NotificationWindow::renderSelectedTable() {
    // Both tabs are emptied first, so the old table never stays under the new one. An index
    // outside the enum leaves the window blank.
    clearWindow();
    switch (manager_->getWindowBasisManager()->getTabPanelManager()->getSelectedTabIndex()) {
    case NotificationWindowManager::TAB_NOTICES:
        renderNotificationTable();
        break;
    case NotificationWindowManager::TAB_DAILY_QUESTS:
        renderChest();
        renderDailyEventTable();
        break;
    default:
        break;
    }
}

void NotificationWindow::clearWindow() {
    notificationLayer_->setVisible(false);
    notificationTableLayer_->removeAllChildren();
    dailyQuestLayer_->setVisible(false);
    dailyQuestTableLayer_->removeAllChildren();
}

namespace {

// Only the cell type is named by the caller; the manager type follows from the rows. The tab layer
// is shown here because clearWindow has hidden it.
template <class Cell, class Manager>
void fillTable(engine::Layer& tableLayer, engine::Layer& tabLayer, const std::vector<std::shared_ptr<Manager>>& rows) {
    auto* table = ManageableTable<Cell, Manager>::create(tableLayer.contentSize());
    // Filled from the bottom up, as a table is: row 0, the highest sort key or the most points, is the lowest row,
    // and the window opens on the top of the list.
    table->setTouchPriority(kTablePriority);
    table->setCellManagers(rows);
    table->reloadData();
    tableLayer.addChild(table);
    hudClearance::growsIntoRoom(*table);
    tabLayer.setVisible(true);
}

}  // namespace

void NotificationWindow::renderNotificationTable() {
    fillTable<NotificationCell>(*notificationTableLayer_, *notificationLayer_,
                                manager_->getNotificationCellManagerVector());
}

void NotificationWindow::renderDailyEventTable() {
    fillTable<DailyQuestCell>(*dailyQuestTableLayer_, *dailyQuestLayer_, manager_->getDailyQuestCellManagerVector());
}

// The key count with the closed chest and the label with the button exclude each other, so every
// part is set on each call, whichever state was drawn before.
void NotificationWindow::renderChest() {
    const bool opened = manager_->isIsChestOpened();
    keyLayer_->setVisible(!opened);
    closedChestLayer_->setVisible(!opened);
    openedChestLabel_->setVisible(opened);
    openedChestButton_->setVisible(opened);
    if (opened) {
        openedChestLabel_->setText(manager_->getOpenedChestString());
    } else {
        keyTitleLabel_->setText(manager_->getKeyTitleString());
        keyCountLabel_->setText(manager_->getKeyCountString());
    }
}
