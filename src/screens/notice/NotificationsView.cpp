/*
 * Runs the older notices window, which has two lists in one layer with one visible at a time. The
 * notices list copies its rows from the character when it is made, while the task list and the
 * chest panel are refreshed from TaskCenter. Control starts in load, which builds both lists, and
 * then dressWindow adds the tabs and hands over the window, which picks the first tab. From there
 * switchTab is the single point of refresh: tab presses and task events both end in it. Collecting
 * the chest goes through a question about storage before the command is sent.
 */
#include "screens/notice/NotificationsView.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/command/ProgressCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/city/StoreRoom.h"
#include "logic/rules/LocString.h"
#include "screens/city/HudClearance.h"
#include "screens/city/storage/StorageRoomAlert.h"
#include "screens/notice/NotificationCellView.h"
#include "screens/notice/NotificationTroll.h"
#include "screens/notice/NotificationsRandomTable.h"
#include "screens/shop/ShopInfoView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/text/ValueLineCreator.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/widget/window/AdvancedWindowTab.h"

namespace action = engine::action;

namespace {

constexpr TextId kNoticesTab{40169499};
constexpr TextId kTasksTab{41978201};
constexpr TextId kKeysText{41991006};
constexpr TextId kOpenChestText{41991574};
constexpr TextId kChestInfoTitle{41991583};
constexpr TextId kChestInfoText{41991580};
constexpr engine::Color kKeysColor{246, 215, 93};
constexpr float kStepWidth = 30;
constexpr float kEdgeStep = 21;
constexpr float kCoverLift = 5;
// Ties the question put in onCollectButtonPress to the answer read in onStorageAnswer.
constexpr int kCollectAnywayTag = 1;

// Dereferenced without a check, so Client must already have its task center when a view is
// constructed.
TaskCenter& tasks() {
    return *Client::sharedInstance()->getTaskCenter();
}

}  // namespace

// Random tasks are left out because they have a list of their own on the other tab. The rest are
// copied, so the rows keep their order and number even if the character's list changes later.
NotificationsTable* NotificationsTable::create(NotificationTroll* troll, engine::Size size) {
    auto* table = engine::create<NotificationsTable>();
    table->setContentSize(size);
    table->troll_ = troll;
    for (const GameNotification& notice : troll->getNotifs()) {
        if (notice.type != NT_RANDOM_TASK) {
            table->notices_.push_back(notice);
        }
    }
    troll->setTable(table);
    table->table_ = engine::TableView::create(table, size);
    table->table_->setDelegate(table);
    table->table_->setDirection(engine::ScrollDirection::Vertical);
    table->table_->setFillOrder(engine::FillOrder::TopDown);
    table->table_->setTouchPriority(kTouchPriority);
    table->table_->setIgnoresAnchor(false);
    table->table_->setAnchor({0.5f, 0.5f});
    table->table_->setPosition({size.width / 2, size.height / 2});
    table->addChild(table->table_);
    // Comes after the size, direction and fill order are set, so that the first rows are laid out
    // with them.
    table->table_->reloadData();
    hudClearance::growsIntoRoom(*table->table_);
    return table;
}

// The character is held weakly and may be gone first, in which case nothing is reported. The table
// is detached before setViewed, so that call no longer finds a table that is being destroyed.
NotificationsTable::~NotificationsTable() {
    if (NotificationTroll* troll = troll_.get()) {
        troll->setTable(nullptr);
        troll->setViewed();
    }
}

// Redraws the rows from the copied notices_; it does not ask the character for new ones.
void NotificationsTable::reloadData() {
    table_->reloadData();
}

// Looks in the character's current list, not in notices_, so the result can differ from the rows
// shown. Null once the character is gone.
const GameNotification* NotificationsTable::getNotifByType(NoticeType type) const {
    NotificationTroll* troll = troll_.get();
    return troll ? troll->getNotifByType(type) : nullptr;
}

// All rows share this size for the life of the program, so the row's layout must not grow with the
// notice it shows.
engine::Size NotificationsTable::cellSizeForTable(engine::TableView*) {
    // Measured once, from the row's layout.
    static const engine::Size size = NotificationCellView::load()->contentSize();
    return size;
}

engine::TableCell* NotificationsTable::tableCellAtIndex(engine::TableView* table, size_t index) {
    // The cast gives null both when no spare cell is waiting and when the spare is of another
    // kind; either way a new row is loaded. New and reused rows are then filled alike, so nothing
    // of an earlier notice stays.
    auto* row = dynamic_cast<NotificationCellView*>(table->dequeueCell());
    if (!row) {
        row = NotificationCellView::load();
    }
    row->reinitWithNotification(notices_.at(index));
    return row;
}

void NotificationsTable::tableCellTouched(engine::TableView*, engine::TableCell* cell) {
    auto* row = dynamic_cast<NotificationCellView*>(cell);
    NotificationTroll* troll = troll_.get();
    // The hidden list stays in the layer beside the visible one, so a touch counts only while this
    // list is showing.
    if (isVisible() && row && troll) {
        troll->useInvocation(row->getGameNotification().type, nullptr);
    }
}

NotificationsView* NotificationsView::load(NotificationTroll* troll) {
    NotificationsView* view = loadLayout<NotificationsView>("NotificationsView");
    if (view) {
        view->setNotificator(troll);
    }
    return view;
}

// The tabs must be added before setWindow, which at once selects one of them and sets the count on
// the task tab. Both tabs share one invocation, and onTabButtonPress tells them apart by id.
void NotificationsView::dressWindow(AdvancedWindow* window, NotificationsView* content) {
    window->setIgnoresAnchor(false);
    window->setAnchor({0.5f, 0});
    window->setHeaderIcon("icon_up_bella.png");
    const engine::Invocation onTab(content, &NotificationsView::onTabButtonPress, engine::Control::kTouchUpInside);
    window->addTab(onTab, TAB_NOTIFICATIONS, locString(kNoticesTab), "ico_event.png", true);
    window->addTab(onTab, TAB_TASKS, locString(kTasksTab), "icon_tab_adventures.png", true);
    content->setWindow(window);
}

// Every task event calls switchTab with the current tab, which serves as a refresh. The destructor
// has to unregister, or TaskCenter would go on calling a dead view.
NotificationsView::NotificationsView() {
    tasks().addListener(this);
}

NotificationsView::~NotificationsView() {
    tasks().removeListener(this);
}

void NotificationsView::bind(engine::Binder& layout) {
    layout.member("layerTable", layerTable_);
    layout.member("dailyLayer", dailyLayer_);
    layout.member("scaleProgressFill", scaleProgressFill_);
    layout.member("layerChestClosed", layerChestClosed_);
    layout.member("layerChestOpened", layerChestOpened_);
    layout.member("dailyCollectButton", dailyCollectButton_);
    layout.member("dropInfoButton", dropInfoButton_);
    layout.member("scaleProgressEdge", scaleProgressEdge_);
    layout.member("progressNode", progressNode_);
    layout.member("openChestHeader", openChestHeader_);
    layout.member("chestGlowSprite", chestGlowSprite_);
    layout.member("chestCoverSprite", chestCoverSprite_);
    layout.selector("onCollectButtonPress", &NotificationsView::onCollectButtonPress);
    layout.selector("onDropInfoButtonPress", &NotificationsView::onDropInfoButtonPress);
}

void NotificationsView::onLayoutLoaded() {
    // Puts these buttons on a different touch level (79) from the two tables (100).
    dropInfoButton_->setTouchPriority(kButtonPriority);
    dailyCollectButton_->setTouchPriority(kButtonPriority);
    openChestHeader_->setText(locString(kOpenChestText));
}

// Needs the bound layout for its sizes, and must run before switchTab, which uses both tables
// without a null check.
void NotificationsView::setNotificator(NotificationTroll* troll) {
    troll_ = troll;
    const engine::Size size = layerTable_->contentSize();
    notificationsTable_ = NotificationsTable::create(troll, size);
    notificationsTable_->setIgnoresAnchor(false);
    notificationsTable_->setAnchor({0.5f, 0});
    notificationsTable_->setPosition({size.width / 2, 0});
    layerTable_->addChild(notificationsTable_);

    // Shorter than the notices list by the height of the chest panel and set on the bottom edge,
    // so that strip stays free above it: a layer of 600 with a panel of 150 leaves 450 for tasks.
    randomTable_ = NotificationsRandomTable::create({size.width, size.height - dailyLayer_->contentSize().height});
    randomTable_->setIgnoresAnchor(false);
    randomTable_->setAnchor({0.5f, 0});
    randomTable_->setPosition({size.width / 2, 0});
    layerTable_->addChild(randomTable_);

    Client::sharedInstance()->getGameNotificationCenter()->setIsNewFor(NT_RANDOM_TASK, false);
}

void NotificationsView::setWindow(AdvancedWindow* window) {
    NotificationTroll* troll = troll_.get();
    if (!troll) {
        return;
    }
    window_ = window;
    // The task tab opens for a task that became complete, unless newer notices weigh more.
    int highestSorter = 0;
    const GameNotification* newTask = nullptr;
    for (const GameNotification& notice : troll->getNotifs()) {
        if (notice.isNew()) {
            highestSorter = std::max(highestSorter, notice.sorter);
            if (notice.type == NT_RANDOM_TASK) {
                newTask = &notice;
            }
        }
    }
    // A tie goes to the tasks: a new task notice with sorter 5 opens their tab against another new
    // notice of 5, but not against one of 6. Notices already seen carry no weight. The id must
    // still be among the random tasks, since the notice can outlast its task.
    const bool toTasks = newTask && newTask->id != 0 && newTask->sorter >= highestSorter &&
                         tasks().getRandomTasks().contains(newTask->id);
    const Tabs tab = toTasks ? TAB_TASKS : TAB_NOTIFICATIONS;
    window->setTab(tab);
    switchTab(tab);
}

void NotificationsView::onTabButtonPress(engine::Object* sender) {
    const auto* tab = dynamic_cast<const AdvancedWindowTab*>(sender);
    // The sender is either the tab itself or a boxed tab id. Other ids are ignored.
    const int id = tab ? tab->getTabId() : engine::unbox<int>(sender);
    if (id == TAB_NOTIFICATIONS || id == TAB_TASKS) {
        switchTab(static_cast<Tabs>(id));
    }
}

// Null before setWindow has run, or when the window has no such tab.
engine::Node* NotificationsView::getTabButton(Tabs tab) const {
    AdvancedWindowTab* found = window_ ? window_->getTabById(tab) : nullptr;
    return found ? found->getButton() : nullptr;
}

// Safe to repeat for the tab already open, which is how task events refresh it. TAB_NONE hides
// both lists and the panel.
void NotificationsView::switchTab(Tabs tab) {
    tab_ = tab;
    notificationsTable_->setVisible(tab == TAB_NOTIFICATIONS);
    randomTable_->setVisible(tab == TAB_TASKS);
    dailyLayer_->setVisible(tab == TAB_TASKS);
    if (tab == TAB_TASKS) {
        randomTable_->loadDetails();
        updateDailyLayer();
    }
    // The count is renewed on either tab, so it stays right while the notices are showing. With
    // five random tasks of which two are complete, the tab gets 2.
    if (window_) {
        const auto& random = tasks().getRandomTasks();
        const int complete = static_cast<int>(
            std::count_if(random.begin(), random.end(), [](auto& entry) { return entry.second->getComplete(); }));
        window_->setCountFotTab(TAB_TASKS, complete);
    }
}

void NotificationsView::updateDailyLayer() {
    int points = std::min(tasks().getPoints(), kChestKeys);
    // A waiting drop counts as a full chest whatever the points say: 3 points with a drop id show
    // as 10. Without one, 13 points are capped to 10.
    if (tasks().getRandomDropId() != 0) {
        points = kChestKeys;
    }
    const bool open = points >= kChestKeys;
    layerChestClosed_->setVisible(!open);
    layerChestOpened_->setVisible(open);
    scaleProgressEdge_->setVisible(!open);
    progressNode_->setVisible(!open);
    openChestHeader_->setVisible(open);
    if (open) {
        chestGlowSprite_->setOpacity(0);
        chestGlowSprite_->runAction(
            action::repeatForever(action::sequence({action::fadeTo(1, 255), action::fadeTo(1, 0)})));
        chestCoverSprite_->runAction(
            action::repeatForever(action::sequence({action::bounceIn(action::moveBy(1, {0, scaled(kCoverLift)})),
                                                    action::bounceOut(action::moveBy(1, {0, -scaled(kCoverLift)}))})));
    }
    scaleProgressFill_->setVisible(points != 0);
    // Replaces the visibility set for the edge above: it shows from 1 to 9 points only, as an
    // empty or full bar has no moving end.
    scaleProgressEdge_->setVisible(points != 0 && points != kChestKeys);

    const engine::Size fill = scaleProgressFill_->contentSize();
    // Worked out from the points each time, not from the present width, so repeated refreshes do
    // not add up. At 4 points the fill is 4 * scaled(30) wide and the edge stands 4 * scaled(21)
    // from the fill's position.
    scaleProgressFill_->setPreferredSize({scaled(kStepWidth) * points, fill.height});
    scaleProgressEdge_->setPosition(
        {scaleProgressFill_->position().x + scaled(kEdgeStep) * points, scaleProgressEdge_->position().y});

    // The line is built anew at each refresh, so the old one must go first or the two would
    // overlap. The "/10" in its text is written out and has to follow kChestKeys.
    progressNode_->removeAllChildren();
    auto* line = engine::create<ValueLineCreator>();
    line->pushLabel(locString(kKeysText), kKeysColor);
    line->pushNode(ContentManager::current().sprite("ico_mail_key.png"));
    line->pushLabel(std::to_string(points) + "/10", kKeysColor);
    line->setFontFile(fonts::kLargeShadow);
    line->setIgnoresAnchor(false);
    line->setAnchor({0.5f, 0.5f});
    line->setPosition({progressNode_->contentSize().width / 2, progressNode_->contentSize().height / 2});
    progressNode_->addChild(line);
}

void NotificationsView::onCollectButtonPress() {
    // Mends the chest's gold lost to full stores with no word: as every other collect, it asks first.
    if (!StorageRoomAlert::ask(resourcesOfDrop(tasks().getRandomDropId()), {this, &NotificationsView::onStorageAnswer},
                               kCollectAnywayTag)) {
        gameCommand::TaskRandomGetChest::create()->execute(false);
    }
}

void NotificationsView::onStorageAnswer(int tag) {
    // Any other answer sends nothing, and the drop stays uncollected.
    if (StorageRoomAlert::takes(tag, kCollectAnywayTag)) {
        gameCommand::TaskRandomGetChest::create()->execute(false);
    }
}

void NotificationsView::onDropInfoButtonPress() {
    ShopInfoView::Load(locString(kChestInfoTitle), locString(kChestInfoText), kInfoPriority);
}
